#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace velmaro {

namespace {

// The signal handler may only write to a descriptor; the event loop reads the other end.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

// The last resort once the grace time is over: nothing is left to hand to disk by then.
void onGraceOver(int)
{
    ::_exit(0);
}

void armGraceTimer()
{
    struct sigaction action = {};
    action.sa_handler = onGraceOver;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    itimerval grace = {};
    grace.it_value.tv_sec = kTerminationGraceMilliseconds / 1000;
    grace.it_value.tv_usec = (kTerminationGraceMilliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &grace, nullptr);
}

} // namespace

void endOnTerminationSignals(std::function<void()> endSession)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, endSession = std::move(endSession)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
        // A second signal while ending changes nothing.
        notifier->setEnabled(false);
        armGraceTimer();
        endSession();
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace velmaro
