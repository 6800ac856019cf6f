// The desktop's own widget style, with one picture handed out late: the menu bar's overflow button
// (shown only when the menus do not fit, which for a fixed-size window never happens) would
// otherwise read its picture files, and load every image format plugin to do so, while the window
// is being built.
#pragma once

#include <QProxyStyle>

namespace velmaro {

class DesktopStyle : public QProxyStyle {
public:
    // Wraps the style the application would choose itself (the desktop's, or the one named with -style).
    DesktopStyle();

    // The overflow button's picture comes from the desktop's style when it is first drawn; every
    // other picture is the desktop style's own, at once.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Makes the desktop's style, so wrapped, the application's style; call it once after the
// application object and before the first widget.
void useDesktopStyle();

} // namespace velmaro
