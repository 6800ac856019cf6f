// The About box: name, version, thanks and a way to the program's website. Created once and
// hidden between uses; the main window places it before each showing.
#pragma once

#include "platform/gui/ShellOpen.h"
#include "controls/UserDialogs.h"

#include <QDialog>

class QLabel;
class QTextEdit;

namespace velmaro {

class TBitBtnNew;

inline constexpr const char *kWebsiteErrorText = "An error occured while trying to open the website.";
inline constexpr const char *kWebsiteErrorCaption = "Error: While attempting to open website";

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(velmaro::UserDialogs &dialogs, velmaro::ShellOpener opener, QWidget *parent = nullptr);

    void setShellOpener(velmaro::ShellOpener opener) { m_opener = std::move(opener); }

    // "v4.0.0 build 211" from "4.0.0.211".
    static QString versionText(const QString &fileVersion);
    // The lines of the thanks box, in order.
    static QStringList thanksLines();

public slots:
    void cmdWebsiteClick();
    void cmdCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    velmaro::UserDialogs &m_dialogs;
    velmaro::ShellOpener m_opener;
    TBitBtnNew *m_close = nullptr;
};

} // namespace velmaro
