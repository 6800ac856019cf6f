// The real dialogs: every message box belongs to the window that asks.
#include "MainWindowFixture.h"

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

    QWidget *parentSeen = nullptr;
    QString textSeen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parentSeen = box->parentWidget();
        textSeen = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Help, with no help file beside the program, says so in a message.
    QTest::keyClick(&shown, Qt::Key_F1);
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
