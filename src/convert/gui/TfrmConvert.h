// Convert_tool: the dialog that turns an old ".dg2" record into a ".dg4" record file and, when
// asked, opens the result in the main window.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmaro {
class UserDialogs;

inline constexpr const char *kConvertCaption = "Convert v3 Dog Record to v4 Dog Record";
inline constexpr const char *kConvertSourceTitle = "Choose Source File - Velmaro";
inline constexpr const char *kConvertSourceFilter = "DG2 Files (*.dg2)|*.dg2";
inline constexpr const char *kConvertDestinationTitle = "Choose Destination File - Velmaro";
inline constexpr const char *kConvertDestinationFilter = "DG4 Files (*.dg4)|*.dg4";
inline constexpr const char *kConvertDestinationExtension = ".dg4";
inline constexpr const char *kConvertedOpeningText = "The conversion was successful and the dog record will now open.";
inline constexpr const char *kConvertedOpeningCaption = "Info: Loading Dog Record!";
inline constexpr const char *kConvertedText = "The conversion was successful.";
inline constexpr const char *kConvertedCaption = "Convert Status: Successful!";
inline constexpr const char *kConvertFailedText = "Error while converting specified v3 dog record file.";
inline constexpr const char *kConvertFailedCaption = "Error: Cannot convert specified v3 dog record file!";
inline constexpr const char *kNoSourceText = "The v3 source dog record does not exist at the specified location.";
inline constexpr const char *kNoSourceCaption = "Error: Cannot find v3 record!";
inline constexpr const char *kNoDestinationText = "The destination file was not specified.";
inline constexpr const char *kNoDestinationCaption = "Error: Destination file not specified!";

class TfrmConvert : public QDialog {
    Q_OBJECT
public:
    // Opens a converted record in the main window, without asking about unsaved changes there.
    using OpenRecord = std::function<void(const QString &path)>;

    // dialogFolder is where its file dialogs start: the program folder, or the documents of an
    // installed program.
    TfrmConvert(QString dialogFolder, velmaro::UserDialogs &dialogs, OpenRecord openRecord,
                QWidget *parent = nullptr);

    // Fills in the source, as when the program is started on a ".dg2" file.
    void setSource(const QString &path);

public slots:
    void cmdSourceClick();
    void cmdDestinationClick();
    void cmdConvertClick();
    void cmdCancelClick();
    // Every way of closing the dialog passes here, so it opens empty next time.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormClose();

    QString m_dialogFolder;
    velmaro::UserDialogs &m_dialogs;
    OpenRecord m_openRecord;

    QLabel *m_sourceLabel = nullptr;
    QLineEdit *m_source = nullptr;
    QPushButton *m_chooseSource = nullptr;
    QLabel *m_destinationLabel = nullptr;
    QLineEdit *m_destination = nullptr;
    QPushButton *m_chooseDestination = nullptr;
    QCheckBox *m_openAfterConverting = nullptr;
    QPushButton *m_convert = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace velmaro
