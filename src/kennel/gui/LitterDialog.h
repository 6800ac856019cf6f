// The litter dialog: the sire (a box of the kennel's males that finds as one types), the date born,
// the number of pups and each pup's name, sex and colour; OK writes the pups and the dam's breeding
// row through the core and reports through the dialog interface. A write that fails part-way keeps
// the dialog open: the pups written are shown so and locked, and OK writes the others.
#pragma once

#include "controls/UserDialogs.h"
#include "kennel/Litter.h"
#include "kennel/gui/KennelTableModel.h"
#include "record/DogRecord.h"

#include <QDialog>
#include <QDate>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QThread;

namespace velmaro {

class BornDateEdit;
class KennelDogChoiceModel;

// What the main window knows of the dam's record when it shows it.
struct OpenDamRecord {
    // True when damFile's record is open with changes that are not in the file yet: the litter's
    // breeding row then goes into the open record, not behind it into the file.
    std::function<bool(const std::string &damFile)> hasUnsavedChanges;
    // Once, when the litter's first pup is written: the row went into the dam's file (rowInFile; the
    // open record is read again) or is the open record's to take.
    std::function<void(const std::string &damFile, const BreedingRow &row, bool rowInFile)> litterWritten;
};

inline constexpr const char *kLitterDialogTitle = "New Litter - Velmaro";
inline constexpr int kMostPups = 30;

class LitterDialog : public QDialog {
    Q_OBJECT
public:
    // From a test mating: the kennel as scanned, with the sire and the dam chosen.
    LitterDialog(std::shared_ptr<const KennelSnapshot> snapshot, int sire, int dam, UserDialogs &dialogs,
                 OpenDamRecord damRecord, QWidget *parent);
    // From the dam's record: the kennel of her folder is read first (its scan cache in cacheFolder,
    // "" for none), and the sire is chosen here.
    LitterDialog(const std::string &damFile, const std::string &cacheFolder, UserDialogs &dialogs,
                 OpenDamRecord damRecord, QWidget *parent);
    ~LitterDialog() override;

    // Whether any file was written.
    bool wroteFiles() const { return m_wroteFiles; }
    // Whether some pups of the litter are written and others not yet.
    bool partlyWritten() const;
    // The kennel is read and the sire can be chosen.
    bool ready() const { return m_snapshot != nullptr; }
    void setBornDate(const QDate &date);

public slots:
    void accept() override;
    void reject() override;

signals:
    void kennelRead();

private:
    void buildControls();
    void takeKennel(std::shared_ptr<const KennelSnapshot> snapshot, int sire, int dam);
    void setPupCount(int count);
    int chosenSire() const;
    void report(const QString &text, const QString &caption, MessageIcon icon);
    std::vector<LitterPup> typedPups() const;
    // The litter's row given to the dam: in her file (rowInFile) or to her open record.
    void rowPlaced(const std::string &damFile, const BreedingRow &row, bool rowInFile);
    // Locks what the written pups fixed (the sire, the date, the number, their rows) and shows
    // each pup's state.
    void showWritten();
    // A pup as the messages name it: its file, or "pup N" while its name is empty.
    QString pupShown(std::size_t index) const;

    UserDialogs &m_dialogs;
    OpenDamRecord m_damRecord;
    std::shared_ptr<const KennelSnapshot> m_snapshot;
    int m_dam = -1;
    bool m_wroteFiles = false;
    // Per row: the pup's file is written. The litter's row is placed at the first attempt that
    // wrote a pup, so it is there whatever the user does next.
    std::vector<bool> m_written;
    bool m_rowPlaced = false;
    bool m_rowInOpenRecord = false;
    int m_litterSire = -1;
    QThread *m_scanThread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;

    QLabel *lblLitterDam = nullptr;
    QLabel *lblLitterBreed = nullptr;
    QComboBox *cboLitterSire = nullptr;
    KennelDogChoiceModel *m_sires = nullptr;
    BornDateEdit *dtLitterBorn = nullptr;
    QSpinBox *spnLitterPups = nullptr;
    QWidget *tblLitterPups = nullptr;
    QGridLayout *m_pupGrid = nullptr;
    struct PupRow {
        QLineEdit *name;
        QComboBox *sex;
        QLineEdit *colour;
        QLabel *state;
    };
    std::vector<PupRow> m_pups;
    QLabel *lblLitterState = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace velmaro
