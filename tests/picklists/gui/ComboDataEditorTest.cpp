// The pick-list editor: its two layouts, loading a list, and the Add, Delete, Up and Down commands
// with what they write and announce.
#include "controls/ReportList.h"
#include "picklists/gui/ComboDataEditor.h"

#include "controls/TBitBtnNew.h"
#include "picklists/ComboList.h"
#include "window/ScriptedDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace velmaro;

namespace {

// A row as the editor shows it: the name and, when there is one, the second cell.
struct Row {
    // Text of column 0.
    QString first;
    // std::nullopt when the item has no data in column 1, but an empty string when that cell was
    // set to "". This keeps apart "no second value" and "empty second value".
    std::optional<QString> second;
    // Needed for EXPECT_EQ on vectors of rows.
    bool operator==(const Row &other) const { return first == other.first && second == other.second; }
};

// Gives readable failure output. It lives in the same anonymous namespace as Row, so argument
// lookup finds it.
std::ostream &operator<<(std::ostream &out, const Row &row)
{
    out << '"' << row.first.toStdString() << '"';
    if (row.second)
        out << " | \"" << row.second->toStdString() << '"';
    return out;
}

// Rows with no second cell, as shown by the lists that have a single column.
std::vector<Row> single(std::initializer_list<const char *> names)
{
    std::vector<Row> rows;
    for (const char *name : names)
        rows.push_back(Row{name, std::nullopt});
    return rows;
}

// Each test gets a fresh temporary folder and an editor on a "data/" path under it. That folder is
// not created here.
class ComboDataEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Ends with a slash because file paths are built by concatenation, as in fileBytes.
        m_dataPath = m_folder.filePath("data").toStdString() + "/";
        makeEditor(m_dataPath);
    }

    // Can be called again within a test. Assigning to the unique_ptr destroys the previous editor,
    // but m_dialogs is shared, so earlier messages stay recorded until cleared.
    void makeEditor(const std::string &dataPath)
    {
        m_editor = std::make_unique<ComboDataEditor>(dataPath, m_dialogs);
        // Sizing to the size hint gives the layout a definite geometry before the width and height
        // checks.
        m_editor->resize(m_editor->sizeHint());
        m_editor->show();
        // Records each comboListCommitted emission; committedIds reads the first argument as the
        // list id.
        m_committed = std::make_unique<QSignalSpy>(m_editor.get(), &ComboDataEditor::comboListCommitted);
    }

    // Uses EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
    // value. A missing control is recorded as a failure and null is returned.
    template <typename T>
    T *control(const char *name) const
    {
        T *found = m_editor->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox *chooser() const { return control<QComboBox>("cboPrefComboDataEditor"); }
    ReportListWidget *list() const { return control<ReportListWidget>("lvwPrefComboDataEditor"); }
    QWidget *panel() const { return control<QWidget>("pnlComboBoxDataEditorListView"); }
    QLineEdit *entryOne() const { return control<QLineEdit>("txtPrefComboBoxSectionOne"); }
    QLineEdit *entryTwo() const { return control<QLineEdit>("txtPrefComboBoxSectionTwo"); }
    QLabel *labelOne() const { return control<QLabel>("lblPrefComboBoxSectionOne"); }
    QLabel *labelTwo() const { return control<QLabel>("lblPrefComboBoxSectionTwo"); }
    TBitBtnNew *button(const char *name) const { return control<TBitBtnNew>(name); }

    // Chooser index 0 is the prompt and index 1 the separator line, so list id n sits at index n +
    // 2.
    void chooseList(int id) { chooser()->setCurrentIndex(id + 2); }

    void writeList(int id, const std::vector<ComboEntry> &entries)
    {
        ASSERT_TRUE(saveComboList(m_dataPath, id, entries).ok());
    }

    // A missing file and an empty file both give an empty array, so isEmpty() here means nothing
    // was written.
    QByteArray fileBytes(int id) const
    {
        QFile file(QString::fromStdString(m_dataPath + comboListInfo(id).fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<Row> rows() const
    {
        std::vector<Row> result;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list()->topLevelItem(i);
            // The QVariant is invalid only when column 1 was never given data; that case becomes
            // std::nullopt.
            const QVariant second = item->data(1, Qt::DisplayRole);
            result.push_back(Row{item->text(0), second.isValid() ? std::optional(second.toString()) : std::nullopt});
        }
        return result;
    }

    // Clears first so an earlier selection cannot leak in; an empty list leaves nothing selected.
    void selectRows(std::initializer_list<int> indexes)
    {
        list()->clearSelection();
        for (int index : indexes)
            list()->topLevelItem(index)->setSelected(true);
    }

    // Sets both boxes even when the second is hidden, and the default QString() empties it.
    void add(const QString &first, const QString &second = QString())
    {
        entryOne()->setText(first);
        entryTwo()->setText(second);
        button("cmdPrefComboDataEditorAdd")->click();
    }

    // One id per commit, in emission order.
    std::vector<int> committedIds() const
    {
        std::vector<int> ids;
        for (const QList<QVariant> &call : *m_committed)
            ids.push_back(call.at(0).toInt());
        return ids;
    }

    // The geometry, empty state and hidden, disabled controls the editor shows while no list is
    // chosen.
    void expectNoListLayout()
    {
        EXPECT_EQ(m_editor->currentListId(), -1);
        EXPECT_EQ(chooser()->width(), 496);
        EXPECT_EQ(list()->width(), 496);
        EXPECT_EQ(panel()->width(), 496);
        EXPECT_EQ(list()->height(), 192);
        EXPECT_EQ(panel()->height(), 192);
        EXPECT_EQ(list()->topLevelItemCount(), 0);
        EXPECT_EQ(list()->columnCount(), 0);
        EXPECT_TRUE(list()->isHeaderHidden());
        EXPECT_FALSE(panel()->isEnabled());
        EXPECT_FALSE(list()->gridLines());
        EXPECT_TRUE(list()->emptyMessageShown());
        // The static_casts give the initializer list a single element type, QWidget *.
        for (QWidget *entry : {static_cast<QWidget *>(labelOne()), static_cast<QWidget *>(entryOne()),
                               static_cast<QWidget *>(labelTwo()), static_cast<QWidget *>(entryTwo())})
            EXPECT_FALSE(entry->isVisible()) << entry->objectName().toStdString();
        EXPECT_FALSE(entryOne()->isEnabled());
        EXPECT_FALSE(entryTwo()->isEnabled());
        for (const char *name : {"cmdPrefComboDataEditorAdd", "cmdPrefComboDataEditorDelete",
                                 "cmdPrefComboDataEditorUp", "cmdPrefComboDataEditorDown"}) {
            EXPECT_FALSE(button(name)->isVisible()) << name;
            EXPECT_FALSE(button(name)->isEnabled()) << name;
        }
    }

    // Members are destroyed in reverse order: the spy goes first, then the editor, and only then
    // the dialogs it was given and the temporary folder.
    QTemporaryDir m_folder;
    std::string m_dataPath;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<ComboDataEditor> m_editor;
    std::unique_ptr<QSignalSpy> m_committed;
};

} // namespace

// Opens with the prompt item chosen, so no list is loaded.
TEST_F(ComboDataEditorTest, StartsWithNoListChosenAndTheNoticeCentred)
{
    // QString(128, '-') is the separator line between the prompt and the list names.
    const QStringList items = {"Select a combobox data file to edit.", QString(128, '-'), "Breeds", "Colors", "Dams",
                               "Female Names", "Male Names", "Sires", "With Whom - Females", "With Whom - Males"};
    ASSERT_EQ(chooser()->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(chooser()->itemText(i), items[i]);
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_FALSE(chooser()->isEditable());
    EXPECT_EQ(chooser()->maxVisibleItems(), 12);
    expectNoListLayout();

    // The notice is centred horizontally, and its bottom edge sits on the viewport's vertical
    // middle. For example, a 494-wide viewport and a 200-wide notice give a left edge of (494 -
    // 200) / 2 = 147.
    const QRect notice = list()->emptyMessageRect();
    const QSize area = list()->viewport()->size();
    EXPECT_EQ(notice.left(), (area.width() - notice.width()) / 2);
    EXPECT_EQ(notice.top() + notice.height(), area.height() / 2);
    EXPECT_GT(notice.width(), 0);
}

TEST_F(ComboDataEditorTest, TheSeparatorLineChoosesNoListLikeTheFirstItem)
{
    writeList(kDams, {{"Lady", "R-100"}});
    chooseList(kDams);
    ASSERT_EQ(rows().size(), 1u);
    // Index 1 is the separator; choosing it drops the loaded list just like index 0 does.
    chooser()->setCurrentIndex(1);
    expectNoListLayout();
    chooseList(kBreeds);
    chooser()->setCurrentIndex(0);
    expectNoListLayout();
}

// Each list sets its own headings, entry labels and box widths. Only the lists with a registration
// show the second box.
TEST_F(ComboDataEditorTest, EachListShowsItsColumnsAndEntryBoxes)
{
    struct Case {
        int id;
        QStringList columns;
        const char *labelTwo; // nullptr: the registration box is hidden
    };
    const Case cases[] = {
        {kBreeds, {"Breed Name"}, nullptr},
        {kColors, {"Color Name"}, nullptr},
        {kDams, {"Dam Name", "Dam Registration #"}, "Dam Registration #:"},
        {kFemaleNames, {"Female Name"}, nullptr},
        {kMaleNames, {"Male Name"}, nullptr},
        {kSires, {"Sire Name", "Sire Registration #"}, "Sire Registration #:"},
        {kWithWhomFemales, {"With Whom - Female Name"}, nullptr},
        {kWithWhomMales, {"With Whom - Male Name"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns.first().toStdString());
        chooseList(c.id);
        EXPECT_EQ(m_editor->currentListId(), c.id);
        ASSERT_EQ(list()->columnCount(), c.columns.size());
        for (int column = 0; column < c.columns.size(); ++column) {
            EXPECT_EQ(list()->headerItem()->text(column), c.columns[column]);
            // One column is 430 wide, and two columns are 215 each, so the total stays 430.
            EXPECT_EQ(list()->columnWidth(column), c.columns.size() == 1 ? 430 : 215);
        }
        EXPECT_FALSE(list()->isHeaderHidden());
        EXPECT_EQ(labelOne()->text(), c.columns.first() + ":");
        EXPECT_TRUE(entryOne()->isVisible() && entryOne()->isEnabled());
        // The first box shrinks when the second box has to fit beside it.
        EXPECT_EQ(entryOne()->width(), c.labelTwo ? 185 : 376);
        EXPECT_EQ(entryTwo()->isVisible(), c.labelTwo != nullptr);
        EXPECT_EQ(entryTwo()->isEnabled(), c.labelTwo != nullptr);
        EXPECT_EQ(labelTwo()->isVisible(), c.labelTwo != nullptr);
        if (c.labelTwo) {
            EXPECT_EQ(labelTwo()->text(), c.labelTwo);
        }
        EXPECT_EQ(chooser()->width(), 468);
        EXPECT_EQ(list()->width(), 468);
        EXPECT_EQ(panel()->width(), 468);
        EXPECT_EQ(list()->height(), 148);
        EXPECT_EQ(panel()->height(), 148);
        EXPECT_TRUE(panel()->isEnabled());
        EXPECT_TRUE(list()->gridLines());
        EXPECT_FALSE(list()->emptyMessageShown());
        for (const char *name : {"cmdPrefComboDataEditorAdd", "cmdPrefComboDataEditorDelete",
                                 "cmdPrefComboDataEditorUp", "cmdPrefComboDataEditorDown"})
            EXPECT_TRUE(button(name)->isVisible() && button(name)->isEnabled()) << name;
    }
}

// Loading alone neither shows a message nor commits.
TEST_F(ComboDataEditorTest, LoadsTheFileAndMarksRowsWithoutASecondValue)
{
    writeList(kDams, {{"Lady", "R-100"}, {"Bella", "NA"}, {"Cleo", ""}});
    writeList(kBreeds, {{"Beagle", ""}, {"NA", ""}});

    chooseList(kDams);
    // In a list with registrations, "NA" is shown as no second cell, while "" gives an empty cell.
    // In a single-column list, "NA" is an ordinary name.
    EXPECT_EQ(rows(), (std::vector<Row>{{"Lady", "R-100"}, {"Bella", std::nullopt}, {"Cleo", ""}}));
    chooseList(kBreeds);
    EXPECT_EQ(rows(), single({"Beagle", "NA"}));
    chooseList(kColors); // no file
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_TRUE(committedIds().empty());
}

TEST_F(ComboDataEditorTest, ARowWithoutARegistrationKeepsNaInTheFile)
{
    writeList(kSires, {{"Duke", "NA"}, {"Rex", "S-1"}});
    chooseList(kSires);
    selectRows({1});
    button("cmdPrefComboDataEditorUp")->click();
    // The move saves the list, and Duke's hidden "NA" is written back unchanged.
    EXPECT_EQ(loadComboList(m_dataPath, kSires), (std::vector<ComboEntry>{{"Rex", "S-1"}, {"Duke", "NA"}}));
}

// Each message names its list.
TEST_F(ComboDataEditorTest, AddWithoutAFirstEntryNamesTheListInItsMessage)
{
    const std::pair<int, const char *> cases[] = {
        {kBreeds, "You have not entered a breed name."},
        {kColors, "You have not entered a color name."},
        {kDams, "You have not entered a dam name."},
        {kFemaleNames, "You have not entered a female name."},
        {kMaleNames, "You have not entered a male name."},
        {kSires, "You have not entered a sire name."},
        {kWithWhomFemales, "You have not entered a with whom - female name."},
        {kWithWhomMales, "You have not entered a with whom - male name."},
    };
    for (const auto &[id, text] : cases) {
        // A fresh editor per case keeps the previous case's rows and focus out. The clear is
        // needed because m_dialogs outlives the editor.
        makeEditor(m_dataPath);
        m_dialogs.messages.clear();
        chooseList(id);
        // Only a registration is filled in, to show that it alone does not make an entry.
        entryTwo()->setText("R-1");
        entryOne()->clear();
        button("cmdPrefComboDataEditorAdd")->click();

        ASSERT_EQ(m_dialogs.messages.size(), 1u) << text;
        const MessageRequest &message = m_dialogs.messages[0];
        EXPECT_EQ(message.text, text);
        EXPECT_EQ(message.caption, "Error: No item entered!");
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(message.buttons, kButtonOk);
        EXPECT_EQ(m_editor->focusWidget(), entryOne()) << text;
        EXPECT_TRUE(rows().empty());
        // No file was written at all.
        EXPECT_TRUE(fileBytes(id).isEmpty()) << text;
        EXPECT_TRUE(committedIds().empty());
    }
}

// Repeated names are accepted, and every Add saves and commits once.
TEST_F(ComboDataEditorTest, AddingTheSameBreedTwiceGivesTwoRowsInTheFile)
{
    chooseList(kBreeds);
    add("Beagle");
    add("Beagle");
    add(" "); // a blank is text

    EXPECT_EQ(rows(), single({"Beagle", "Beagle", " "}));
    // Counting row elements in the file shows that the duplicates were written too.
    EXPECT_EQ(fileBytes(kBreeds).count("<Breed>"), 3);
    EXPECT_EQ(committedIds(), (std::vector<int>{kBreeds, kBreeds, kBreeds}));
    // The box is cleared and focused, ready for the next entry.
    EXPECT_TRUE(entryOne()->text().isEmpty());
    EXPECT_EQ(m_editor->focusWidget(), entryOne());
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// An empty registration is stored as an empty cell, unlike "NA", which shows as no cell.
TEST_F(ComboDataEditorTest, ADamWithAnEmptyRegistrationGetsAnEmptySecondCell)
{
    chooseList(kDams);
    add("Lady", "");
    add("Bella", "D-2");

    EXPECT_EQ(rows(), (std::vector<Row>{{"Lady", ""}, {"Bella", "D-2"}}));
    // The registration element is written even when it is empty.
    EXPECT_TRUE(fileBytes(kDams).contains("        <Name>Lady</Name>\r\n        <Registration></Registration>\r\n"));
    EXPECT_TRUE(entryTwo()->text().isEmpty());
}

// Lists without a registration column drop the "R" typed into the hidden second box.
TEST_F(ComboDataEditorTest, EveryListIsSavedToItsOwnFileAndAnnouncedById)
{
    for (int id = 0; id < kComboListCount; ++id) {
        chooseList(id);
        add(QString("Entry %1").arg(id), "R");
        const std::vector<ComboEntry> saved = loadComboList(m_dataPath, id);
        ASSERT_EQ(saved.size(), 1u) << id;
        EXPECT_EQ(saved[0].name, "Entry " + std::to_string(id));
        EXPECT_EQ(saved[0].registration, comboListInfo(id).hasRegistration ? "R" : "");
    }
    EXPECT_EQ(committedIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Up on the first row and Down on the last row wrap around. Up on row 0 of first, second, third
// moves "first" to the bottom.
TEST_F(ComboDataEditorTest, UpAndDownWrapAroundAndSaveTheNewOrder)
{
    struct Case {
        const char *command;
        int selected;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {"cmdPrefComboDataEditorUp", 0, single({"second", "third", "first"})},
        {"cmdPrefComboDataEditorDown", 2, single({"third", "first", "second"})},
        {"cmdPrefComboDataEditorUp", 2, single({"first", "third", "second"})},
        {"cmdPrefComboDataEditorDown", 0, single({"second", "first", "third"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on row " + std::to_string(c.selected));
        writeList(kBreeds, {{"first", ""}, {"second", ""}, {"third", ""}});
        // Going back to index 0 makes the next choice a real index change; Qt does not signal
        // setting the same index again, so without this the rewritten file would not reload.
        chooser()->setCurrentIndex(0);
        chooseList(kBreeds);
        const QString moved = list()->topLevelItem(c.selected)->text(0);
        selectRows({c.selected});
        // Only this click's commit is counted.
        m_committed->clear();

        button(c.command)->click();

        EXPECT_EQ(rows(), c.expected);
        std::vector<ComboEntry> expectedFile;
        for (const Row &row : c.expected)
            expectedFile.push_back(ComboEntry{row.first.toStdString(), ""});
        EXPECT_EQ(loadComboList(m_dataPath, kBreeds), expectedFile);
        // The moved row stays the only selected row and becomes the current item.
        ASSERT_EQ(list()->selectedItems().size(), 1);
        EXPECT_EQ(list()->selectedItems().first()->text(0), moved);
        EXPECT_EQ(list()->currentItem(), list()->selectedItems().first());
        EXPECT_EQ(committedIds(), std::vector<int>{kBreeds});
    }
}

// No selection and two selected rows are both ignored: no move, no message, no save.
TEST_F(ComboDataEditorTest, UpAndDownDoNothingUnlessExactlyOneRowIsSelected)
{
    writeList(kBreeds, {{"first", ""}, {"second", ""}, {"third", ""}});
    const QByteArray before = fileBytes(kBreeds);
    chooseList(kBreeds);
    for (const char *command : {"cmdPrefComboDataEditorUp", "cmdPrefComboDataEditorDown"}) {
        selectRows({});
        button(command)->click();
        selectRows({0, 2});
        button(command)->click();
    }
    EXPECT_EQ(rows(), single({"first", "second", "third"}));
    EXPECT_TRUE(committedIds().empty());
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(fileBytes(kBreeds), before);
}

// A complaint only: no question is asked, and nothing is removed or saved.
TEST_F(ComboDataEditorTest, DeleteWithNothingSelectedOnlyComplains)
{
    writeList(kColors, {{"Red", ""}});
    chooseList(kColors);
    selectRows({});
    button("cmdPrefComboDataEditorDelete")->click();

    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text, "You have not selected any item(s) to delete.");
    EXPECT_EQ(m_dialogs.messages[0].caption, "Error: No item(s) selected!");
    EXPECT_EQ(m_dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(committedIds().empty());
}

TEST_F(ComboDataEditorTest, DeleteAsksAndRemovesTheSelectedRows)
{
    writeList(kBreeds, {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}});
    chooseList(kBreeds);
    selectRows({0, 2});
    // The scripted answer is queued before the click that asks the question.
    m_dialogs.messageAnswers.push_back(kButtonYes);
    button("cmdPrefComboDataEditorDelete")->click();

    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    const MessageRequest &question = m_dialogs.messages[0];
    EXPECT_EQ(question.text, "Delete the selected item(s)?");
    EXPECT_EQ(question.caption, "Delete selected item(s): Yes or No.");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, kButtonYes | kButtonNo);
    // No is the default button, so just pressing Enter keeps the rows.
    EXPECT_EQ(question.defaultButton, kButtonNo);
    EXPECT_EQ(rows(), single({"b", "d"}));
    EXPECT_EQ(loadComboList(m_dataPath, kBreeds), (std::vector<ComboEntry>{{"b", ""}, {"d", ""}}));
    EXPECT_EQ(committedIds(), std::vector<int>{kBreeds});
    EXPECT_EQ(m_editor->focusWidget(), list());
}

TEST_F(ComboDataEditorTest, DeletingEveryRowWritesAnEmptyList)
{
    writeList(kBreeds, {{"a", ""}, {"b", ""}});
    chooseList(kBreeds);
    list()->selectAll();
    m_dialogs.messageAnswers.push_back(kButtonYes);
    button("cmdPrefComboDataEditorDelete")->click();

    EXPECT_TRUE(rows().empty());
    // An empty list is written as a self-closing root element after the declaration and comment.
    EXPECT_EQ(fileBytes(kBreeds), QByteArray("<?xml version=\"1.0\" ?>\r\n"
                                             "<!-- This file is the breeds combo data file of Velmaro -->\r\n"
                                             "<VLMR_BreedsComboDataFile />\r\n"));
}

// A No answer removes nothing, yet the file is still saved and the commit still announced.
TEST_F(ComboDataEditorTest, AnsweringNoKeepsTheRowsButStillRewritesTheFile)
{
    // A hand-made file in another layout shows whether the file was written again.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dataPath)));
    QFile file(QString::fromStdString(m_dataPath + "breeds.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Mine><Breed><Name>a</Name></Breed><Breed><Name>b</Name></Breed></Mine>");
    file.close();

    chooseList(kBreeds);
    selectRows({1});
    m_dialogs.messageAnswers.push_back(kButtonNo);
    button("cmdPrefComboDataEditorDelete")->click();

    EXPECT_EQ(rows(), single({"a", "b"}));
    // The hand-made layout is gone; the file now holds exactly what the editor writes for rows a
    // and b.
    EXPECT_EQ(fileBytes(kBreeds), QByteArray::fromStdString(comboListToXml(kBreeds, {{"a", ""}, {"b", ""}})));
    EXPECT_EQ(committedIds(), std::vector<int>{kBreeds});
}

TEST_F(ComboDataEditorTest, SwitchingListsKeepsTheTypedTexts)
{
    chooseList(kDams);
    entryOne()->setText("Lady");
    entryTwo()->setText("R-7");
    chooseList(kBreeds);

    EXPECT_EQ(entryOne()->text(), "Lady");
    EXPECT_EQ(entryTwo()->text(), "R-7");
    // The hidden box keeps its text, ready for when a list with registrations is chosen again.
    EXPECT_FALSE(entryTwo()->isVisible());
    EXPECT_FALSE(labelTwo()->isVisible());
}

// The data folder would have to be made inside a plain file, so the save fails.
TEST_F(ComboDataEditorTest, AListThatCannotBeSavedIsReportedAndNotAnnounced)
{
    // The data folder would have to be made inside a plain file, which fails for every user.
    const QString blocker = m_folder.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    makeEditor(blocker.toStdString() + "/data/");
    m_dialogs.messages.clear();

    chooseList(kBreeds);
    add("Beagle");

    // The row stays in the list even though the save failed.
    EXPECT_EQ(rows(), single({"Beagle"}));
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_TRUE(m_dialogs.messages[0].text.startsWith("Error while saving the combobox data file breeds.xml."));
    EXPECT_EQ(m_dialogs.messages[0].caption, "Error: Cannot save combobox data file!");
    EXPECT_EQ(m_dialogs.messages[0].icon, MessageIcon::Error);
    // A failed save is reported but not announced.
    EXPECT_TRUE(committedIds().empty());
}
