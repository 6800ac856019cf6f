// The Main page's Dam box with the kennel of 100,000 dogs (bench/BigKennel.h, generated once into
// $VELMARO_BENCH_BIG_DIR) as the Default Folder, in the real event loop and through real key
// presses, each figure beside its baseline measured in the same run:
//   - offer_ms: the longest the window's thread is busy at once while the kennel is read again after
//     a save (the boxes taking the kennel's dogs included), against idle_ms, the longest over the
//     same time with nothing read (a timer's own lateness); read_ms: the save to the dogs offered.
//   - key_ms: one key press in the Dam box (typing "dog 99" and taking it back) to the list of the
//     dogs found drawn, median and longest (goal: under 50), against key_bare_ms, the same presses
//     in the box with no kennel.
//   - pick_ms: Down and Enter in the list of the dogs found to the name and registration filled,
//     against pick_bare_ms, Down and Enter in the box with no kennel (its pick-list's next entry).
// Run: build/bench/bench_parent_boxes_gui   (the first run reads the kennel without a cache, a few
// minutes, into a program folder kept beside the kennel for the next runs)
#include "../BigKennel.h"
#include "BenchSupport.h"

#include "picklists/ComboList.h"
#include "window/ParentPicker.h"
#include "window/TfrmMain.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace velmaro;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double longest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The keys go where the window system sends them: to the list of dogs found while it is open.
QWidget *keyTarget(QWidget *box)
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup : box;
}

double timedKeys(QWidget *box, const std::vector<std::pair<Qt::Key, char>> &keys)
{
    QElapsedTimer timer;
    timer.start();
    for (const auto &[key, text] : keys) {
        if (text)
            QTest::keyClick(keyTarget(box), text);
        else
            QTest::keyClick(keyTarget(box), key);
    }
    QApplication::processEvents();
    return msSince(timer);
}

// The longest the window's thread kept a 1 ms timer waiting, until done() or ten minutes.
template <typename Done>
double longestBusy(Done done, double *elapsed = nullptr)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    double worst = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worst = std::max(worst, msSince(sinceTick));
        sinceTick.restart();
    });
    ticker.start();
    while (!done() && total.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worst = std::max(worst, msSince(sinceTick));
    if (elapsed)
        *elapsed = msSince(total);
    return worst;
}

struct Typing {
    std::vector<double> keys;
    std::vector<double> picks;
};

// Types "dog 99" into the box and takes it back, three times; then picks with Down and Enter.
Typing typeAndPick(QComboBox *box)
{
    Typing typing;
    QLineEdit *edit = box->lineEdit();
    const QString typed = "dog 99";
    for (int round = 0; round < 3; ++round) {
        edit->setFocus();
        edit->clear();
        QApplication::processEvents();
        for (const QChar c : typed)
            typing.keys.push_back(timedKeys(edit, {{Qt::Key_unknown, c.toLatin1()}}));
        for (int i = 0; i < typed.size(); ++i)
            typing.keys.push_back(timedKeys(edit, {{Qt::Key_Backspace, 0}}));
    }
    for (int round = 0; round < 5; ++round) {
        edit->setFocus();
        edit->clear();
        for (const QChar c : typed)
            QTest::keyClick(keyTarget(edit), c.toLatin1());
        QApplication::processEvents();
        typing.picks.push_back(timedKeys(edit, {{Qt::Key_Down, 0}, {Qt::Key_Return, 0}}));
    }
    return typing;
}

void BM_DamBox100k(benchmark::State &state)
{
    const QString kennel = QString::fromStdString(bench::big100k().folder);
    // The program's folder is kept beside the kennel, with its scan cache, for the next run.
    const QString program = kennel + "-parent-boxes";
    QDir().mkpath(program + "/data");
    QFile::remove(program + "/Pup.dg4");
    saveComboList((program + "/data/").toStdString(), kDams, {{"Queen", "Q-1"}, {"Duchess", "D-1"}, {"Lady", "L-1"}});
    bench::YesDialogs dialogs;
    TfrmMain window(program + "/", {}, bench::fixedClock, dialogs);
    window.ensurePages();
    window.show();
    // The kennel's first read fills the scan cache.
    while (!window.parentPicker())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ParentPicker *picker = window.parentPicker();
    auto *defaultFolder = window.findChild<QLineEdit *>("txtPrefInitialOpenSaveDialogPath");
    auto *box = window.findChild<QComboBox *>("cboDamName");
    auto *registration = window.findChild<QComboBox *>("cboDamRegistration");
    const auto kennelRead = [picker, &kennel] {
        return !picker->reading() && picker->folder() == kennel && picker->kennel().size() > 0;
    };
    defaultFolder->setText(kennel);
    longestBusy(kennelRead);

    for (auto _ : state) {
        // A save reads the kennel again, from the cache.
        std::vector<double> offers, idles, reads;
        for (int i = 0; i < 3; ++i) {
            if (!window.SaveRecordFile(program + "/Pup.dg4"))
                state.SkipWithError("the record was not saved");
            double took = 0;
            offers.push_back(longestBusy([picker] { return !picker->reading(); }, &took));
            reads.push_back(took);
            QElapsedTimer idle;
            idle.start();
            idles.push_back(longestBusy([&] { return idle.elapsed() >= static_cast<qint64>(took); }));
        }
        if (picker->kennel().size() != 100000)
            state.SkipWithError("the kennel was not read");

        const Typing withKennel = typeAndPick(box);
        if (registration->currentText().isEmpty())
            state.SkipWithError("picking a dog did not fill its registration");

        // Without a Default Folder the record's own folder is read: a dog saved there, no dam.
        defaultFolder->setText(QString());
        longestBusy([picker, &kennel] { return !picker->reading() && picker->folder() != kennel; });
        const Typing bare = typeAndPick(box);

        state.counters["offer_ms"] = median(offers);
        state.counters["offer_longest_ms"] = longest(offers);
        state.counters["idle_ms"] = median(idles);
        state.counters["read_ms"] = median(reads);
        state.counters["key_ms"] = median(withKennel.keys);
        state.counters["key_longest_ms"] = longest(withKennel.keys);
        state.counters["key_bare_ms"] = median(bare.keys);
        state.counters["pick_ms"] = median(withKennel.picks);
        state.counters["pick_longest_ms"] = longest(withKennel.picks);
        state.counters["pick_bare_ms"] = median(bare.picks);
    }
}
BENCHMARK(BM_DamBox100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMARO_GUI_BENCHMARK_MAIN();
