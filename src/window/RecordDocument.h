// The record shown in the main window as a document of its own: the record, the copy last loaded
// or saved, the file name, and the undo history. Every change of the record is one command on the
// undo stack, and the window's controls follow the signals below; "modified" follows from the
// history, so undoing back to the saved state leaves the record unmodified again.
#pragma once

#include "record/DogRecord.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <string>
#include <utility>
#include <vector>

namespace velmaro {

class RowsModel;

class RecordDocument : public QObject {
    Q_OBJECT
public:
    // The two lists of rows, as the signals name them.
    enum RowList { kBreedingRows = 0, kMedicalRows = 1 };

    explicit RecordDocument(QObject *parent = nullptr);
    ~RecordDocument() override;

    const DogRecord &record() const { return m_record; }
    // The record as it was last loaded, started or saved.
    const DogRecord &savedRecord() const { return m_saved; }
    // The record's file, or "New Dog Record " and its number for a record never saved.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    bool isModified() const { return m_modified; }
    QUndoStack *undoStack() { return &m_history; }
    // The breeding or the medical rows as a table model, told of every change of them.
    RowsModel *rowsModel(int list) const { return list == kMedicalRows ? m_medicalModel : m_breedingModel; }
    const QUndoStack *undoStack() const { return &m_history; }

    // A record newly started or loaded: no history, nothing modified.
    void reset(const DogRecord &record, const QString &fileName);
    // The record is now in the file at path.
    void markSaved(const QString &path);
    // A record brought back with changes that are in no file yet: no history, and modified until it
    // is saved.
    void restore(const DogRecord &record, const QString &fileName);

    // Each of these is one step of the history. Consecutive changes of the same text value or of
    // the notes merge into one step while the user keeps typing there.
    void setTextValue(int field, const std::string &value);
    void setNotes(const std::string &notes);
    // Several text values as one step, which the last step takes in when it is typing in some of
    // them (a parent picked after part of its name was typed); the next change starts a step of
    // its own.
    void setTextValues(const std::vector<std::pair<int, std::string>> &values);
    // The notes' look is kept with the record but does not by itself make the record modified.
    void setNotesStyle(const NotesStyle &style);
    template <typename Row>
    void addRow(const Row &row);
    template <typename Row>
    void replaceRow(int position, const Row &row);
    // Positions in list order.
    template <typename Row>
    void removeRows(const std::vector<int> &positions);

    void undo();
    void redo();
    // The next change starts a step of its own, even in the box typed in last.
    void endTyping() { ++m_typingSession; }

signals:
    // What changed, by an edit, an undo or a redo (rowsChanged after the rows' model has told its
    // lists which rows changed).
    void textValueChanged(int field);
    void notesChanged();
    void notesStyleChanged();
    void rowsChanged(int list);
    void modifiedChanged(bool modified);

private:
    friend class RecordCommand;
    template <typename Row>
    friend class AddRowCommand;
    template <typename Row>
    friend class ReplaceRowCommand;
    template <typename Row>
    friend class RemoveRowsCommand;
    friend class TypingCommand;
    friend class NotesStyleCommand;

    template <typename Row>
    std::vector<Row> &rowsOf();
    template <typename Row>
    RowsModel &modelOf();
    template <typename Row>
    void emitRowsChanged();
    void updateModified();
    // Puts a whole record in, the lists of rows told once each.
    void replaceRecord(const DogRecord &record);

    DogRecord m_record;
    DogRecord m_saved;
    QString m_fileName;
    QUndoStack m_history;
    RowsModel *m_breedingModel = nullptr;
    RowsModel *m_medicalModel = nullptr;
    int m_typingSession = 0;
    bool m_modified = false;
};

} // namespace velmaro
