// Ctrl+S while another save holds the record's folder (a save in another window, thread or
// program): the window keeps running, shows that the save waits, holds back the user's keys, and
// lets the user call the save off; a save called off is never reported as done.
#include "window/MainWindowFixture.h"

#include "controls/SaveOffThread.h"
#include "platform/AtomicFile.h"
#include "record/RecordFile.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <future>
#include <thread>

namespace velmaro::testing {
namespace {

// Another save of a file in the folder, held in the middle of its write until released.
class HeldSave {
public:
    explicit HeldSave(const std::string &path)
    {
        std::promise<void> started;
        std::future<void> isHolding = started.get_future();
        m_thread = std::thread([this, path, started = std::move(started)]() mutable {
            AtomicWriteOptions options;
            bool holding = false;
            options.write = [&](int fd, const char *data, std::size_t size) {
                if (!holding) {
                    holding = true;
                    started.set_value();
                    m_released.wait();
                }
                return static_cast<long>(::write(fd, data, size));
            };
            m_result = replaceFileAtomically(path, "the other save", options);
        });
        isHolding.wait();
    }
    ~HeldSave() { release(); }
    void release()
    {
        if (m_thread.joinable()) {
            m_release.set_value();
            m_thread.join();
        }
    }
    SaveResult result() const { return m_result; }

private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    std::thread m_thread;
    SaveResult m_result;
};

class SaveWaitTest : public MainWindowFixture {
protected:
    // Types a name and presses Ctrl+S with the Save dialog answering path.
    void typeAndPressSave(const QString &savePath)
    {
        start();
        type("cboName", "Rex");
        ASSERT_TRUE(window->hasUnsavedChanges());
        dialogs.fileAnswers = {savePath};
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        combo("cboName")->setFocus();
        QTest::keyClick(combo("cboName"), Qt::Key_S, Qt::ControlModifier);
    }

    QProgressDialog *waitingDialog() const { return window->findChild<QProgressDialog *>("dlgSaveWaiting"); }

    // Runs check on the window's thread every 20 ms while Ctrl+S is being handled.
    void whileSaving(std::function<bool()> check)
    {
        auto *poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
            if (check())
                poll->deleteLater();
        });
        poll->start(20);
    }
};

TEST_F(SaveWaitTest, ASaveWaitingForTheFolderShowsItAndCanBeCancelled)
{
    HeldSave other(path("Other.dg4").toStdString());
    QElapsedTimer sinceSaveStarted;
    qint64 shownAfter = -1;
    QString waitingText;
    bool typingHeld = false;
    whileSaving([&] {
        // The window's thread runs while the save waits: first the save without its dialog, then
        // the dialog.
        QProgressDialog *dialog = waitingDialog();
        if (dialog && !sinceSaveStarted.isValid())
            sinceSaveStarted.start();
        if (!dialog || !dialog->isVisible())
            return false;
        shownAfter = sinceSaveStarted.elapsed();
        waitingText = dialog->labelText();
        QTest::keyClicks(combo("cboName")->lineEdit(), "XYZ");
        typingHeld = combo("cboName")->currentText() == "Rex";
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        return true;
    });
    typeAndPressSave(path("Rex.dg4"));

    EXPECT_GE(shownAfter, kSaveDialogDelayMs - 60) << "an ordinary save shows no dialog";
    EXPECT_EQ(waitingText, "Saving \"Rex.dg4\"...\n\nAnother save in this folder has to finish first.");
    EXPECT_TRUE(typingHeld) << "keys typed while the save waits are held back";
    EXPECT_TRUE(dialogs.messages.empty()) << "cancelling is the user's choice, not an error";
    EXPECT_FALSE(QFile::exists(path("Rex.dg4")));
    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
    other.release();
    EXPECT_TRUE(other.result().ok());
}

TEST_F(SaveWaitTest, ASaveWaitingForTheFolderLandsOnceTheOtherSaveIsDone)
{
    auto other = std::make_unique<HeldSave>(path("Other.dg4").toStdString());
    whileSaving([&] {
        QProgressDialog *dialog = waitingDialog();
        if (!dialog || !dialog->isVisible())
            return false;
        other->release();
        return true;
    });
    typeAndPressSave(path("Rex.dg4"));

    EXPECT_TRUE(other->result().ok());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readRecordFile(path("Rex.dg4").toStdString()).record.Name, "Rex");
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");
    EXPECT_EQ(waitingDialog() ? waitingDialog()->isVisible() : false, false);
}

} // namespace
} // namespace velmaro::testing
