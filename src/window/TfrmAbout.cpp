/*
 * Builds the fixed-size modal About dialog: the program icon, the name and version lines, a
 * read-only centred thanks text, and the Open Website and Close buttons. The Website button passes
 * the site address to the shell opener and reports a failure through the user dialogs. Close hides
 * the dialog and accepts it. Each showing puts the focus back on Close.
 */
#include "window/TfrmAbout.h"

#include "controls/Icons.h"
#include "controls/TBitBtnNew.h"
#include "platform/BuildInfo.h"
#include "platform/gui/ProgramVersion.h"

#include <QLabel>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace velmaro {

namespace {
constexpr const char *kAuthorCredit = "the Velmaro authors";
}

TfrmAbout::TfrmAbout(velmaro::UserDialogs &dialogs, velmaro::ShellOpener opener, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_opener(std::move(opener))
{
    setObjectName("frmAbout");
    setWindowTitle("Velmaro");
    setFont(QFont("Tahoma", 8));
    // Every child is placed at fixed coordinates that rely on this size; for example, Close at x
    // 367 with width 75 ends at 442, leaving the same 8 px margin as the left side.
    setFixedSize(450, 424);
    setModal(true);

    auto *iconBack = new QLabel(this);
    iconBack->setObjectName("lblIconBack");
    // This 56 px frame sits 4 px inside the 64 px icon label at 8,8, which centres a 48 px pixmap.
    iconBack->setGeometry(12, 12, 56, 56);
    iconBack->setAutoFillBackground(true);
    // The frame behind the icon is the palette's base, so it sits right in dark themes too.
    iconBack->setBackgroundRole(QPalette::Base);

    auto *icon = new QLabel(this);
    icon->setObjectName("imgProgramIcon");
    icon->setGeometry(8, 8, 64, 64);
    icon->setAlignment(Qt::AlignCenter);
    // Passing the device pixel ratio keeps the 48 px icon sharp on high-density screens.
    icon->setPixmap(velmaro::programIcon().pixmap(QSize(48, 48), devicePixelRatioF()));

    QFont bold("MS Sans Serif", 8);
    bold.setBold(true);
    auto *product = new QLabel("Velmaro", this);
    product->setObjectName("lblProductName");
    product->setFont(bold);
    product->move(78, 8);
    product->adjustSize();

    auto *version = new QLabel(versionText(velmaro::programFileVersion()) + " by " + kAuthorCredit, this);
    version->setObjectName("lblVersion");
    version->setFont(bold);
    version->move(78, 27);
    version->adjustSize();

    auto *thanks = new QTextEdit(this);
    thanks->setObjectName("memThanks");
    thanks->setGeometry(8, 78, 434, 307);
    thanks->setReadOnly(true);
    thanks->setFocusPolicy(Qt::ClickFocus); // the Tab key passes it by
    thanks->setFrameShape(QFrame::NoFrame);
    // Neither the widget nor its viewport fills its background, so the dialog's own background
    // shows through the text.
    thanks->setAutoFillBackground(false);
    thanks->viewport()->setAutoFillBackground(false);
    thanks->setPlainText(thanksLines().join('\n'));
    // The centring is merged over the whole document after setPlainText, because setting the text
    // replaces every block and its format.
    QTextCursor everything(thanks->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    everything.mergeBlockFormat(centred);

    auto *website = new TBitBtnNew("&Open Website", this);
    website->setObjectName("cmdWebsite");
    website->setGeometry(8, 391, 100, 25);
    website->setOnMouseColor(velmaro::kClHighlight);
    connect(website, &QAbstractButton::clicked, this, &TfrmAbout::cmdWebsiteClick);

    m_close = new TBitBtnNew("&Close", this);
    m_close->setObjectName("cmdClose");
    m_close->setGeometry(367, 391, 75, 25);
    m_close->setOnMouseColor(velmaro::kClHighlight);
    connect(m_close, &QAbstractButton::clicked, this, &TfrmAbout::cmdCloseClick);

    // Tab goes from Close to Open Website.
    setTabOrder(m_close, website);
}

QString TfrmAbout::versionText(const QString &fileVersion)
{
    const QStringList parts = fileVersion.split('.');
    // Any other number of parts is shown as given, for example "1.2" as "v1.2".
    if (parts.size() != 4)
        return "v" + fileVersion;
    return QString("v%1.%2.%3 build %4").arg(parts[0], parts[1], parts[2], parts[3]);
}

QStringList TfrmAbout::thanksLines()
{
    // A line of 50 hyphens is drawn under each heading of thanks.
    const QString rule(50, '-');
    return {
        "",
        "This program is protected by copyright. Copying it, selling it or ",
        "handing it on in any form, whole or in part, without the written ",
        "permission of its authors is not allowed and may be prosecuted to ",
        "the full extent the law permits.",
        "",
        "Thanks to the following people for all their help!",
        "",
        "Testing and bug reports",
        rule,
        "The breeders who tried every test version",
        "",
        "Ideas for the breeding and medical records",
        rule,
        "The members of the kennel clubs who asked for them",
        "",
        "Help with the pick-lists and the export styles",
        rule,
        "Everyone who sent their lists and style files",
        "",
        "Donations to the author will be appreciated if you find this program useful, although ",
        "it is not required to use the program.",
    };
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set after the base show, so Close has it each time the dialog appears.
    m_close->setFocus();
}

void TfrmAbout::cmdWebsiteClick()
{
    // With no opener set, the check short-circuits to false and the error message is shown.
    const bool opened = m_opener && m_opener(QString::fromLatin1(velmaro::kWebsiteAddress));
    if (!opened) {
        velmaro::MessageRequest request;
        request.text = kWebsiteErrorText;
        request.caption = kWebsiteErrorCaption;
        request.icon = velmaro::MessageIcon::Error;
        m_dialogs.message(request);
    }
}

void TfrmAbout::cmdCloseClick()
{
    hide();
    // Ends the dialog with the Accepted result, which also ends a running exec loop.
    done(QDialog::Accepted);
}

} // namespace velmaro
