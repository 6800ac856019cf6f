/*
 * A plain-text box that keeps its stored notes within kMaxNotesLength characters, with each line
 * break counted as two because notesText writes it as CR LF. Typing, pasting and input-method
 * commits each measure the selection they would replace, then refuse or cut whatever would pass
 * the limit. The font colour and background are kept as program colour values and resolved into
 * the palette by applyColours, and each style setter emits notesStyleChanged.
 */
#include "window/NotesEdit.h"

#include "controls/ProgramColours.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMimeData>
#include <QTextCursor>

namespace velmaro {

namespace {
constexpr int kMaxStoredLength = int(kMaxNotesLength);
}

NotesEdit::NotesEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    applyColours();
}

int NotesEdit::storedLength(const QString &plainText)
{
    // A line break is one '\n' in the box but two characters stored, so each adds one more:
    // "ab\ncd" counts 6.
    return int(plainText.size() + plainText.count(QLatin1Char('\n')));
}

QString NotesEdit::notesText() const
{
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void NotesEdit::setNotesText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF pairs are folded first so they do not become two breaks; a lone CR left over is then a
    // break too.
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}

int NotesEdit::notesLength() const
{
    return storedLength(toPlainText());
}

int NotesEdit::roomFor(int replacedStoredLength) const
{
    // The limit minus what stays after the replaced text goes; this is negative when a loaded note
    // is already over the limit, so then nothing fits.
    return kMaxStoredLength - (notesLength() - replacedStoredLength);
}

void NotesEdit::keyPressEvent(QKeyEvent *event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    // Only printable text typed without Ctrl or Alt counts as inserting; shortcuts and navigation
    // keys pass on unchecked.
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint() &&
                                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (inserts && !isReadOnly()) {
        // selectedText marks line breaks as U+2029, so they are turned back into '\n' to be
        // counted as two each.
        const int replaced = storedLength(textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
        if (storedLength(typed) > roomFor(replaced)) {
            event->accept(); // refused: the notes are full
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int replaced = storedLength(textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
    int room = roomFor(replaced);
    // A pasted text is cut where it would pass the limit.
    int keep = 0;
    // A character is kept while its cost fits. With room 3, "ab\nc" keeps "ab": the break costs 2
    // when only 1 is left.
    for (; keep < text.size() && room > 0; ++keep) {
        const int cost = text.at(keep) == QLatin1Char('\n') ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
    }
    textCursor().insertText(text.left(keep));
}

void NotesEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty()) {
        const int replaced = storedLength(textCursor().selectedText());
        if (storedLength(commit) > roomFor(replaced)) {
            // An over-long commit is dropped whole, not cut, and the event still goes on to the
            // base class.
            event->setCommitString(QString());
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void NotesEdit::setFontColor(int32_t colour)
{
    m_fontColor = colour;
    applyColours();
    emit notesStyleChanged();
}

void NotesEdit::setBackColor(int32_t colour)
{
    m_backColor = colour;
    applyColours();
    emit notesStyleChanged();
}

void NotesEdit::applyColours()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, resolveProgramColour(m_fontColor));
    colours.setColor(QPalette::Base, resolveProgramColour(m_backColor));
    setPalette(colours);
}

NotesStyle NotesEdit::notesStyle() const
{
    NotesStyle style;
    const QFont current = font();
    style.FontName = current.family().toStdString();
    // A font sized in pixels reports a point size of -1, so 8 is stored instead.
    style.FontSize = current.pointSize() > 0 ? current.pointSize() : 8;
    style.FontStyle = (current.bold() ? kFontBold : 0) | (current.italic() ? kFontItalic : 0) |
                      (current.underline() ? kFontUnderline : 0) | (current.strikeOut() ? kFontStrikeOut : 0);
    style.FontColor = m_fontColor;
    style.BackColor = m_backColor;
    return style;
}

void NotesEdit::setNotesStyle(const NotesStyle &style)
{
    QFont chosen(QString::fromStdString(style.FontName));
    // Sizes come from the file unchecked; a size of 0 or less keeps the box's present size, and
    // the record then holds that size too (notesStyle reads the box), so a save writes what shows.
    chosen.setPointSize(style.FontSize > 0 ? style.FontSize : std::max(font().pointSize(), 1));
    chosen.setBold(style.FontStyle & kFontBold);
    chosen.setItalic(style.FontStyle & kFontItalic);
    chosen.setUnderline(style.FontStyle & kFontUnderline);
    chosen.setStrikeOut(style.FontStyle & kFontStrikeOut);
    setFont(chosen);
    m_fontColor = style.FontColor;
    m_backColor = style.BackColor;
    applyColours();
    emit notesStyleChanged();
}

} // namespace velmaro
