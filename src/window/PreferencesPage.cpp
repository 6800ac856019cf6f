// The Preferences page: its controls, the preference values they hold, the commands that choose or
// reset the default folder, the style file and the row colours, the colour dialog with its custom
// colours, the pick-list editor, and the style of the extra notes.
#include "window/PreferencesPage.h"

#include "controls/Icons.h"
#include "controls/ProgramColours.h"
#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "picklists/gui/ComboDataEditor.h"
#include "platform/FileSystem.h"
#include "settings/VclColor.h"
#include "window/NotesEdit.h"
#include "window/PageControls.h"
#include "window/SamplePanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmaro {

namespace {

// Title and status line of the folder dialog that a left click on the default-folder button opens.
constexpr const char *kFolderBrowserTitle = "Default Open/Save Dialog Path";
constexpr const char *kFolderBrowserStatus = "Please choose the default open/save dialog path.";
// Asked on a right click of the default-folder button; only Yes clears the box, and an empty box
// makes defaultDialogFolder fall back to m_dialogStartFolder.
constexpr const char *kDefaultPathResetText =
    "Are you sure you want to reset your default path to the current application path?";
constexpr const char *kDefaultPathResetCaption = "Reset to Default Path: Yes or No.";
constexpr const char *kStyleDialogTitle = "Browsing for Style Files - Velmaro";
// The filter pairs a description with its pattern, separated by '|', and the dialog also gets
// mustExist, so only an existing .xml file can be returned.
constexpr const char *kStyleDialogFilter = "Style Files (*.xml)|*.xml";
constexpr const char *kStyleDialogExtension = ".xml";
constexpr const char *kStyleResetText = "Are you sure you want to reset your style path to the default style?";
constexpr const char *kResetStyleCaption = "Reset to Default Style: Yes or No.";
// The %1 is filled with kCustomColoursFileName by reportCustomColoursNotSaved.
constexpr const char *kCustomColoursNotSavedText = "Error while saving the custom colors file %1.";
constexpr const char *kCustomColoursNotSavedCaption = "Error: Cannot save custom colors file!";

// The reset command restores even rows to this, and the swatch starts with it, so a reset returns
// the page to how it was built.
constexpr int32_t kDefaultEvenRowColor = kCl3DLight; // the palette's alternate base

constexpr const char *kResetBackgroundText =
    "Are you sure you want to reset the extra notes background style to the default?";
constexpr const char *kResetFontText = "Are you sure you want to reset the extra notes text styles to the default?";
// What the font dialog shows until a font has been confirmed in it.
constexpr const char *kInitialNotesFontName = "Tahoma";
// Used with kInitialNotesFontName only while m_notesFont is empty, that is until a font dialog has
// been confirmed once.
constexpr int kInitialNotesFontSize = 8;

} // namespace

// Builds the page's four groups at fixed pixel places. The pick-list group is left empty here: its
// editor is made later by createComboDataEditor, which sizes itself to this group's 516 by 271
// box.
PreferencesPage::PreferencesPage(UserDialogs &dialogs, ProgramPlaces places, QString dialogStartFolder,
                                 QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_places(std::move(places)),
      m_dialogStartFolder(std::move(dialogStartFolder))
{
    setObjectName("tsPreferences");
    QWidget *panel = addPagePanel(this, "pnlPreferences");

    grpPrefComboDataEditor = new QGroupBox("ComboBox Data Editor", panel);
    grpPrefComboDataEditor->setObjectName("grpPrefComboDataEditor");
    grpPrefComboDataEditor->setGeometry(0, 0, 516, 271);
    buildListViewsGroup(panel);
    buildGeneralGroup(panel);
    buildStyleGroup(panel);
}

void PreferencesPage::buildListViewsGroup(QWidget *panel)
{
    auto *lists = new QGroupBox("Breeding/Medical Record ListViews", panel);
    lists->setObjectName("grpPrefListViews");
    lists->setGeometry(522, 0, 220, 271);
    // Each check box sits at x 10 in the group, 204 wide and 17 tall, so the tops 22, 44 and 66
    // space the three checks 22 pixels apart.
    const auto addCheck = [lists](const char *name, const QString &caption, int top, bool checked) {
        auto *check = new QCheckBox(caption, lists);
        check->setObjectName(name);
        check->setGeometry(10, top, 204, 17);
        check->setChecked(checked);
        return check;
    };
    // The starting states matter: preferencesFromControls reads them, and LoadPreferences passes
    // that result to loadPreferences together with the file's path.
    chkPrefEnableGridLines = addCheck("chkPrefEnableGridLines", "Enable grid lines.", 22, true);
    chkPrefEnableRowSelection = addCheck("chkPrefEnableRowSelection", "Enable full row selection.", 44, true);
    chkPrefEnableRowColors = addCheck("chkPrefEnableRowColors", "Enable row colors.", 66, false);
    // clicked fires only for the user's clicks, never for setChecked, so applyPreferencesRead
    // calls these handlers itself after setting a value it has read.
    connect(chkPrefEnableGridLines, &QCheckBox::clicked, this, &PreferencesPage::chkPrefEnableGridLinesClick);
    connect(chkPrefEnableRowSelection, &QCheckBox::clicked, this, &PreferencesPage::chkPrefEnableRowSelectionClick);
    connect(chkPrefEnableRowColors, &QCheckBox::clicked, this, &PreferencesPage::chkPrefEnableRowColorsClick);

    const QString colourHint = "Left click modifies background color and right click modifies foreground color.";
    // Makes a colour swatch with a sample panel inside it (at 5,2, 40 by 20 within the 50 by 25
    // swatch), both set to the same colour, plus a button at x 66 on the same row. The sample is
    // handed back through the reference, so std::tie can take the swatch and the button.
    const auto addSwatch = [&](const char *swatchName, const char *panelName, const char *buttonName,
                               const QString &caption, int top, int32_t colour, SamplePanel *&sample) {
        auto *swatch = new TmbColorPreview(lists);
        swatch->setObjectName(swatchName);
        swatch->setGeometry(10, top, 50, 25);
        swatch->setColor(colour);
        sample = new SamplePanel(swatch);
        sample->setObjectName(panelName);
        sample->setGeometry(5, 2, 40, 20);
        sample->setColor(colour);
        TBitBtnNew *button = addButton(lists, buttonName, caption, QRect(66, top, 144, 25));
        // Left click goes to the Click handler, which sets the swatch and sample background; right
        // click goes to the RightClick handler, which sets only the sample's text colour.
        button->setToolTip(colourHint);
        return std::pair(swatch, button);
    };
    // Odd rows start at kClWindow and even rows at kDefaultEvenRowColor, on rows at tops 96 and
    // 131.
    std::tie(mbPrefOddRowColor, cmdPrefOddRowColor) = addSwatch(
        "mbPrefOddRowColor", "pnlPrefOddRowColor", "cmdPrefOddRowColor", "Modify Odd Row Color", 96, kClWindow,
        pnlPrefOddRowColor);
    std::tie(mbPrefEvenRowColor, cmdPrefEvenRowColor) =
        addSwatch("mbPrefEvenRowColor", "pnlPrefEvenRowColor", "cmdPrefEvenRowColor", "Modify Even Row Color", 131,
                  kDefaultEvenRowColor, pnlPrefEvenRowColor);
    cmdPrefRowColorsReset = addButton(lists, "cmdPrefRowColorsReset", "Reset to Default Colors", QRect(10, 170, 200, 25));
    cmdPrefRowColorsReset->setIcon(glyphIcon(Glyph::ResetColours));
    connect(cmdPrefOddRowColor, &QAbstractButton::clicked, this, &PreferencesPage::cmdPrefOddRowColorClick);
    // TBitBtnNew's RightClick signal gives each colour button a second command, for the text
    // colour.
    connect(cmdPrefOddRowColor, &TBitBtnNew::RightClick, this, &PreferencesPage::cmdPrefOddRowColorRightClick);
    connect(cmdPrefEvenRowColor, &QAbstractButton::clicked, this, &PreferencesPage::cmdPrefEvenRowColorClick);
    connect(cmdPrefEvenRowColor, &TBitBtnNew::RightClick, this, &PreferencesPage::cmdPrefEvenRowColorRightClick);
    connect(cmdPrefRowColorsReset, &QAbstractButton::clicked, this, &PreferencesPage::cmdPrefRowColorsResetClick);
    // Must come after all three buttons exist, since the handler enables or disables each of them.
    chkPrefEnableRowColorsClick(); // the colour buttons start disabled, as row colours start off
}

void PreferencesPage::buildGeneralGroup(QWidget *panel)
{
    auto *general = new QGroupBox("General", panel);
    general->setObjectName("grpPrefGeneral");
    general->setGeometry(0, 277, 516, 73);
    // Starts unticked; applyPreferencesRead changes it only when the preferences file holds a
    // value.
    chkPrefUserCustomColors = new QCheckBox("Enable user defined custom colors file for all color dialogs.", general);
    chkPrefUserCustomColors->setObjectName("chkPrefUserCustomColors");
    chkPrefUserCustomColors->setGeometry(10, 18, 496, 17);
    chkPrefUserCustomColors->setToolTip(
        "If checked this will use your own custom colors for the color dialogs when you add a custom color "
        "otherwise it will use the pre-defined custom colors.");
    // A click reaches applyUserCustomColours with reportFailure true, so a custom-colours file
    // that cannot be written is reported at once, unlike during loading.
    connect(chkPrefUserCustomColors, &QCheckBox::clicked, this, &PreferencesPage::chkPrefUserCustomColorsClick);
    auto *pathLabel = new QLabel("Default Open/Save Dialog Path:", general);
    pathLabel->setObjectName("lblPrefInitialOpenSaveDialogPath");
    pathLabel->setGeometry(10, 44, 160, 21);
    txtPrefInitialOpenSaveDialogPath = new QLineEdit(general);
    txtPrefInitialOpenSaveDialogPath->setObjectName("txtPrefInitialOpenSaveDialogPath");
    txtPrefInitialOpenSaveDialogPath->setGeometry(172, 44, 300, 21);
    // The path can change only through the folder dialog or a right-click reset; ClickFocus keeps
    // the Tab key from stopping in the box.
    txtPrefInitialOpenSaveDialogPath->setReadOnly(true);
    txtPrefInitialOpenSaveDialogPath->setFocusPolicy(Qt::ClickFocus);
    pathLabel->setBuddy(txtPrefInitialOpenSaveDialogPath);
    // Left click picks a folder; right click asks before clearing it.
    cmdPrefInitialOpenSaveDialogPath = addButton(general, "cmdPrefInitialOpenSaveDialogPath", "...", QRect(476, 44, 30, 21));
    connect(cmdPrefInitialOpenSaveDialogPath, &QAbstractButton::clicked, this,
            &PreferencesPage::cmdPrefInitialOpenSaveDialogPathClick);
    connect(cmdPrefInitialOpenSaveDialogPath, &TBitBtnNew::RightClick, this,
            &PreferencesPage::cmdPrefInitialOpenSaveDialogPathRightClick);
}

void PreferencesPage::buildStyleGroup(QWidget *panel)
{
    auto *style = new QGroupBox("Exported HTML Style", panel);
    style->setObjectName("grpPrefStyle");
    style->setGeometry(522, 277, 220, 73);
    // Read-only like the default path: set only by the style-file dialog or cleared by the
    // right-click reset.
    txtPrefStyleSelectionFilePath = new QLineEdit(style);
    txtPrefStyleSelectionFilePath->setObjectName("txtPrefStyleSelectionFilePath");
    txtPrefStyleSelectionFilePath->setGeometry(10, 30, 166, 21);
    txtPrefStyleSelectionFilePath->setReadOnly(true);
    txtPrefStyleSelectionFilePath->setFocusPolicy(Qt::ClickFocus);
    cmdPrefStyleSelectionFilePath = addButton(style, "cmdPrefStyleSelectionFilePath", "...", QRect(180, 30, 30, 21));
    connect(cmdPrefStyleSelectionFilePath, &QAbstractButton::clicked, this,
            &PreferencesPage::cmdPrefStyleSelectionFilePathClick);
    connect(cmdPrefStyleSelectionFilePath, &TBitBtnNew::RightClick, this,
            &PreferencesPage::cmdPrefStyleSelectionFilePathRightClick);
}

// ---------------------------------------------------------------- preference values

Preferences PreferencesPage::preferencesFromControls() const
{
    // Collects every preference from the state of its control; the text boxes' contents go out as
    // std::string.
    Preferences values;
    values.userCustomColors = chkPrefUserCustomColors->isChecked();
    values.gridLines = chkPrefEnableGridLines->isChecked();
    values.rowSelection = chkPrefEnableRowSelection->isChecked();
    values.rowColors = chkPrefEnableRowColors->isChecked();
    // Background colours come from the swatches and text colours from the sample panels, whose own
    // background only mirrors the swatch.
    values.oddRowColor = mbPrefOddRowColor->color();
    values.evenRowColor = mbPrefEvenRowColor->color();
    values.oddRowTextColor = pnlPrefOddRowColor->fontColor();
    values.evenRowTextColor = pnlPrefEvenRowColor->fontColor();
    values.defaultPath = txtPrefInitialOpenSaveDialogPath->text().toStdString();
    values.styleFileName = txtPrefStyleSelectionFilePath->text().toStdString();
    return values;
}

// Each field of the read preferences is optional: only fields that are present change a control,
// and every other control keeps its current value.
void PreferencesPage::applyPreferencesRead(const PreferencesRead &read)
{
    if (read.userCustomColors) {
        chkPrefUserCustomColors->setChecked(*read.userCustomColors);
        // Reading preferences says nothing; a file that cannot be made shows at the first colour dialog.
        applyUserCustomColours(false);
    }
    if (read.gridLines) {
        chkPrefEnableGridLines->setChecked(*read.gridLines);
        // setChecked emits no clicked signal, so the handler is called here; that way
        // gridLinesApplied reaches its listeners with the value read from the file.
        chkPrefEnableGridLinesClick();
    }
    if (read.rowSelection) {
        chkPrefEnableRowSelection->setChecked(*read.rowSelection);
        chkPrefEnableRowSelectionClick();
    }
    if (read.rowColors) {
        chkPrefEnableRowColors->setChecked(*read.rowColors);
        // Brings the three colour buttons' enabled state into line with the value read.
        chkPrefEnableRowColorsClick();
    }
    if (read.oddRowColor) {
        mbPrefOddRowColor->setColor(*read.oddRowColor);
        // The sample takes the colour read back from the swatch, so the two always show the same
        // value.
        pnlPrefOddRowColor->setColor(mbPrefOddRowColor->color());
    }
    if (read.evenRowColor) {
        mbPrefEvenRowColor->setColor(*read.evenRowColor);
        pnlPrefEvenRowColor->setColor(mbPrefEvenRowColor->color());
    }
    if (read.oddRowTextColor)
        pnlPrefOddRowColor->setFontColor(*read.oddRowTextColor);
    if (read.evenRowTextColor)
        pnlPrefEvenRowColor->setFontColor(*read.evenRowTextColor);
    // An empty path in the file leaves the box empty, which defaultDialogFolder treats as no
    // choice.
    if (read.defaultPath)
        txtPrefInitialOpenSaveDialogPath->setText(QString::fromStdString(*read.defaultPath));
    if (read.styleFileName)
        txtPrefStyleSelectionFilePath->setText(QString::fromStdString(*read.styleFileName));
}

void PreferencesPage::LoadPreferences()
{
    // The controls' current values go to loadPreferences along with the path, and whatever comes
    // back is applied field by field.
    applyPreferencesRead(loadPreferences(m_locations.prefPath, preferencesFromControls()));
}

void PreferencesPage::SavePreferences()
{
    // Preferences are written quietly: a folder that cannot be written keeps the previous file.
    savePreferences(m_locations.prefPath, preferencesFromControls());
}

// The chosen folder is used only when the box is non-empty and the folder still exists. For
// example, a folder deleted since it was chosen sends the dialogs back to m_dialogStartFolder.
QString PreferencesPage::defaultDialogFolder() const
{
    const QString chosen = txtPrefInitialOpenSaveDialogPath->text();
    if (!chosen.isEmpty() && folderExists(chosen.toStdString()))
        return chosen;
    return m_dialogStartFolder;
}

void PreferencesPage::chkPrefUserCustomColorsClick()
{
    applyUserCustomColours(true);
}

// Called with reportFailure true from a click and false from applyPreferencesRead, so only the
// user's own action shows the error message.
void PreferencesPage::applyUserCustomColours(bool reportFailure)
{
    // Ticking the box makes the file from the built-in set when it is missing; unticking leaves
    // the file as it is.
    const bool ok = syncCustomColours(chkPrefUserCustomColors->isChecked() ? SyncMode::Load : SyncMode::BuiltIn,
                                      m_locations.dataPath, m_customColours);
    if (!ok && reportFailure)
        reportCustomColoursNotSaved();
}

void PreferencesPage::reportCustomColoursNotSaved() const
{
    showMessage(m_dialogs, QString(kCustomColoursNotSavedText).arg(kCustomColoursFileName),
                kCustomColoursNotSavedCaption);
}

// Returns false when the dialog is cancelled, leaving the colour and the custom colours unchanged.
// Otherwise it passes the chosen colour to apply, then either saves the dialog's custom colours to
// the user's file or reloads the built-in set.
bool PreferencesPage::ChooseColour(int32_t initialColour, const std::function<void(int32_t)> &apply)
{
    const bool userColours = chkPrefUserCustomColors->isChecked();
    // Syncing before the dialog opens makes its custom slots show the file or the built-in set as
    // it is now. A failure is reported, but the dialog still opens.
    if (!syncCustomColours(userColours ? SyncMode::Load : SyncMode::BuiltIn, m_locations.dataPath, m_customColours))
        reportCustomColoursNotSaved();

    ColourDialogRequest request;
    // The dialog knows plain colours only: a system colour opens as what it looks like now.
    request.initialColour =
        isSystemColor(initialColour) ? plainFromQColor(resolveProgramColour(initialColour)) : initialColour;
    // The dialog's custom slots are filled from m_customColours, which the sync above has just
    // refreshed.
    request.customColours = customColourSlots(m_customColours);
    const std::optional<ColourDialogResult> chosen = m_dialogs.chooseColour(request);
    if (!chosen)
        return false; // neither the colour nor the custom colours change

    // The colour is applied before the custom colours are saved, so a save failure does not undo
    // the choice.
    apply(chosen->colour);
    if (userColours) {
        setCustomColourSlots(m_customColours, chosen->customColours);
        // Saves only in user mode; a failure to write the file is reported but changes nothing
        // else.
        if (!syncCustomColours(SyncMode::Save, m_locations.dataPath, m_customColours))
            reportCustomColoursNotSaved();
    } else {
        // Custom colours set in the dialog are forgotten without the user's own file.
        syncCustomColours(SyncMode::BuiltIn, m_locations.dataPath, m_customColours);
    }
    return true;
}

void PreferencesPage::chkPrefEnableGridLinesClick()
{
    const bool on = chkPrefEnableGridLines->isChecked();
    // Sends the current state whether it came from a click or from applyPreferencesRead; the
    // pick-list editor listens to the row-selection counterpart of this signal.
    emit gridLinesApplied(on);
}

void PreferencesPage::chkPrefEnableRowSelectionClick()
{
    const bool on = chkPrefEnableRowSelection->isChecked();
    emit rowSelectionApplied(on);
}

void PreferencesPage::chkPrefEnableRowColorsClick()
{
    const bool on = chkPrefEnableRowColors->isChecked();
    // The three colour buttons follow the check. For example, unticking disables odd, even and
    // reset together, while the chosen colours are kept.
    for (TBitBtnNew *button : {cmdPrefOddRowColor, cmdPrefEvenRowColor, cmdPrefRowColorsReset})
        button->setEnabled(on);
}

// ---------------------------------------------------------------- default folder and style file

void PreferencesPage::cmdPrefInitialOpenSaveDialogPathClick()
{
    // The dialog starts at defaultDialogFolder, so a missing or cleared choice opens it at
    // m_dialogStartFolder.
    FolderDialogRequest request;
    request.title = kFolderBrowserTitle;
    request.statusText = kFolderBrowserStatus;
    request.initialFolder = defaultDialogFolder();
    // A cancelled dialog returns no value and leaves the path unchanged.
    if (const std::optional<QString> chosen = m_dialogs.chooseFolder(request))
        txtPrefInitialOpenSaveDialogPath->setText(*chosen);
}

void PreferencesPage::cmdPrefInitialOpenSaveDialogPathRightClick()
{
    // No is the default button, so pressing Enter keeps the path; only Yes clears it.
    if (ask(m_dialogs, kDefaultPathResetText, kDefaultPathResetCaption, kButtonYes | kButtonNo, kButtonNo) ==
        kButtonYes)
        txtPrefInitialOpenSaveDialogPath->clear();
}

void PreferencesPage::cmdPrefStyleSelectionFilePathClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = kStyleDialogTitle;
    request.filter = kStyleDialogFilter;
    request.defaultExtension = kStyleDialogExtension;
    request.mustExist = true;
    // Style files are looked for where the program keeps them, whatever the default folder is;
    // without a styles folder the dialog starts where the other dialogs do rather than nowhere.
    const std::string styles = existingStyleFolder(m_places);
    request.initialFolder = !styles.empty() ? QString::fromStdString(styles) : m_dialogStartFolder;
    // The file is used where it lies: its full path is the preference.
    if (const std::optional<QString> chosen = m_dialogs.chooseFile(request))
        txtPrefStyleSelectionFilePath->setText(*chosen);
}

void PreferencesPage::cmdPrefStyleSelectionFilePathRightClick()
{
    // Only Yes clears the style file; No is the default button.
    if (ask(m_dialogs, kStyleResetText, kResetStyleCaption, kButtonYes | kButtonNo, kButtonNo) == kButtonYes)
        txtPrefStyleSelectionFilePath->clear();
}

// ---------------------------------------------------------------- the pick-list editor

void PreferencesPage::createComboDataEditor()
{
    // Reads m_locations.dataPath as it stands when this is called, and makes the editor a child of
    // the pick-list group built in the constructor.
    m_comboEditor = new ComboDataEditor(m_locations.dataPath, m_dialogs, grpPrefComboDataEditor);
    m_comboEditor->setObjectName("ComboDataEditor");
    // The editor lays itself out inside the group, below the group's caption.
    m_comboEditor->setGeometry(0, 0, grpPrefComboDataEditor->width(), grpPrefComboDataEditor->height());
    connect(m_comboEditor, &ComboDataEditor::comboListCommitted, this, &PreferencesPage::comboListCommitted);
    // The signal carries later changes only, so the next line gives the editor the current state
    // once.
    connect(this, &PreferencesPage::rowSelectionApplied, m_comboEditor, &ComboDataEditor::setRowSelection);
    m_comboEditor->setRowSelection(chkPrefEnableRowSelection->isChecked());
    // The filter is installed only when a child with this object name is found; without it Insert
    // and Delete do nothing special in the editor's list.
    if (QWidget *editorList = m_comboEditor->findChild<QWidget *>("lvwPrefComboDataEditor"))
        editorList->installEventFilter(this);
}

// Works on key release only, and lets every event go on to the base class, so the list still
// handles the keys itself as well.
bool PreferencesPage::eventFilter(QObject *watched, QEvent *event)
{
    // The editor's list shares the Insert and Delete keys of the row lists. While no list is
    // chosen the entry box is hidden and disabled, and takes no focus.
    if (event->type() == QEvent::KeyRelease && m_comboEditor) {
        // Events of type KeyRelease are QKeyEvents, so the cast matches the type checked just
        // above.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat releases are skipped, so holding Insert or Delete acts once, when the key is
        // finally let go.
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Insert)
            m_comboEditor->focusEntry();
        else if (!key->isAutoRepeat() && key->key() == Qt::Key_Delete)
            m_comboEditor->cmdPrefComboDataEditorDeleteClick();
    }
    return QWidget::eventFilter(watched, event);
}

QString PreferencesPage::chosenDefaultFolder() const
{
    // The raw text, unlike defaultDialogFolder, which also checks that the folder exists; an empty
    // string means no folder was chosen.
    return txtPrefInitialOpenSaveDialogPath->text();
}

QString PreferencesPage::chosenStyleFile() const
{
    return txtPrefStyleSelectionFilePath->text();
}

// ---------------------------------------------------------------- the look of the row lists

bool PreferencesPage::gridLinesOn() const
{
    return chkPrefEnableGridLines->isChecked();
}

// Returns no value when row colours are off, so callers keep their own colours. position counts
// from 0: position 0 gets odd colours and position 3, the fourth row, gets even colours.
std::optional<RowColours> PreferencesPage::rowColours(int position) const
{
    if (!chkPrefEnableRowColors->isChecked())
        return std::nullopt;
    // Rows are counted from 1 as the user sees them: the first row is an odd row.
    const bool evenRow = position % 2 == 1;
    const TmbColorPreview *swatch = evenRow ? mbPrefEvenRowColor : mbPrefOddRowColor;
    const SamplePanel *sample = evenRow ? pnlPrefEvenRowColor : pnlPrefOddRowColor;
    // Both colours pass through resolveProgramColour, so system colours reach the lists as the
    // colours they stand for now.
    return RowColours{resolveProgramColour(swatch->color()), resolveProgramColour(sample->fontColor())};
}

void PreferencesPage::cmdPrefOddRowColorClick()
{
    // The dialog opens at the swatch's colour; the chosen colour goes to both the swatch and the
    // sample, so they stay the same.
    ChooseColour(mbPrefOddRowColor->color(), [this](int32_t colour) {
        mbPrefOddRowColor->setColor(colour);
        pnlPrefOddRowColor->setColor(colour);
    });
}

void PreferencesPage::cmdPrefOddRowColorRightClick()
{
    // Only the text colour changes, and the dialog opens at the current one.
    ChooseColour(pnlPrefOddRowColor->fontColor(), [this](int32_t colour) { pnlPrefOddRowColor->setFontColor(colour); });
}

void PreferencesPage::cmdPrefEvenRowColorClick()
{
    ChooseColour(mbPrefEvenRowColor->color(), [this](int32_t colour) {
        mbPrefEvenRowColor->setColor(colour);
        pnlPrefEvenRowColor->setColor(colour);
    });
}

void PreferencesPage::cmdPrefEvenRowColorRightClick()
{
    ChooseColour(pnlPrefEvenRowColor->fontColor(), [this](int32_t colour) { pnlPrefEvenRowColor->setFontColor(colour); });
}

void PreferencesPage::cmdPrefRowColorsResetClick()
{
    // No is the default button; any answer other than Yes leaves every colour as it is.
    if (ask(m_dialogs, "Are you sure you want to reset the row colors to the default row colors?",
            "Reset to Default Row Colors: Yes or No.", kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // Whether rows are coloured at all stays as the user set it.
    mbPrefOddRowColor->setColor(kClWindow);
    // The swatches are set first and the samples then copy them, matching the order used in
    // applyPreferencesRead.
    mbPrefEvenRowColor->setColor(kDefaultEvenRowColor);
    pnlPrefOddRowColor->setColor(mbPrefOddRowColor->color());
    pnlPrefEvenRowColor->setColor(mbPrefEvenRowColor->color());
    // Both rows' text colour goes back to kClWindowText.
    pnlPrefOddRowColor->setFontColor(kClWindowText);
    pnlPrefEvenRowColor->setFontColor(kClWindowText);
}

// ---------------------------------------------------------------- the style of the extra notes

void PreferencesPage::cmdChooseNotesBackgroundClick()
{
    // The dialog starts from the notes' current background. The choice is only announced by the
    // signal; this page does not store it.
    ChooseColour(m_notes->backColor(), [this](int32_t colour) { emit notesBackgroundChosen(colour); });
}

void PreferencesPage::cmdChooseNotesBackgroundRightClick()
{
    if (ask(m_dialogs, kResetBackgroundText, kResetStyleCaption, kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // The entry boxes' background; no command ever changes theirs.
    emit notesBackgroundChosen(kClWindow);
}

// m_notesFont starts empty, so the first time the dialog opens it shows Tahoma at 8 points, style
// 0, in the resolved window-text colour.
void PreferencesPage::cmdChooseNotesFontClick()
{
    // The dialog remembers the font last confirmed in it during this run, not the record's.
    const FontChoice initial = m_notesFont.value_or(FontChoice{kInitialNotesFontName, kInitialNotesFontSize, 0,
                                                               plainFromQColor(resolveProgramColour(kClWindowText))});
    // A cancelled dialog keeps both m_notesFont and the notes' style unchanged.
    const std::optional<FontChoice> chosen = m_dialogs.chooseFont(initial);
    if (!chosen)
        return;
    m_notesFont = chosen;

    // Starts from the notes' current style, so only the four font fields change and every other
    // field keeps its value.
    NotesStyle style = m_notes->notesStyle();
    style.FontName = chosen->family.toStdString();
    style.FontColor = chosen->colour;
    style.FontSize = chosen->pointSize;
    style.FontStyle = chosen->style;
    emit notesStyleChosen(style);
}

void PreferencesPage::cmdChooseNotesFontRightClick()
{
    if (ask(m_dialogs, kResetFontText, kResetStyleCaption, kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // The window's own font; the font dialog keeps what was last confirmed in it.
    NotesStyle style = m_notes->notesStyle();
    // window() is the page's top-level window, so the notes take that window's family and point
    // size, with style 0 and window-text colour.
    const QFont windowFont = window()->font();
    style.FontName = windowFont.family().toStdString();
    style.FontColor = kClWindowText;
    style.FontSize = windowFont.pointSize();
    style.FontStyle = 0;
    emit notesStyleChosen(style);
}

} // namespace velmaro
