// The pick-list editor inside the window: a saved list reaches exactly the combo boxes that show
// it for the dog's sex, the editor's list shares the Insert and Delete keys, and its whole-row
// selection follows the preference.
#include "MainWindowFixture.h"

#include "picklists/ComboList.h"
#include "controls/ReportList.h"
#include "picklists/gui/ComboDataEditor.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// The record's combo boxes that pick-lists feed.
const char *const kFedBoxes[] = {"cboName",     "cboBreed",         "cboColor",           "cboDamName",
                                 "cboDamRegistration", "cboSireName", "cboSireRegistration", "cboWithWhom"};

// Fixture helpers drive the real main window through its child widgets, found by object name, and
// through its handler methods called directly.
class PickListEditorTest : public MainWindowFixture {
protected:
    // Every list holds one entry, so a box that is reloaded twice or not at all shows it.
    void seedAllLists()
    {
        // saveComboList writes under data/, so the folder has to exist before any list is saved.
        QDir(folder()).mkdir("data");
        // List id 3 is seeded as "old3" with "R-old3", and so on; the later expectations of old3
        // and old4 in cboName rely on this naming.
        for (int id = 0; id < kComboListCount; ++id) {
            const std::vector<ComboEntry> rows = {{"old" + std::to_string(id), "R-old" + std::to_string(id)}};
            ASSERT_TRUE(saveComboList(path("data/").toStdString(), id, rows).ok());
        }
    }

    // Setting the text alone is not relied on to update the record, so the sex handler is then
    // called explicitly.
    void setSex(const QString &sex)
    {
        combo("cboSex")->setCurrentText(sex);
        window->cboSexChange();
    }

    ComboDataEditor *editor() const { return window->comboDataEditor(); }
    // The editor's combo keeps two entries ahead of the lists, and index 0 means that no list is
    // chosen; list 0 therefore sits at index 2.
    void chooseList(int id) const { combo("cboPrefComboDataEditor")->setCurrentIndex(id + 2); }

    // The second section defaults to empty; Add takes both fields as one entry.
    void addEntry(const QString &first, const QString &second = {}) const
    {
        find<QLineEdit>("txtPrefComboBoxSectionOne")->setText(first);
        find<QLineEdit>("txtPrefComboBoxSectionTwo")->setText(second);
        editor()->cmdPrefComboDataEditorAddClick();
    }
};

TEST_F(PickListEditorTest, SitsInItsGroupWithNoListChosenAtStart)
{
    seedAllLists();
    start();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->parentWidget(), find<QGroupBox>("grpPrefComboDataEditor"));
    EXPECT_EQ(editor()->currentListId(), -1);
    EXPECT_EQ(combo("cboPrefComboDataEditor")->currentIndex(), 0);
    EXPECT_EQ(combo("cboPrefComboDataEditor")->width(), 496);
    EXPECT_FALSE(find<QWidget>("pnlComboBoxDataEditorListView")->isEnabled());
    // The buttons count as hidden while no list is chosen; visibility is judged against the
    // window, so this holds even though the window is not shown.
    for (const char *button : {"cmdPrefComboDataEditorAdd", "cmdPrefComboDataEditorDelete",
                               "cmdPrefComboDataEditorUp", "cmdPrefComboDataEditorDown"})
        EXPECT_FALSE(find<QWidget>(button)->isVisibleTo(window.get())) << button;
    // The whole editor lies inside its group.
    const QRect group = find<QGroupBox>("grpPrefComboDataEditor")->rect();
    // Only the editor's direct visible children are checked; their geometry is in the editor's
    // coordinates.
    for (QWidget *child : editor()->findChildren<QWidget *>()) {
        if (child->isVisibleTo(window.get()) && child->parentWidget() == editor()) {
            EXPECT_TRUE(group.contains(child->geometry())) << child->objectName().toStdString();
        }
    }
}

// Each list is edited under both sexes, so every list gets one added entry per sex.
TEST_F(PickListEditorTest, ASavedListReachesOnlyTheBoxesShowingItForTheSex)
{
    // Which boxes show each list, and for which sex ("" for both).
    const struct {
        int list;
        std::vector<const char *> boxes;
        const char *sex;
    } kCases[] = {
        {kBreeds, {"cboBreed"}, ""},
        {kColors, {"cboColor"}, ""},
        {kDams, {"cboDamName", "cboDamRegistration"}, ""},
        {kFemaleNames, {"cboName"}, "F"},
        {kMaleNames, {"cboName"}, "M"},
        {kSires, {"cboSireName", "cboSireRegistration"}, ""},
        {kWithWhomFemales, {"cboWithWhom"}, "M"},
        {kWithWhomMales, {"cboWithWhom"}, "F"},
    };
    seedAllLists();
    start();
    type("cboName", "Rex");
    // The first save puts Rex in the folder as a kennel dog, which the parent boxes then offer.
    window->SaveRecordFile(path("Rex.dg4"));
    for (const auto &c : kCases) {
        for (const QString sex : {"M", "F"}) {
            const std::string where = comboListInfo(c.list).name + std::string(" with sex ") + sex.toStdString();
            setSex(sex);
            // Saving after each sex change clears the unsaved state, so the check at the end shows
            // that the edit itself left the record clean.
            window->SaveRecordFile(path("Rex.dg4"));
            // Every fed box is captured before the edit, so boxes that must not change are
            // compared against their own earlier contents.
            std::map<std::string, QStringList> before;
            for (const char *box : kFedBoxes)
                before[box] = comboItems(box);

            chooseList(c.list);
            const QString entry = "new " + QString::fromStdString(where);
            addEntry(entry, "R-new");

            // A list with no sex in the table reaches its boxes under either sex;
            // kWithWhomFemales, for example, reaches cboWithWhom only when the sex is M.
            const bool reaches = std::string(c.sex).empty() || sex == c.sex;
            for (const char *box : kFedBoxes) {
                QStringList expected = before[box];
                const bool shown = std::find(c.boxes.begin(), c.boxes.end(), std::string(box)) != c.boxes.end();
                // The record saved in the folder is a dog of its kennel, which the parent boxes
                // offer after their list's entries.
                const bool parentName = std::string(box) == "cboDamName" || std::string(box) == "cboSireName";
                // In the parent boxes the new entry goes in before "Rex", after the list's own
                // entries; when Rex is absent, -1 makes it append at the end.
                const qsizetype kennelDogs = parentName ? expected.indexOf("Rex") : -1;
                if (reaches && shown)
                    expected.insert(kennelDogs >= 0 ? kennelDogs : expected.size(),
                                    QByteArray(box).endsWith("Registration") ? QString("R-new") : entry);
                EXPECT_EQ(comboItems(box), expected) << where << ": " << box;
            }
            // The list is in its file either way, and the record's texts and state are untouched.
            EXPECT_EQ(loadComboList(path("data/").toStdString(), c.list).back().name, entry.toStdString()) << where;
            EXPECT_EQ(combo("cboName")->currentText(), "Rex") << where;
            EXPECT_FALSE(window->hasUnsavedChanges()) << where;
        }
    }
}

TEST_F(PickListEditorTest, FemaleNamesEditedForAMaleShowAfterTheSexChange)
{
    seedAllLists();
    start();
    chooseList(kFemaleNames);
    addEntry("Bella");
    // Before the sex is set, cboName shows only the male list, so the new female name does not
    // appear yet.
    EXPECT_EQ(comboItems("cboName"), QStringList({"old4"}));
    setSex("F");
    // After the sex change the box is refilled from the female list, which now includes Bella
    // after the seeded entry.
    EXPECT_EQ(comboItems("cboName"), QStringList({"old3", "Bella"}));
}

TEST_F(PickListEditorTest, InsertAndDeleteInTheEditorsList)
{
    seedAllLists();
    start();
    // The keys are sent while the preferences page is the current tab.
    find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPagePreferences);
    chooseList(kBreeds);
    QTreeWidget *view = find<QTreeWidget>("lvwPrefComboDataEditor");
    ASSERT_EQ(view->topLevelItemCount(), 1);
    // The window is activated and the view focused so that the key clicks reach the list's key
    // handling.
    window->activateWindow();
    view->setFocus();
    // Insert does not add a row; it moves focus to the first entry field.
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(window->focusWidget(), find<QWidget>("txtPrefComboBoxSectionOne"));

    view->topLevelItem(0)->setSelected(true);
    view->setFocus();
    // The queued Yes answers the confirmation that Delete raises.
    dialogs.messageAnswers = {kButtonYes};
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Delete the selected item(s)?");
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // Deleting writes the emptied list back to its file, as well as emptying the view.
    EXPECT_TRUE(loadComboList(path("data/").toStdString(), kBreeds).empty());
    // The breed box follows the emptied list; the typed text would stay.
    EXPECT_TRUE(comboItems("cboBreed").isEmpty());

    // Other keys do nothing.
    QTest::keyClick(view, Qt::Key_A);
    // An unchanged message count shows that A raised no confirmation.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(PickListEditorTest, WholeRowSelectionFollowsThePreferenceAtStartAndWhenClicked)
{
    // The preferences file sets RowSelection to N, so the view starts without whole-row selection.
    QDir(folder()).mkdir("prefs");
    writeFile("prefs/preferences.xml",
              "<VLMR_PrefsFile><FileFormatVersion>1</FileFormatVersion><General><UserCustomColors>N</UserCustomColors>"
              "</General><BreedingAndMedical><GridLines>Y</GridLines><RowSelection>N</RowSelection><RowColors>N"
              "</RowColors></BreedingAndMedical></VLMR_PrefsFile>");
    start();
    auto *view = find<ReportListWidget>("lvwPrefComboDataEditor");
    EXPECT_FALSE(view->fullRowSelect());
    // Each click on the checkbox toggles the setting, and the editor's list follows it straight
    // away.
    find<QCheckBox>("chkPrefEnableRowSelection")->click();
    EXPECT_TRUE(view->fullRowSelect());
    find<QCheckBox>("chkPrefEnableRowSelection")->click();
    EXPECT_FALSE(view->fullRowSelect());
}

} // namespace
} // namespace velmaro::testing
