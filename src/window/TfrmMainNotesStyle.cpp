// The style of the extra notes: their font and background, chosen in a dialog or reset to the
// window's own. The style belongs to the record on screen and is saved with it, but changing it
// alone is no unsaved change.
#include "window/TfrmMain.h"

#include "controls/ProgramColours.h"
#include "window/NotesEdit.h"

namespace velmaro {

namespace {

constexpr const char *kResetStyleCaption = "Reset to Default Style: Yes or No.";
constexpr const char *kResetBackgroundText =
    "Are you sure you want to reset the extra notes background style to the default?";
constexpr const char *kResetFontText = "Are you sure you want to reset the extra notes text styles to the default?";
// What the font dialog shows until a font has been confirmed in it.
constexpr const char *kInitialNotesFontName = "Tahoma";
constexpr int kInitialNotesFontSize = 8;

} // namespace

void TfrmMain::cmdChooseNotesBackgroundClick()
{
    ChooseColour(txtExtraNotes->backColor(), [this](int32_t colour) { txtExtraNotes->setBackColor(colour); });
}

void TfrmMain::cmdChooseNotesBackgroundRightClick()
{
    if (ask(m_dialogs, kResetBackgroundText, kResetStyleCaption, kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // The entry boxes' background; no command ever changes theirs.
    txtExtraNotes->setBackColor(kClWindow);
}

void TfrmMain::cmdChooseNotesFontClick()
{
    // The dialog remembers the font last confirmed in it during this run, not the record's.
    const FontChoice initial = m_notesFont.value_or(FontChoice{kInitialNotesFontName, kInitialNotesFontSize, 0,
                                                               plainFromQColor(resolveProgramColour(kClWindowText))});
    const std::optional<FontChoice> chosen = m_dialogs.chooseFont(initial);
    if (!chosen)
        return;
    m_notesFont = chosen;

    NotesStyle style = txtExtraNotes->notesStyle();
    style.FontName = chosen->family.toStdString();
    style.FontColor = chosen->colour;
    style.FontSize = chosen->pointSize;
    style.FontStyle = chosen->style;
    ++m_quietChanges;
    txtExtraNotes->setNotesStyle(style);
    --m_quietChanges;
}

void TfrmMain::cmdChooseNotesFontRightClick()
{
    if (ask(m_dialogs, kResetFontText, kResetStyleCaption, kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // The window's own font; the font dialog keeps what was last confirmed in it.
    NotesStyle style = txtExtraNotes->notesStyle();
    style.FontName = font().family().toStdString();
    style.FontColor = kClWindowText;
    style.FontSize = font().pointSize();
    style.FontStyle = 0;
    ++m_quietChanges;
    txtExtraNotes->setNotesStyle(style);
    --m_quietChanges;
}

} // namespace velmaro
