// The program's style hands the menu bar's overflow picture out late; everything the window shows
// stays as the desktop's style draws it.
#include "MainWindowFixture.h"

#include "platform/gui/DesktopStyle.h"

#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>

namespace velmaro::testing {
namespace {

// The program's style for the length of a test; the style before it comes back afterwards.
class DesktopStyleTest : public MainWindowFixture {
protected:
    void SetUp() override { m_before = QApplication::style()->name(); }
    void TearDown() override
    {
        window.reset();
        QApplication::setStyle(QStyleFactory::create(m_before));
    }

    QImage drawnWindow()
    {
        start();
        const QImage image = window->grab().toImage();
        window.reset();
        return image;
    }

    QString m_before;
};

TEST_F(DesktopStyleTest, WindowIsDrawnAsByTheDesktopsStyle)
{
    const QImage plain = drawnWindow();
    useDesktopStyle();
    auto *style = dynamic_cast<DesktopStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), m_before);
    const QImage styled = drawnWindow();
    EXPECT_EQ(styled.size(), plain.size());
    EXPECT_TRUE(styled == plain);
}

TEST_F(DesktopStyleTest, OverflowButtonShowsTheDesktopsPicture)
{
    std::unique_ptr<QStyle> desktop(QStyleFactory::create(QApplication::style()->name()));
    useDesktopStyle();
    QMenuBar bar;
    auto *overflow = bar.findChild<QToolButton *>("qt_menubar_ext_button");
    ASSERT_NE(overflow, nullptr);
    const QIcon expected = desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(overflow->icon().isNull());
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        EXPECT_EQ(overflow->icon().actualSize(size), expected.actualSize(size));
        EXPECT_TRUE(overflow->icon().pixmap(size).toImage() == expected.pixmap(size).toImage()) << size.width();
    }
    // Every other picture is the desktop style's at once.
    EXPECT_TRUE(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage() ==
                desktop->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

} // namespace
} // namespace velmaro::testing
