// The real dialogs: every message box belongs to the window that asks.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace velmaro::testing {
namespace {

// Adds nothing to MainWindowFixture; the tests below use its folder(), clock, start(), create(),
// window and dialogs.
class UserDialogsTest : public MainWindowFixture {};

TEST_F(UserDialogsTest, AMessageOfTheMainWindowIsOverIt)
{
    // The test builds its own window around real dialogs, not the fixture's, so an actual message
    // box appears and its parent can be checked.
    QtUserDialogs real;
    TfrmMain shown(folder(), {}, [this] { return clock; }, real);
    shown.show();
    // Delivers the queued calls the window has posted to itself, so they run before the key press.
    QCoreApplication::sendPostedEvents(&shown, QEvent::MetaCall);

    shown.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));

    QWidget *parentSeen = nullptr;
    QString textSeen;
    // Looks for the box once it is up, and closes it.
    QTimer watch;
    // The box's modal loop keeps events flowing, so this 10 ms timer fires while the box is open.
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch.stop();
            parentSeen = box->parentWidget();
            textSeen = box->text();
            // Clicking Ok ends the modal loop, which lets keySequence return.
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

TEST_F(UserDialogsTest, TheRestoreQuestionHasItsOwnButtonsWithRestoreTheDefault)
{
    QtUserDialogs real;
    start();
    real.setOwnerWindow(window.get());
    MessageRequest request;
    request.text = "Restore?";
    request.caption = "Restore unsaved changes?";
    request.icon = MessageIcon::Question;
    request.buttons = kButtonRestore | kButtonDiscard;
    request.defaultButton = kButtonRestore;

    // The user answers with a key: Enter takes the default, Escape and a click on Discard as named.
    const struct {
        const char *what;
        std::function<void(QMessageBox *)> answer;
        // Enter and Escape both expect Restore, and only the Discard click expects Discard.
        MessageButton expected;
    } kCases[] = {
        {"Enter", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, kButtonRestore},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, kButtonRestore},
        {"Discard", [](QMessageBox *box) {
             for (QAbstractButton *button : box->buttons())
                 if (button->text() == "Discard")
                     QTest::mouseClick(button, Qt::LeftButton);
         }, kButtonDiscard},
    };
    // Each case makes its own timer and captions list, because the timeout lambda captures them
    // and c by reference.
    for (const auto &c : kCases) {
        QStringList captions;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                watch.stop();
                for (QAbstractButton *button : box->buttons())
                    captions << button->text();
                EXPECT_EQ(box->defaultButton()->text(), "Restore") << c.what;
                c.answer(box);
            }
        });
        watch.start();
        // message() blocks until the box is answered, and the watching timer acts inside that
        // call.
        EXPECT_EQ(real.message(request), c.expected) << c.what;
        // Sorting keeps the check independent of the order in which the box lays out its buttons.
        captions.sort();
        EXPECT_EQ(captions, QStringList({"Discard", "Restore"})) << c.what;
    }
}

TEST_F(UserDialogsTest, TheMainWindowOwnsTheDialogsFromItsCreation)
{
    // The owner is checked right after create(), before anything is shown, so it must already be
    // set during construction.
    create();
    EXPECT_EQ(dialogs.owner, window.get());
}

} // namespace
} // namespace velmaro::testing
