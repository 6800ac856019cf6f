// The application object: an exception that escapes an event handler is shown and the run goes on.
#include "window/Application.h"
#include "window/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmaro::testing {
namespace {

// A widget whose handlers fail as a command with a fault would.
class FailingWidget : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        if (event->key() == Qt::Key_A)
            throw std::runtime_error("The selected row is gone.");
        if (event->key() == Qt::Key_B)
            throw 42;
    }
};

TEST(Application, AnExceptionFromAHandlerIsShownAndTheRunGoesOn)
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr) << "the tests run under the program's application object";
    ScriptedDialogs dialogs;
    app->setDialogs(&dialogs);
    FailingWidget widget;
    widget.show();

    QTest::keyClick(&widget, Qt::Key_A);
    // An exception of another kind has no text.
    QTest::keyClick(&widget, Qt::Key_B);
    // The widget still takes events afterwards.
    QTest::keyClick(&widget, Qt::Key_C);
    app->setDialogs(nullptr);

    EXPECT_EQ(widget.keys, 3);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "The selected row is gone.");
    EXPECT_EQ(dialogs.messages[0].caption, "Velmaro");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages[0].buttons, kButtonOk);
    EXPECT_EQ(dialogs.messages[1].text, "");
}

} // namespace
} // namespace velmaro::testing
