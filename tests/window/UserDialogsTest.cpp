// The real dialogs: every message box belongs to the window that asks.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace velmaro::testing {
namespace {

class UserDialogsTest : public MainWindowFixture {};

TEST_F(UserDialogsTest, AMessageOfTheMainWindowIsOverIt)
{
    QtUserDialogs real;
    TfrmMain shown(folder(), {}, [this] { return clock; }, real);
    shown.show();
    QCoreApplication::sendPostedEvents(&shown, QEvent::MetaCall);

    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));

    QWidget *parentSeen = nullptr;
    QString textSeen;
    // Looks for the box once it is up, and closes it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch.stop();
            parentSeen = box->parentWidget();
            textSeen = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start();
    // Help, with no help file beside the program, says so in a message.
    QTest::keySequence(&shown, QKeySequence("F1"));
    watch.stop();
    EXPECT_TRUE(textSeen.startsWith("The help file")) << textSeen.toStdString();
    EXPECT_EQ(parentSeen, &shown);
}

TEST_F(UserDialogsTest, TheMainWindowOwnsTheDialogsFromItsCreation)
{
    create();
    EXPECT_EQ(dialogs.owner, window.get());
}

} // namespace
} // namespace velmaro::testing
