// The kennel window: every dog of a folder in a table with a filter, the problems found, the
// pedigree and COI of the dog selected with its offspring, and a test mating of any sire and dam of
// the kennel. The folder is scanned on a worker thread and again whenever files there are saved,
// added or removed. A click on an ancestor or an offspring selects that dog, and Alt+Left and
// Alt+Right go back and forward through the dogs visited. The window fits the screen it opens on
// and keeps its place, splitters and column widths in a layout file of its own.
#pragma once

#include "kennel/gui/KennelDogChoiceModel.h"
#include "kennel/gui/KennelProblemsModel.h"
#include "kennel/gui/KennelTableModel.h"
#include "kennel/gui/LitterDialog.h"
#include "controls/UserDialogs.h"
#include "settings/WindowLayout.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QToolButton;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;
class QTimer;

namespace velmaro {

class PedigreeView;

inline constexpr const char *kKennelWindowTitle = "Kennel - Velmaro";
// The page of the manual F1 opens.
inline constexpr const char *kKennelManualPage = "kennel.html";

class KennelWindow : public QWidget {
    Q_OBJECT
public:
    // Opens a record in the main window (through its unsaved-changes question).
    using OpenDog = std::function<void(const QString &path)>;
    // Prints a page given as HTML; the default shows the print dialog.
    using PrintPage = std::function<void(const QString &html)>;
    // Opens the manual's page about this window (F1).
    using ShowHelp = std::function<void()>;

    // cacheFolder holds the scan cache ("" for none).
    KennelWindow(const QString &folder, const QString &cacheFolder, UserDialogs &dialogs, OpenDog openDog,
                 QWidget *parent = nullptr);
    ~KennelWindow() override;

    void setPrinter(PrintPage printer) { m_print = std::move(printer); }
    // The main window's record, which a litter's dam may be.
    void setOpenDamRecord(OpenDamRecord damRecord) { m_damRecord = std::move(damRecord); }
    void setHelp(ShowHelp help) { m_help = std::move(help); }
    // The file that keeps the window's place and shape between runs (native path, "" for none).
    // Read now and taken when the window is first shown; written when it is closed.
    void setLayoutFile(const std::string &path);
    // The folder last chosen with Change Folder in the layout file at path, when it still is one;
    // "" otherwise (none kept, or the folder has gone).
    // A Default Folder other than the one set when it was chosen wins over it: "" then too.
    static QString keptFolder(const std::string &layoutFile, const QString &defaultFolder);
    // The preferences' Default Folder now ("" for none), kept beside a folder chosen here.
    void setDefaultFolder(std::function<QString()> defaultFolder) { m_defaultFolder = std::move(defaultFolder); }
    QString folder() const { return m_folder; }
    // Scans the folder (again); the table follows when the scan is done.
    void setFolder(const QString &folder);
    void rescan();
    bool scanning() const { return m_scanThread != nullptr; }
    const KennelSnapshot *snapshot() const { return m_snapshot.get(); }
    // Shown the first time, the window takes its kept layout and its place on the screen.
    void setVisible(bool visible) override;

public slots:
    void cmdKennelFolderClick();
    void cmdExportCsvClick();
    void cmdPrintPedigreeClick();
    void cmdSavePedigreeHtmlClick();
    void cmdWhelpLitterClick();

signals:
    // A scan has been taken into the window.
    void scanFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void startScan();
    void takeScan(std::shared_ptr<const KennelSnapshot> snapshot);
    void watchFolder();
    void releaseOffWindowThread(std::shared_ptr<const KennelSnapshot> replaced);
    void folderChanged();
    void filterChanged(const QString &text);
    void takeLaterColumns(const std::shared_ptr<const KennelSnapshot> &of, std::shared_ptr<const KennelLaterColumns> later);
    void showSelectedDog();
    void updateMating();
    void fillMatingChoices();
    int selectedDog() const;
    void openDogAt(const QModelIndex &index);
    void addShortcuts();
    void showHelp();
    // Makes the dog the selected one, showing it in the list (the filter is cleared when it hides
    // the dog); a visit unless it is a step back or forward.
    void chooseDog(int dog);
    void offspringChosen(QListWidgetItem *item);
    void fillOffspring(int dog);
    void rememberVisit(int dog);
    void goBack();
    void goForward();
    void stepThroughHistory(int step);
    void updateHistoryButtons();
    // The place and size the window takes when it is first shown: the kept ones or its own, on the
    // screen it opens on and never larger than what the screen leaves free.
    void placeOnScreen();
    void keepOnScreen();
    void restoreLayout();
    void saveLayout();
    QString pedigreeHtmlOfSelected() const;
    void takeFocusBack();
    void reportSaveFailure(const QString &what, const std::string &detail);
    // A file the user names in a Save dialog, written whole or not at all.
    struct SaveAsRequest {
        QString title, filter, extension, proposedName, failureSubject;
    };
    void saveAs(const SaveAsRequest &what, const std::string &content);

    UserDialogs &m_dialogs;
    OpenDog m_openDog;
    PrintPage m_print;
    OpenDamRecord m_damRecord;
    ShowHelp m_help;
    std::function<QString()> m_defaultFolder;
    std::string m_layoutFile;
    WindowLayout m_layout;
    bool m_placed = false;
    // The dogs visited (by file, which stays true across scans) and the one shown now.
    std::vector<std::string> m_history;
    int m_historyAt = -1;
    bool m_steppingThroughHistory = false;
    QString m_folder;
    QString m_cacheFolder;
    std::shared_ptr<const KennelSnapshot> m_snapshot;
    // The dog whose pedigree is shown, and of which snapshot, so that the filter keeping it selected
    // does not compute it again.
    int m_shownDog = kNoDog;
    const KennelSnapshot *m_shownOf = nullptr;

    QThread *m_scanThread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    // Set once the scan thread has shown its list and computes the figures: a new scan need not wait
    // for them, and the thread is left to finish among m_finishing, its figures no longer wanted.
    std::shared_ptr<std::atomic<bool>> m_listShown;
    std::vector<QThread *> m_finishing;
    QThread *m_releaseThread = nullptr;
    bool m_rescanWanted = false;
    bool m_changedWhileHidden = false;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_rescanTimer = nullptr;

    QLineEdit *txtKennelFolder = nullptr;
    QPushButton *cmdKennelFolder = nullptr;
    QPushButton *cmdExportCsv = nullptr;
    QProgressBar *pbKennelScan = nullptr;
    QLabel *lblKennelStatus = nullptr;
    QLineEdit *txtKennelFilter = nullptr;
    QTableView *tblKennel = nullptr;
    KennelTableModel *m_model = nullptr;
    QListView *lstKennelProblems = nullptr;
    KennelProblemsModel *m_problems = nullptr;
    QLabel *lblPedigreeDog = nullptr;
    PedigreeView *m_pedigree = nullptr;
    QLabel *lblCoi = nullptr;
    QListWidget *lstCommonAncestors = nullptr;
    QListWidget *lstOffspring = nullptr;
    QToolButton *cmdKennelBack = nullptr;
    QToolButton *cmdKennelForward = nullptr;
    QSplitter *splKennel = nullptr;
    QSplitter *splKennelList = nullptr;
    QPushButton *cmdPrintPedigree = nullptr;
    QPushButton *cmdSavePedigreeHtml = nullptr;
    KennelDogPicker *txtMatingSire = nullptr;
    KennelDogPicker *txtMatingDam = nullptr;
    QLabel *lblMatingCoi = nullptr;
    QListWidget *lstMatingAncestors = nullptr;
    QPushButton *cmdWhelpLitter = nullptr;
};

} // namespace velmaro
