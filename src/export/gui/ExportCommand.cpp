// The Export As HTML command between the window and the page writer.
#include "export/gui/ExportCommand.h"

#include "export/HtmlExport.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "controls/UserDialogs.h"

#include <array>
#include <ctime>

namespace velmaro {

// Drops one trailing '*', the unsaved mark, and then swaps the extension on the native form of the
// path before converting back, so "Rex.dog*" becomes "Rex.html" with its folder kept.
QString proposedExportName(const QString &documentName)
{
    QString name = documentName;
    if (name.endsWith('*'))
        name.chop(1);
    return pathFromNative(changeFileExtension(nativePath(name), kExportDefaultExtension));
}

// Qt numbers months from 1 while formatCreationDate wants January at [0], so month 1 goes to
// monthNames[0]; std::tm counts years from 1900 and months from 0, so 2024-12-11 becomes tm_year
// 124, tm_mon 11, tm_mday 11.
QString exportCreationDate(const QDateTime &now, const QLocale &locale)
{
    std::array<std::string, 12> monthNames;
    for (int month = 1; month <= 12; ++month)
        monthNames[month - 1] = locale.standaloneMonthName(month, QLocale::LongFormat).toStdString();
    std::tm time{};
    time.tm_year = now.date().year() - 1900;
    time.tm_mon = now.date().month() - 1;
    time.tm_mday = now.date().day();
    time.tm_hour = now.time().hour();
    time.tm_min = now.time().minute();
    time.tm_sec = now.time().second();
    return QString::fromStdString(
        formatCreationDate(time, monthNames, locale.amText().toStdString(), locale.pmText().toStdString()));
}

// Returns Cancelled without writing anything when the dialog is dismissed, Exported when the page
// was written, and Failed after an error message has been shown.
ExportOutcome exportRecordAsHtml(UserDialogs &dialogs, const ExportCommandInput &input, const QLocale &locale)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = kExportDialogTitle;
    request.filter = kExportDialogFilter;
    request.defaultExtension = kExportDefaultExtension;
    request.confirmOverwrite = true;
    request.mustExist = false;
    // The preferences' folder is used only when it is set and still exists; otherwise the dialog
    // starts in the program folder.
    request.initialFolder = !input.defaultPath.isEmpty() && folderExists(nativePath(input.defaultPath))
                                ? input.defaultPath
                                : input.programFolder;
    request.proposedName = proposedExportName(input.documentName);

    const std::optional<QString> path = dialogs.chooseFile(request);
    if (!path)
        return ExportOutcome::Cancelled;

    // Both paths reach the page writer in native form, and the date is formatted with the caller's
    // locale.
    const HtmlExportInput page{input.record, input.ownedByCaption.toStdString(),
                               nativePath(input.styleFilePath),
                               exportCreationDate(input.now, locale).toStdString()};
    std::string reason;
    if (exportRecordHtml(nativePath(*path), page, &reason) == 1)
        return ExportOutcome::Exported;

    // As a failed save does, the message ends with the system's reason.
    QString text = kExportErrorText;
    // With no system reason the fixed error text is shown alone.
    if (!reason.empty())
        text += "\n\n" + QString::fromStdString(reason);
    dialogs.message(MessageRequest{text, kExportErrorCaption, MessageIcon::Error, kButtonOk, kButtonOk});
    return ExportOutcome::Failed;
}

} // namespace velmaro
