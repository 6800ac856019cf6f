// The Dam and Sire boxes of the Main page offer the kennel's females and males after their
// pick-lists, fill the other box of a dog picked or typed, and mark a parent the kennel does not
// have; the pick-list files never take the kennel's dogs.
#include "MainWindowFixture.h"

#include "picklists/ComboList.h"
#include "record/RecordFile.h"
#include "window/ParentPicker.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

class ParentPickerTest : public MainWindowFixture {
protected:
    QString dogs() const { return folder() + "dogs"; }

    void writeDog(const std::string &name, const std::string &sex, const std::string &registration,
                  const std::string &damName = "") const
    {
        DogRecord dog;
        dog.Name = name;
        dog.Gender = sex;
        dog.Registration = registration;
        dog.DamName = damName;
        ASSERT_TRUE(saveRecordFile((dogs() + "/" + QString::fromStdString(name) + ".dg4").toStdString(), dog).ok());
    }

    void writeKennel() const
    {
        QDir().mkpath(dogs());
        writeDog("Bella", "F", "REG123");
        writeDog("Daisy", "F", "REG200");
        writeDog("Max", "M", "REG900");
        writeDog("Rex", "M", "");
    }

    void seedParentLists() const
    {
        QDir(folder()).mkdir("data");
        ASSERT_TRUE(saveComboList(path("data/").toStdString(), kDams, {{"Queen", "Q-1"}, {"Duchess", "D-1"}}).ok());
        ASSERT_TRUE(saveComboList(path("data/").toStdString(), kSires, {{"King", "K-1"}}).ok());
    }

    // The picker has read this folder and nothing more is being read.
    void waitForKennel(const QString &kennelFolder) const
    {
        const bool read = QTest::qWaitFor(
            [&] {
                const ParentPicker *picker = window->parentPicker();
                return picker && !picker->reading() && picker->folder() == kennelFolder;
            },
            10000);
        ASSERT_TRUE(read) << "the kennel of " << kennelFolder.toStdString() << " was not read";
    }

    // The kennel of the Default Folder, as the Preferences page sets it.
    void startOnKennel()
    {
        writeKennel();
        seedParentLists();
        start();
        setBox("txtPrefInitialOpenSaveDialogPath", dogs());
        waitForKennel(dogs());
    }

    // Opens the box's drop-down with F4 and clicks the entry (the last of that text).
    void pick(const char *boxName, const QString &text) const
    {
        QComboBox *box = combo(boxName);
        box->setFocus();
        QTest::keyClick(box->lineEdit(), Qt::Key_F4);
        QAbstractItemView *view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000)) << boxName;
        const int row = box->findText(text, Qt::MatchExactly) >= 0 ? int(comboItems(boxName).lastIndexOf(text)) : -1;
        ASSERT_GE(row, 0) << text.toStdString() << " is not offered in " << boxName;
        const QModelIndex index = view->model()->index(row, box->modelColumn());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000)) << boxName;
    }

    // Selects what the box holds and types over it.
    void retype(const char *boxName, const QString &text) const
    {
        QLineEdit *edit = combo(boxName)->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QLabel *marker(const char *name) const { return find<QLabel>(name); }
};

TEST_F(ParentPickerTest, BoxesOfferTheKennelsFemalesAndMalesAfterTheirPickLists)
{
    writeKennel();
    writeDog("\xc3\x85sa", "F", "REG050"); // with the A's, as people read
    seedParentLists();
    start();
    // Nothing of the kennel is read before the window has been drawn once.
    EXPECT_EQ(window->parentPicker(), nullptr);
    setBox("txtPrefInitialOpenSaveDialogPath", dogs());
    waitForKennel(dogs());

    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Queen", "Duchess", QString::fromUtf8("\u00c5sa"), "Bella", "Daisy"}));
    EXPECT_EQ(comboItems("cboDamRegistration"), QStringList({"Q-1", "D-1", "REG050", "REG123", "REG200"}));
    EXPECT_EQ(comboItems("cboSireName"), QStringList({"King", "Max", "Rex"}));
    // A dog without a registration has none to offer.
    EXPECT_EQ(comboItems("cboSireRegistration"), QStringList({"K-1", "REG900"}));
    // Offering the dogs is no edit of the record.
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(ParentPickerTest, PickingADogFillsItsRegistrationAndTypingARegistrationFillsItsName)
{
    startOnKennel();
    const struct {
        bool typed; // typed key by key, else picked from the drop-down
        const char *box;
        const char *text;
        const char *other;
        const char *otherBefore;
        const char *otherAfter;
    } kCases[] = {
        {false, "cboDamName", "Daisy", "cboDamRegistration", "", "REG200"},
        {false, "cboDamName", "Bella", "cboDamRegistration", "REG200", "REG123"},
        // A dog without a registration clears the one of the dog before it.
        {false, "cboSireName", "Rex", "cboSireRegistration", "OLD-1", ""},
        {false, "cboSireRegistration", "REG900", "cboSireName", "", "Max"},
        {true, "cboSireRegistration", "REG900", "cboSireName", "Someone", "Max"},
        {true, "cboDamRegistration", "reg200", "cboDamName", "", "Daisy"}, // letter case does not count
        {true, "cboDamRegistration", "REG12", "cboDamName", "Kept", "Kept"},  // no dog has it
        // On the way to REG2001 the box held REG200, Daisy's: only what is left in the box counts.
        {true, "cboDamRegistration", "REG2001", "cboDamName", "Kept", "Kept"},
        // A pick-list entry is no dog: the other box stays as it was.
        {false, "cboDamName", "Queen", "cboDamRegistration", "X-9", "X-9"},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.box) + " " + c.text;
        retype(c.other, c.otherBefore);
        if (c.typed) {
            retype(c.box, c.text);
            QTest::keyClick(combo(c.box)->lineEdit(), Qt::Key_Return); // Enter (or leaving the box) takes it
        } else
            pick(c.box, c.text);
        EXPECT_EQ(combo(c.box)->currentText(), c.text) << where;
        EXPECT_EQ(combo(c.other)->currentText(), c.otherAfter) << where;

        // The record itself took both values: they are in the saved file.
        ASSERT_TRUE(window->SaveRecordFile(path("Pup.dg4"))) << where;
        const RecordLoad saved = readRecordFile(path("Pup.dg4").toStdString());
        const bool dam = QByteArray(c.box).startsWith("cboDam");
        const bool boxIsName = QByteArray(c.box).endsWith("Name");
        const std::string name = dam ? saved.record.DamName : saved.record.SireName;
        const std::string registration = dam ? saved.record.DamRegistration : saved.record.SireRegistration;
        EXPECT_EQ(name, boxIsName ? c.text : c.otherAfter) << where;
        EXPECT_EQ(registration, boxIsName ? c.otherAfter : c.text) << where;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ParentPickerTest, AParentTheKennelDoesNotHaveIsMarkedWithTheClosestDog)
{
    startOnKennel();
    const struct {
        const char *nameBox;
        const char *name;
        const char *registrationBox;
        const char *registration;
        const char *marker;
        const char *expected; // "" for no marker
    } kCases[] = {
        {"cboDamName", "Bela", "cboDamRegistration", "", "lblDamNotInKennel", "not in the kennel (closest: Bella, REG123)"},
        // A right registration does not make a mistyped name right.
        {"cboDamName", "Bela", "cboDamRegistration", "REG123", "lblDamNotInKennel", "not in the kennel (closest: Bella, REG123)"},
        {"cboDamName", "", "cboDamRegistration", "REG124", "lblDamNotInKennel", "not in the kennel (closest: Bella, REG123)"},
        {"cboDamName", "Zzzzzz", "cboDamRegistration", "", "lblDamNotInKennel", "not in the kennel"},
        {"cboDamName", "bella", "cboDamRegistration", "", "lblDamNotInKennel", ""},
        {"cboDamName", "", "cboDamRegistration", "", "lblDamNotInKennel", ""},
        {"cboSireName", "Rexx", "cboSireRegistration", "", "lblSireNotInKennel", "not in the kennel (closest: Rex)"},
        {"cboSireName", "Max", "cboSireRegistration", "", "lblSireNotInKennel", ""},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.name) + " / " + c.registration;
        retype(c.registrationBox, c.registration);
        retype(c.nameBox, c.name);
        EXPECT_EQ(marker(c.marker)->isVisible(), *c.expected != '\0') << where;
        EXPECT_EQ(marker(c.marker)->toolTip(), c.expected) << where;
        if (*c.expected) {
            EXPECT_TRUE(marker(c.marker)->text().startsWith(QString(kNotInKennelText).left(10))) << where;
        }
    }
    // The other parent's marker is quiet all along, and nothing asks the user anything.
    EXPECT_FALSE(marker("lblSireNotInKennel")->isVisible() && marker("lblDamNotInKennel")->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());

    // A record opened with a parent the kennel does not have shows the marker at once.
    writeDog("Pup", "M", "PUP-1", "Daysy");
    window->LoadRecordFile(dogs() + "/Pup.dg4");
    EXPECT_TRUE(marker("lblDamNotInKennel")->isVisible());
    EXPECT_EQ(marker("lblDamNotInKennel")->toolTip(), "not in the kennel (closest: Daisy, REG200)");
    EXPECT_TRUE(dialogs.messages.empty());

    // The record shown is never offered as its own closest parent.
    window->LoadRecordFile(dogs() + "/Rex.dg4");
    retype("cboSireRegistration", "");
    retype("cboSireName", "Rexx");
    EXPECT_EQ(marker("lblSireNotInKennel")->toolTip(), "not in the kennel");
}

TEST_F(ParentPickerTest, PickListFilesStayByteForByteAfterTheBoxesAreUsedAndTheListsSaved)
{
    startOnKennel();
    const QByteArray damsBefore = readFile("data/" + QString::fromStdString(comboListInfo(kDams).fileName));
    const QByteArray siresBefore = readFile("data/" + QString::fromStdString(comboListInfo(kSires).fileName));
    ASSERT_FALSE(damsBefore.isEmpty());

    pick("cboDamName", "Bella");
    retype("cboSireRegistration", "REG900");
    ASSERT_TRUE(window->SaveRecordFile(path("Pup.dg4")));

    // Each list saved twice in the editor, ending in its own order: a move down, then up again.
    find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPagePreferences);
    for (int list : {kDams, kSires}) {
        combo("cboPrefComboDataEditor")->setCurrentIndex(list + 2);
        QTreeWidget *view = find<QTreeWidget>("lvwPrefComboDataEditor");
        ASSERT_GE(view->topLevelItemCount(), 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
        QTest::mouseClick(find<QWidget>("cmdPrefComboDataEditorDown"), Qt::LeftButton);
        QTest::mouseClick(find<QWidget>("cmdPrefComboDataEditorUp"), Qt::LeftButton);
    }
    EXPECT_EQ(readFile("data/" + QString::fromStdString(comboListInfo(kDams).fileName)), damsBefore);
    EXPECT_EQ(readFile("data/" + QString::fromStdString(comboListInfo(kSires).fileName)), siresBefore);
    // The boxes took the saved lists again, and the kennel's dogs after them.
    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Queen", "Duchess", "Bella", "Daisy"}));
    EXPECT_EQ(comboItems("cboSireRegistration"), QStringList({"K-1", "REG900"}));
}

TEST_F(ParentPickerTest, WithoutADefaultFolderTheRecordsOwnFolderIsReadAndReadAgainAfterASave)
{
    writeKennel();
    start({dogs() + "/Max.dg4"});
    waitForKennel(dogs());
    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Bella", "Daisy"}));

    // A new record keeps the kennel; a new female saved beside them is offered once it is read again.
    pressShortcut(window.get(), QKeySequence("Ctrl+N"));
    ASSERT_EQ(combo("cboName")->currentText(), "");
    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Bella", "Daisy"}));
    type("cboName", "Luna");
    combo("cboSex")->setFocus();
    QTest::keyClick(combo("cboSex"), Qt::Key_Down);
    ASSERT_EQ(combo("cboSex")->currentText(), "F");
    ASSERT_TRUE(window->SaveRecordFile(dogs() + "/Luna.dg4"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return comboItems("cboDamName").contains("Luna"); }, 10000));
    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Bella", "Daisy", "Luna"}));
}

} // namespace
} // namespace velmaro::testing
