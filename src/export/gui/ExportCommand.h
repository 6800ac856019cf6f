// File, Export As HTML: asks where to put the page, writes the record shown there and reports a
// page that could not be written.
#pragma once

#include "record/DogRecord.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace velmaro {

class UserDialogs;

inline constexpr const char *kExportDialogTitle = "Exporting Dog Record - Velmaro";
inline constexpr const char *kExportDialogFilter = "HTML Files (*.html)|*.html";
inline constexpr const char *kExportDefaultExtension = ".html";
inline constexpr const char *kExportErrorText =
    "Error while exporting the dog record.\n\nIf the export file already exists, check to make sure the read\n"
    "only attribute of the file is not set to read only, then try again.";
inline constexpr const char *kExportErrorCaption = "Error: Cannot export dog record!";

struct ExportCommandInput {
    const DogRecord &record;
    QString ownedByCaption; // the breeding list's 4th column caption, "Owned By" or "Litter Number"
    QString documentName;   // the record's path or "New Dog Record n", with "*" while unsaved
    QString defaultPath;    // the default dialog folder of the preferences, may be empty
    QString styleFilePath;  // the export style file of the preferences, may be empty
    QString programFolder;  // where the dialog starts when the default folder is unusable
    QDateTime now;
};

enum class ExportOutcome { Cancelled, Exported, Failed };

// The name the save dialog proposes: the document's name without its unsaved mark, with ".html"
// in place of its extension.
QString proposedExportName(const QString &documentName);

// "December 11, 2024 | 02:05 PM", with the month names and designators of the given locale.
QString exportCreationDate(const QDateTime &now, const QLocale &locale = QLocale());

ExportOutcome exportRecordAsHtml(UserDialogs &dialogs, const ExportCommandInput &input,
                                 const QLocale &locale = QLocale());

} // namespace velmaro
