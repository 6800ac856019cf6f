// The record document and its commands: one command per change, each able to put the record back.
#include "window/RecordDocument.h"

#include "record/RecordFields.h"
#include "window/RowsModel.h"

#include <QUndoCommand>
#include <algorithm>
#include <type_traits>

namespace velmaro {

namespace {
// Command ids for merging; rows and the notes' look never merge.
constexpr int kTextValueId = 1000;
constexpr int kNotesId = 2000;

// Rows removed in more separate runs than this are taken out in one pass and the lists shown
// afresh, rather than one run at a time with a shift of the rows after it for each.
constexpr std::size_t kMostRunsOneByOne = 16;

// The runs of consecutive positions, as [first, last] pairs, in ascending order.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const std::vector<std::size_t> &positions)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t position : positions) {
        if (!runs.empty() && runs.back().second + 1 == position)
            runs.back().second = position;
        else
            runs.emplace_back(position, position);
    }
    return runs;
}
} // namespace

// A change of the record. Changes that only alter the notes' look do not mark the record.
class RecordCommand : public QUndoCommand {
public:
    RecordCommand(RecordDocument &document, bool marks) : m_document(document), m_marks(marks) {}
    bool marks() const { return m_marks; }

protected:
    RecordDocument &m_document;

private:
    bool m_marks;
};

// Typing in one text of the record: a text value, or the notes. Changes of the same text in one
// typing session merge into one step. A step may also change several values at once (a parent
// picked fills its name and its registration), and may take more values while it is the last.
class TypingCommand : public RecordCommand {
public:
    static constexpr int kNotes = -1; // the field that stands for the notes
    struct Change {
        int field;
        std::string before, after;
    };

    TypingCommand(RecordDocument &document, std::vector<Change> changes, int session)
        : RecordCommand(document, true), m_changes(std::move(changes)), m_session(session)
    {
    }
    int id() const override
    {
        const int field = m_changes.front().field;
        return field == kNotes ? kNotesId : kTextValueId + field;
    }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TypingCommand *>(other);
        if (next->m_session != m_session || m_changes.size() != 1 || next->m_changes.size() != 1)
            return false;
        m_changes.front().after = next->m_changes.front().after;
        // A text changed and changed back (typed and rubbed out, or put in the box for a moment
        // while a list closed) is no step at all.
        setObsolete(m_changes.front().after == m_changes.front().before);
        return true;
    }
    void redo() override
    {
        for (const Change &change : m_changes)
            apply(change.field, change.after);
    }
    void undo() override
    {
        for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change)
            apply(change->field, change->before);
    }

    int session() const { return m_session; }
    // Whether every value this step changes is one of fields.
    bool changesOnly(const std::vector<int> &fields) const
    {
        return std::all_of(m_changes.begin(), m_changes.end(), [&fields](const Change &mine) {
            return std::find(fields.begin(), fields.end(), mine.field) != fields.end();
        });
    }
    // Takes the changes into this step and makes them: a value it changes already gets its new
    // value, the others join it.
    void join(const std::vector<Change> &changes)
    {
        for (const Change &change : changes) {
            const auto mine = std::find_if(m_changes.begin(), m_changes.end(),
                                           [&change](const Change &c) { return c.field == change.field; });
            if (mine != m_changes.end())
                mine->after = change.after;
            else
                m_changes.push_back(change);
            apply(change.field, change.after);
        }
    }

private:
    void apply(int field, const std::string &value)
    {
        if (field == kNotes) {
            m_document.m_record.Notes = value;
            emit m_document.notesChanged();
            return;
        }
        m_document.m_record.*kRecordTextFields[std::size_t(field)].member = value;
        emit m_document.textValueChanged(field);
    }
    std::vector<Change> m_changes;
    int m_session;
};

class NotesStyleCommand : public RecordCommand {
public:
    NotesStyleCommand(RecordDocument &document, NotesStyle before, NotesStyle after)
        : RecordCommand(document, false), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    void apply(const NotesStyle &style)
    {
        m_document.m_record.Style = style;
        emit m_document.notesStyleChanged();
    }
    NotesStyle m_before, m_after;
};

template <typename Row>
class AddRowCommand : public RecordCommand {
public:
    AddRowCommand(RecordDocument &document, Row row) : RecordCommand(document, true), m_row(std::move(row)) {}
    void redo() override
    {
        std::vector<Row> &rows = m_document.rowsOf<Row>();
        RowsModel &model = m_document.modelOf<Row>();
        model.beginInsert(int(rows.size()), int(rows.size()));
        rows.push_back(m_row);
        model.endInsert();
        m_document.emitRowsChanged<Row>();
    }
    void undo() override
    {
        std::vector<Row> &rows = m_document.rowsOf<Row>();
        RowsModel &model = m_document.modelOf<Row>();
        model.beginRemove(int(rows.size()) - 1, int(rows.size()) - 1);
        rows.pop_back();
        model.endRemove();
        m_document.emitRowsChanged<Row>();
    }

private:
    Row m_row;
};

template <typename Row>
class ReplaceRowCommand : public RecordCommand {
public:
    ReplaceRowCommand(RecordDocument &document, int position, Row before, Row after)
        : RecordCommand(document, true), m_position(std::size_t(position)), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    void apply(const Row &row)
    {
        m_document.rowsOf<Row>()[m_position] = row;
        m_document.modelOf<Row>().rowChanged(int(m_position));
        m_document.emitRowsChanged<Row>();
    }
    std::size_t m_position;
    Row m_before, m_after;
};

template <typename Row>
class RemoveRowsCommand : public RecordCommand {
public:
    RemoveRowsCommand(RecordDocument &document, std::vector<std::size_t> positions)
        : RecordCommand(document, true), m_positions(std::move(positions))
    {
    }
    // A few runs of rows go one run at a time, so the lists keep their selection and scroll; many
    // go in one pass over the rows either way, however many there are.
    void redo() override
    {
        std::vector<Row> &rows = m_document.rowsOf<Row>();
        RowsModel &model = m_document.modelOf<Row>();
        const auto runs = runsOf(m_positions);
        m_removed.clear();
        m_removed.reserve(m_positions.size());
        if (runs.size() <= kMostRunsOneByOne) {
            for (const auto &[first, last] : runs)
                m_removed.insert(m_removed.end(), rows.begin() + std::ptrdiff_t(first),
                                 rows.begin() + std::ptrdiff_t(last) + 1);
            for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                model.beginRemove(int(run->first), int(run->second));
                rows.erase(rows.begin() + std::ptrdiff_t(run->first), rows.begin() + std::ptrdiff_t(run->second) + 1);
                model.endRemove();
            }
            m_document.emitRowsChanged<Row>();
            return;
        }
        model.beginReplaceAll();
        std::vector<Row> kept;
        kept.reserve(rows.size() - m_positions.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (next < m_positions.size() && m_positions[next] == i) {
                m_removed.push_back(std::move(rows[i]));
                ++next;
            } else {
                kept.push_back(std::move(rows[i]));
            }
        }
        rows = std::move(kept);
        model.endReplaceAll();
        m_document.emitRowsChanged<Row>();
    }
    void undo() override
    {
        std::vector<Row> &rows = m_document.rowsOf<Row>();
        RowsModel &model = m_document.modelOf<Row>();
        const auto runs = runsOf(m_positions);
        if (runs.size() <= kMostRunsOneByOne) {
            // Ascending, each run goes back where it was: the rows before it are all in place.
            std::size_t taken = 0;
            for (const auto &[first, last] : runs) {
                const std::size_t count = last - first + 1;
                model.beginInsert(int(first), int(last));
                rows.insert(rows.begin() + std::ptrdiff_t(first), m_removed.begin() + std::ptrdiff_t(taken),
                            m_removed.begin() + std::ptrdiff_t(taken + count));
                model.endInsert();
                taken += count;
            }
            m_document.emitRowsChanged<Row>();
            return;
        }
        model.beginReplaceAll();
        std::vector<Row> whole;
        whole.reserve(rows.size() + m_removed.size());
        std::size_t kept = 0, removed = 0;
        while (kept < rows.size() || removed < m_removed.size()) {
            if (removed < m_removed.size() && m_positions[removed] == whole.size())
                whole.push_back(m_removed[removed++]);
            else
                whole.push_back(rows[kept++]);
        }
        rows = std::move(whole);
        model.endReplaceAll();
        m_document.emitRowsChanged<Row>();
    }

private:
    std::vector<std::size_t> m_positions; // ascending
    std::vector<Row> m_removed;
};

RecordDocument::RecordDocument(QObject *parent) : QObject(parent)
{
    m_breedingModel = RowsModel::over(m_record.Breeding, this);
    m_medicalModel = RowsModel::over(m_record.Medical, this);
    connect(&m_history, &QUndoStack::indexChanged, this, &RecordDocument::updateModified);
    connect(&m_history, &QUndoStack::cleanChanged, this, &RecordDocument::updateModified);
}

RecordDocument::~RecordDocument()
{
    // The commands go before the record they point at.
    m_history.disconnect(this);
    m_history.clear();
}

template <>
std::vector<BreedingRow> &RecordDocument::rowsOf<BreedingRow>()
{
    return m_record.Breeding;
}
template <>
std::vector<MedicalRow> &RecordDocument::rowsOf<MedicalRow>()
{
    return m_record.Medical;
}

template <>
RowsModel &RecordDocument::modelOf<BreedingRow>()
{
    return *m_breedingModel;
}
template <>
RowsModel &RecordDocument::modelOf<MedicalRow>()
{
    return *m_medicalModel;
}

template <typename Row>
void RecordDocument::emitRowsChanged()
{
    emit rowsChanged(std::is_same_v<Row, BreedingRow> ? kBreedingRows : kMedicalRows);
}

void RecordDocument::updateModified()
{
    // Modified when a step that marks the record lies between the saved state and now, in either
    // direction; a saved state that can no longer be reached leaves the record modified.
    bool modified = true;
    const int clean = m_history.cleanIndex();
    if (clean >= 0) {
        const int from = std::min(clean, m_history.index());
        const int to = std::max(clean, m_history.index());
        modified = false;
        for (int i = from; i < to && !modified; ++i)
            modified = static_cast<const RecordCommand *>(m_history.command(i))->marks();
    }
    if (modified != m_modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

void RecordDocument::replaceRecord(const DogRecord &record)
{
    // A list whose rows stay the same keeps its selection and scroll.
    const bool breeding = !(record.Breeding == m_record.Breeding);
    const bool medical = !(record.Medical == m_record.Medical);
    if (breeding)
        m_breedingModel->beginReplaceAll();
    if (medical)
        m_medicalModel->beginReplaceAll();
    m_record = record;
    if (medical)
        m_medicalModel->endReplaceAll();
    if (breeding)
        m_breedingModel->endReplaceAll();
}

void RecordDocument::reset(const DogRecord &record, const QString &fileName)
{
    m_history.clear();
    replaceRecord(record);
    m_saved = record;
    m_fileName = fileName;
    ++m_typingSession;
    m_history.setClean();
    updateModified();
}

void RecordDocument::markSaved(const QString &path)
{
    m_saved = m_record;
    m_fileName = path;
    ++m_typingSession;
    m_history.setClean();
    updateModified();
}

void RecordDocument::restore(const DogRecord &record, const QString &fileName)
{
    m_history.clear();
    replaceRecord(record);
    m_fileName = fileName;
    ++m_typingSession;
    m_history.resetClean();
    updateModified();
}

void RecordDocument::setTextValue(int field, const std::string &value)
{
    const std::string &before = m_record.*kRecordTextFields[std::size_t(field)].member;
    if (before == value)
        return;
    m_history.push(new TypingCommand(*this, {{field, before, value}}, m_typingSession));
}

void RecordDocument::setTextValues(const std::vector<std::pair<int, std::string>> &values)
{
    std::vector<TypingCommand::Change> changes;
    std::vector<int> fields;
    for (const auto &[field, value] : values) {
        fields.push_back(field);
        const std::string &before = m_record.*kRecordTextFields[std::size_t(field)].member;
        if (before != value)
            changes.push_back({field, before, value});
    }
    if (!changes.empty()) {
        // The last step joins these when it is typing in some of the same values just now (the
        // name typed before the dog was picked), is not the saved state and has nothing to redo
        // after it.
        const int last = m_history.index() - 1;
        auto *typing = last >= 0 && m_history.index() == m_history.count() && m_history.cleanIndex() != m_history.index()
                           ? dynamic_cast<TypingCommand *>(const_cast<QUndoCommand *>(m_history.command(last)))
                           : nullptr;
        if (typing && typing->session() == m_typingSession && typing->changesOnly(fields)) {
            typing->join(changes);
            updateModified();
        } else {
            m_history.push(new TypingCommand(*this, std::move(changes), m_typingSession));
        }
    }
    ++m_typingSession;
}

void RecordDocument::setNotes(const std::string &notes)
{
    m_history.push(new TypingCommand(*this, {{TypingCommand::kNotes, m_record.Notes, notes}}, m_typingSession));
}

void RecordDocument::setNotesStyle(const NotesStyle &style)
{
    ++m_typingSession;
    m_history.push(new NotesStyleCommand(*this, m_record.Style, style));
}

template <typename Row>
void RecordDocument::addRow(const Row &row)
{
    ++m_typingSession;
    m_history.push(new AddRowCommand<Row>(*this, row));
}

template <typename Row>
void RecordDocument::replaceRow(int position, const Row &row)
{
    if (position < 0 || std::size_t(position) >= rowsOf<Row>().size())
        return;
    ++m_typingSession;
    m_history.push(new ReplaceRowCommand<Row>(*this, position, rowsOf<Row>()[std::size_t(position)], row));
}

template <typename Row>
void RecordDocument::removeRows(const std::vector<int> &positions)
{
    std::vector<std::size_t> sorted;
    const std::size_t count = rowsOf<Row>().size();
    for (int position : positions)
        if (position >= 0 && std::size_t(position) < count)
            sorted.push_back(std::size_t(position));
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.empty())
        return;
    ++m_typingSession;
    m_history.push(new RemoveRowsCommand<Row>(*this, std::move(sorted)));
}

template void RecordDocument::addRow<BreedingRow>(const BreedingRow &);
template void RecordDocument::addRow<MedicalRow>(const MedicalRow &);
template void RecordDocument::replaceRow<BreedingRow>(int, const BreedingRow &);
template void RecordDocument::replaceRow<MedicalRow>(int, const MedicalRow &);
template void RecordDocument::removeRows<BreedingRow>(const std::vector<int> &);
template void RecordDocument::removeRows<MedicalRow>(const std::vector<int> &);

void RecordDocument::undo()
{
    ++m_typingSession;
    m_history.undo();
}

void RecordDocument::redo()
{
    ++m_typingSession;
    m_history.redo();
}

} // namespace velmaro
