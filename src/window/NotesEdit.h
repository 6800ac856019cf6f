// The extra notes box: at most 2000 characters with every line break counted as the two characters
// CR LF it is stored as, and a font colour and background kept as the program's colour values so
// that a system colour stays a system colour through a save.
#pragma once

#include "record/DogRecord.h"

#include <QPlainTextEdit>

namespace velmaro {

class NotesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NotesEdit(QWidget *parent = nullptr);

    // Notes as stored: line breaks are CR LF.
    QString notesText() const;
    void setNotesText(const QString &text);
    // Characters as stored, each line break counting two.
    int notesLength() const;
    static int storedLength(const QString &plainText);

    int32_t fontColor() const { return m_fontColor; }
    void setFontColor(int32_t colour);
    int32_t backColor() const { return m_backColor; }
    void setBackColor(int32_t colour);

    // The font, its colour and the background as a record keeps them.
    NotesStyle notesStyle() const;
    void setNotesStyle(const NotesStyle &style);

signals:
    // The font, its colour or the background was set.
    void notesStyleChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int roomFor(int replacedStoredLength) const;
    void applyColours();

    int32_t m_fontColor = kClWindowText;
    int32_t m_backColor = kClWindow;
};

} // namespace velmaro
