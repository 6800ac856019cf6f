// The program's button: fill colours by state, the right-press event and plain clicks.
#include "controls/TBitBtnNew.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velmaro::TBitBtnNew;

namespace {

// parent is declared first, so it exists when the button is created with it as owner; Qt deletes
// the button together with parent. The spies connect when the fixture is constructed, before SetUp
// runs.
struct ButtonFixture : ::testing::Test {
    QWidget parent;
    TBitBtnNew *button = new TBitBtnNew("Modify Odd Row Color", &parent);
    QSignalSpy clicks{button, &QAbstractButton::clicked};
    QSignalSpy rightClicks{button, &TBitBtnNew::RightClick};

    void SetUp() override
    {
        // The 144 by 25 size is what the paint test expects grab() to return.
        button->setGeometry(10, 10, 144, 25);
        parent.resize(200, 60);
        parent.show();
    }
    // The events are sent directly to the button, so its hover state does not depend on where the
    // real pointer is.
    void enter() { QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)); QApplication::sendEvent(button, &e); }
    void leave() { QEvent e(QEvent::Leave); QApplication::sendEvent(button, &e); }
};

TEST_F(ButtonFixture, DefaultsAreFaceSilverAndSkyBlue)
{
    EXPECT_EQ(button->color(), velmaro::kClBtnFace);
    EXPECT_EQ(button->onMouseColor(), 0xC0C0C0);
    // Colours are 0x00BBGGRR values, so the press and down default 0xF0CAA6 has red 0xA6, green
    // 0xCA and blue 0xF0.
    EXPECT_EQ(button->pressColor(), 0xF0CAA6);
    EXPECT_EQ(button->downColor(), 0xF0CAA6);
    EXPECT_FALSE(button->heldDown());
    EXPECT_EQ(button->currentFill(), velmaro::kClBtnFace);
}

TEST_F(ButtonFixture, HoverFillsWithOnMouseColourAndLeavingRestoresTheFace)
{
    button->setOnMouseColor(velmaro::kClHighlight);
    enter();
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(button->currentFill(), velmaro::kClHighlight);
    // A highlight fill switches the caption to HighlightedText; a plain RGB fill such as 0xC0C0C0
    // keeps ButtonText.
    EXPECT_EQ(button->captionRole(), QPalette::HighlightedText) << "readable on the highlight in any theme";
    leave();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->currentFill(), velmaro::kClBtnFace);
    EXPECT_EQ(button->captionRole(), QPalette::ButtonText);

    button->setOnMouseColor(0xC0C0C0); // a plain fill keeps the button's text colour
    enter();
    EXPECT_EQ(button->captionRole(), QPalette::ButtonText);
}

TEST_F(ButtonFixture, PressedAndHeldDownTakeTheirOwnColoursOverHover)
{
    button->setPressColor(0x0000FF);
    button->setDownColor(0x00FF00);
    enter();
    button->setDown(true); // pressed by the mouse or the space bar
    // The fill priority is held down, then pressed, then hover. Releasing the press while held
    // down keeps the down colour.
    EXPECT_EQ(button->currentFill(), 0x0000FF);
    button->setHeldDown(true);
    EXPECT_EQ(button->currentFill(), 0x00FF00);
    button->setDown(false);
    EXPECT_EQ(button->currentFill(), 0x00FF00);
}

TEST_F(ButtonFixture, RightPressRaisesRightClickAtOnceAndNothingElse)
{
    // The parent would show a context menu if the press reached it.
    parent.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy parentMenu(&parent, &QWidget::customContextMenuRequested);
    TBitBtnNew *seenDuringPress = nullptr;
    bool downDuringPress = true;
    QObject::connect(button, &TBitBtnNew::RightClick, [&](TBitBtnNew *sender) {
        seenDuringPress = sender;
        downDuringPress = sender->isDown();
    });

    // RightClick must fire during the press itself, carrying the button and with the button not
    // down. The release must add nothing, no clicked signal may follow, and the parent's
    // customContextMenuRequested must stay silent.
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(rightClicks.count(), 1);
    EXPECT_EQ(seenDuringPress, button);
    EXPECT_FALSE(downDuringPress);
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(rightClicks.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(parentMenu.count(), 0);
}

TEST_F(ButtonFixture, RightPressWithoutHandlerDoesNothing)
{
    TBitBtnNew plain("Add Record", &parent);
    plain.setGeometry(10, 35, 120, 24);
    plain.show();
    QSignalSpy plainClicks(&plain, &QAbstractButton::clicked);
    // With nothing connected to RightClick, a right click neither clicks the button nor leaves it
    // down.
    QTest::mouseClick(&plain, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(plainClicks.count(), 0);
    EXPECT_FALSE(plain.isDown());
}

TEST_F(ButtonFixture, LeftClicksAndDoubleClickCountOneClickPerPress)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks.count(), 1);
    // A double click arrives from the window system as press, release, double-click, release.
    const QPointF at(20, 10);
    const QPointF global = button->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool released = type == QEvent::MouseButtonRelease;
        // After a release no button is held, so the buttons argument is NoButton. The double-click
        // event must count as a second press: one click plus two from this sequence makes 3.
        QMouseEvent event(type, at, global, Qt::LeftButton, released ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(rightClicks.count(), 0);
}

TEST_F(ButtonFixture, PaintsInEveryStateWithoutTrouble)
{
    // No pixels are compared; this drives each branch of the drawing, disabled look included.
    button->setIcon(QIcon(QPixmap(16, 16)));
    for (bool enabled : {true, false}) {
        button->setEnabled(enabled);
        for (bool down : {false, true}) {
            button->setHeldDown(down);
            button->setFocus();
            const QImage image = button->grab().toImage();
            // grab() returns a pixmap scaled by the device pixel ratio, so the expected size is
            // multiplied by it.
            EXPECT_EQ(image.size(), QSize(144, 25) * image.devicePixelRatio());
        }
    }
}

} // namespace

namespace {

TEST_F(ButtonFixture, EnterAndSpacePressAFocusedButtonLikeAClick)
{
    button->setFocus();
    // A button of a main window is no dialog's default: Enter presses it all the same.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        clicks.clear();
        // Keypad Enter arrives with KeypadModifier, so the test sends it that way. Return, Enter
        // and Space must each give exactly one click.
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(clicks.size(), 1) << key;
    }
    EXPECT_EQ(rightClicks.size(), 0);
}

TEST_F(ButtonFixture, ShiftF10AndTheMenuKeyRaiseTheRightClick)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(button, Qt::Key_Menu);
    ASSERT_EQ(rightClicks.size(), 2);
    // rightClicks[0][0] is the first argument of the first emission, which must be the button
    // itself.
    EXPECT_EQ(rightClicks[0][0].value<TBitBtnNew *>(), button);
    EXPECT_EQ(clicks.size(), 0);
    // F10 alone is not the second command.
    QTest::keyClick(button, Qt::Key_F10);
    // F10 without Shift must not raise RightClick.
    EXPECT_EQ(rightClicks.size(), 2);
}

TEST_F(ButtonFixture, ADisabledButtonDoesNotReactToHover)
{
    button->setOnMouseColor(velmaro::kClHighlight);
    button->setEnabled(false);
    enter();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->currentFill(), velmaro::kClBtnFace);
    // Enabled again under the mouse, it shows the hover at once.
    button->setEnabled(true);
    // No new enter event is sent, so the button must remember that the pointer is over it while
    // disabled and show the hover fill as soon as it is enabled again.
    EXPECT_EQ(button->currentFill(), velmaro::kClHighlight);
    leave();
    EXPECT_EQ(button->currentFill(), velmaro::kClBtnFace);
}

} // namespace
