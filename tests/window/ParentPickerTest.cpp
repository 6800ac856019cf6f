// The Dam and Sire boxes of the Main page offer the kennel's females and males after their
// pick-lists (a small kennel's as items, any kennel's as a list of the dogs found as the user
// types), fill the other box of a dog picked or typed as one step of the history, and mark a parent
// the kennel does not have; the pick-list files never take the kennel's dogs.
#include "MainWindowFixture.h"

#include "picklists/ComboList.h"
#include "record/RecordFile.h"
#include "window/ParentPicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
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

    // The kennel, with the record "Pup.dg4" of parents the kennel does not have opened in the active
    // window (it is read again as "Pup.dg4" later).
    void startOnPup()
    {
        writeKennel();
        seedParentLists();
        DogRecord pup;
        pup.Name = "Pup";
        pup.DamName = "Old Dam";
        pup.DamRegistration = "OD-1";
        pup.SireName = "Old Sire";
        pup.SireRegistration = "OS-1";
        ASSERT_TRUE(saveRecordFile(path("Pup.dg4").toStdString(), pup).ok());
        start({path("Pup.dg4")});
        setBox("txtPrefInitialOpenSaveDialogPath", dogs());
        waitForKennel(dogs());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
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

    // The list of dogs found under a box, open; null when none is.
    static QAbstractItemView *finder() { return qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget()); }

    static QStringList finderRows()
    {
        QStringList rows;
        if (QAbstractItemView *view = finder())
            for (int row = 0; row < view->model()->rowCount(); ++row)
                rows << view->model()->index(row, 0).data().toString();
        return rows;
    }

    // Keys as the window system sends them: to the list of dogs found while it is open.
    void press(const char *boxName, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : combo(boxName)->lineEdit(), key, modifiers);
    }
    void typeKeys(const char *boxName, const QString &text) const
    {
        for (const QChar c : text) {
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : combo(boxName)->lineEdit(), c.toLatin1());
        }
    }
    // Empties the box with the keys and types text in it.
    void typeAfresh(const char *boxName, const QString &text) const
    {
        QLineEdit *edit = combo(boxName)->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(boxName, text);
    }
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
        // A dog of the other sex, and a name and a registration of two dogs.
        {"cboDamName", "Max", "cboDamRegistration", "", "lblDamNotInKennel", "a male in the kennel"},
        {"cboSireName", "", "cboSireRegistration", "REG123", "lblSireNotInKennel", "a female in the kennel"},
        {"cboSireName", "", "cboSireRegistration", "", "lblSireNotInKennel", ""},
        {"cboDamName", "Bella", "cboDamRegistration", "REG200", "lblDamNotInKennel", "REG200 is Daisy's registration"},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.name) + " / " + c.registration;
        retype(c.registrationBox, c.registration);
        retype(c.nameBox, c.name);
        EXPECT_EQ(marker(c.marker)->isVisible(), *c.expected != '\0') << where;
        EXPECT_EQ(marker(c.marker)->toolTip(), c.expected) << where;
        if (QString(c.expected).startsWith(kNotInKennelText)) {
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

TEST_F(ParentPickerTest, TypingInABoxListsTheDogsOfItsSexWhoseNameOrRegistrationHoldsTheText)
{
    startOnKennel();
    const struct {
        const char *box;
        const char *typed;
        QStringList found; // empty: no list opens
    } kCases[] = {
        {"cboDamName", "a", {"Bella (REG123)", "Daisy (REG200)"}},
        {"cboDamName", "reg2", {"Daisy (REG200)"}},
        {"cboDamRegistration", "12", {"Bella (REG123)"}},
        {"cboSireName", "RE", {"Max (REG900)", "Rex"}},
        {"cboSireRegistration", "e", {"Max (REG900)", "Rex"}},
        {"cboSireName", "bel", {}}, // a female is no sire
        {"cboDamName", "zz", {}},
        {"cboDamName", " ", {}},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.box) + " " + c.typed;
        const QByteArray box(c.box);
        const QByteArray other = box.endsWith("Name") ? box.left(box.size() - 4) + "Registration"
                                                       : box.left(box.size() - 12) + "Name";
        setBox(other, "Kept");
        typeAfresh(c.box, c.typed);
        EXPECT_EQ(finderRows(), c.found) << where;
        // Typing takes no dog: the box holds what was typed, the other box what it held, and
        // Escape closes the list.
        EXPECT_EQ(combo(c.box)->currentText(), c.typed) << where;
        EXPECT_EQ(combo(other)->currentText(), "Kept") << where;
        press(c.box, Qt::Key_Escape);
        EXPECT_EQ(finder(), nullptr) << where;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ParentPickerTest, AKennelOfManyDogsIsFoundByTypingAndNotListedInTheDropDown)
{
    QDir().mkpath(dogs());
    for (int i = 0; i <= ParentPicker::kMostDogItems; ++i) {
        const std::string n = QString::number(i).rightJustified(3, '0').toStdString();
        writeDog("Dam " + n, "F", "DR-" + n);
    }
    writeDog("Max", "M", "REG900");
    seedParentLists();
    start();
    setBox("txtPrefInitialOpenSaveDialogPath", dogs());
    waitForKennel(dogs());

    // The dams are too many to list: the drop-down holds the pick-list alone. The sires are few.
    EXPECT_EQ(comboItems("cboDamName"), QStringList({"Queen", "Duchess"}));
    EXPECT_EQ(comboItems("cboDamRegistration"), QStringList({"Q-1", "D-1"}));
    EXPECT_EQ(comboItems("cboSireName"), QStringList({"King", "Max"}));

    const struct {
        const char *box;
        const char *typed;
        int downs;
        const char *name;
        const char *registration;
    } kCases[] = {
        {"cboDamName", "dam 17", 1, "Dam 170", "DR-170"},
        {"cboDamName", "dam 17", 3, "Dam 172", "DR-172"},
        {"cboDamRegistration", "dr-05", 2, "Dam 051", "DR-051"},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.box) + " " + c.typed;
        typeAfresh(c.box, c.typed);
        ASSERT_NE(finder(), nullptr) << where;
        EXPECT_EQ(finderRows().size(), 10) << where;
        for (int i = 0; i < c.downs; ++i)
            press(c.box, Qt::Key_Down);
        press(c.box, Qt::Key_Return);
        EXPECT_EQ(finder(), nullptr) << where;
        EXPECT_EQ(combo("cboDamName")->currentText(), c.name) << where;
        EXPECT_EQ(combo("cboDamRegistration")->currentText(), c.registration) << where;
        EXPECT_FALSE(marker("lblDamNotInKennel")->isVisible()) << where;
    }
    // A click in the list takes a dog as well.
    typeAfresh("cboDamName", "dam 20");
    QAbstractItemView *view = finder();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(finderRows(), QStringList({"Dam 200 (DR-200)"}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(combo("cboDamRegistration")->currentText(), "DR-200");
    ASSERT_TRUE(window->SaveRecordFile(path("Pup.dg4")));
    const DogRecord saved = readRecordFile(path("Pup.dg4").toStdString()).record;
    EXPECT_EQ(saved.DamName, "Dam 200");
    EXPECT_EQ(saved.DamRegistration, "DR-200");
}

TEST_F(ParentPickerTest, PickingADogIsOneStepOfTheHistory)
{
    startOnPup();

    enum class Way { FinderKeys, FinderClick, DropDown, TypedRegistration };
    const struct {
        Way way;
        const char *box;
        const char *text;
        const char *nameBox;
        const char *name;
        const char *registrationBox;
        const char *registration;
    } kCases[] = {
        {Way::FinderKeys, "cboDamName", "dais", "cboDamName", "Daisy", "cboDamRegistration", "REG200"},
        {Way::FinderKeys, "cboDamRegistration", "123", "cboDamName", "Bella", "cboDamRegistration", "REG123"},
        {Way::FinderClick, "cboSireName", "ma", "cboSireName", "Max", "cboSireRegistration", "REG900"},
        {Way::DropDown, "cboDamName", "Bella", "cboDamName", "Bella", "cboDamRegistration", "REG123"},
        {Way::DropDown, "cboSireName", "Rex", "cboSireName", "Rex", "cboSireRegistration", ""},
        {Way::TypedRegistration, "cboSireRegistration", "reg900", "cboSireName", "Max", "cboSireRegistration", "reg900"},
    };
    for (const auto &c : kCases) {
        const std::string where = std::string(c.box) + " " + c.text;
        window->LoadRecordFile(path("Pup.dg4"));
        const bool dam = QByteArray(c.nameBox).startsWith("cboDam");
        const QString nameBefore = dam ? "Old Dam" : "Old Sire";
        const QString registrationBefore = dam ? "OD-1" : "OS-1";
        switch (c.way) {
        case Way::FinderKeys:
            typeAfresh(c.box, c.text);
            press(c.box, Qt::Key_Down);
            press(c.box, Qt::Key_Return);
            break;
        case Way::FinderClick: {
            typeAfresh(c.box, c.text);
            QAbstractItemView *view = finder();
            ASSERT_NE(view, nullptr) << where;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
            break;
        }
        case Way::DropDown: pick(c.box, c.text); break;
        case Way::TypedRegistration:
            typeAfresh(c.box, c.text);
            press(c.box, Qt::Key_Return);
            break;
        }
        ASSERT_EQ(finder(), nullptr) << where;
        EXPECT_EQ(combo(c.nameBox)->currentText(), c.name) << where;
        EXPECT_EQ(combo(c.registrationBox)->currentText(), c.registration) << where;

        // One Ctrl+Z takes back both boxes (the typing before the pick with them), back to the file.
        QTest::keyClick(combo(c.box)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(combo(c.nameBox)->currentText(), nameBefore) << where;
        EXPECT_EQ(combo(c.registrationBox)->currentText(), registrationBefore) << where;
        EXPECT_FALSE(window->hasUnsavedChanges()) << where;
        QTest::keyClick(combo(c.box)->lineEdit(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(combo(c.nameBox)->currentText(), c.name) << where;
        EXPECT_EQ(combo(c.registrationBox)->currentText(), c.registration) << where;
        EXPECT_TRUE(window->hasUnsavedChanges()) << where;

        // Typing after the pick is a step of its own.
        type(c.nameBox, "X");
        QTest::keyClick(combo(c.nameBox)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(combo(c.nameBox)->currentText(), c.name) << where;
        EXPECT_EQ(combo(c.registrationBox)->currentText(), c.registration) << where;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// The same with the mouse on the Edit menu: the box loses the focus to the menu first, and that
// must add no step of its own.
TEST_F(ParentPickerTest, APickUndoneFromTheEditMenuIsOneStepAndCanBeRedone)
{
    startOnPup();

    QMenuBar *bar = window->menuBar();
    const auto fromMenu = [&](const char *item) {
        QMenu *edit = find<QMenu>("mnuEdit");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000));
        QAction *action = find<QAction>(item);
        ASSERT_TRUE(action->isEnabled()) << item;
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(action).center());
        ASSERT_TRUE(QTest::qWaitFor([edit] { return !edit->isVisible(); }, 2000));
    };
    for (const bool dropDown : {false, true}) {
        SCOPED_TRACE(dropDown ? "picked from the drop-down" : "picked from the list found by typing");
        window->LoadRecordFile(path("Pup.dg4"));
        if (dropDown) {
            pick("cboDamName", "Bella");
        } else {
            typeAfresh("cboDamName", "bel");
            press("cboDamName", Qt::Key_Down);
            press("cboDamName", Qt::Key_Return);
        }
        ASSERT_EQ(combo("cboDamName")->currentText(), "Bella");
        ASSERT_EQ(combo("cboDamRegistration")->currentText(), "REG123");
        fromMenu("mnuEditUndo");
        EXPECT_EQ(combo("cboDamName")->currentText(), "Old Dam");
        EXPECT_EQ(combo("cboDamRegistration")->currentText(), "OD-1");
        EXPECT_FALSE(window->hasUnsavedChanges());
        EXPECT_FALSE(find<QAction>("mnuEditUndo")->isEnabled());
        fromMenu("mnuEditRedo");
        EXPECT_EQ(combo("cboDamName")->currentText(), "Bella");
        EXPECT_EQ(combo("cboDamRegistration")->currentText(), "REG123");
        EXPECT_FALSE(find<QAction>("mnuEditRedo")->isEnabled());
    }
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
