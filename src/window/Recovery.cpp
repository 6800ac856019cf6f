// Recovery files: one per running copy, "velmaro-<pid>-<start>.recovery" in the data folder, with
// a lock file of the same name plus ".lock" that the copy holds (flock) from its start to its end.
// The system drops the lock when the process dies however it dies, so a recovery file whose lock
// can be taken belongs to a run that is over.
#include "window/Recovery.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmaro {

namespace {

// Version 1 held the name and the record; version 2 also the time of the last change and the
// row pages' entry boxes. Both are read.
constexpr const char *kHeader = "Velmaro recovery 2\n";
constexpr const char *kFirstHeader = "Velmaro recovery 1\n";
constexpr const char *kChangedKey = "changed";
constexpr const char *kEntryKey = "entry";
constexpr const char *kExtension = ".recovery";
constexpr const char *kLockExtension = ".lock";
// A write of the recovery file waits this long at most for another save in the data folder.
constexpr int kFolderWaitMilliseconds = 300;

std::string lockPathFor(const std::string &path)
{
    return path + kLockExtension;
}

// Opens and locks path's lock file without waiting; -1 when another process holds it or it
// cannot be made.
int tryLock(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlock(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

// ---------------------------------------------------------------- the file's text

namespace {

std::string percentEncoded(const QString &text)
{
    return text.toUtf8().toPercentEncoding().toStdString();
}

QString percentDecoded(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1()));
}

// The next line of text from at, without its end; false when no whole line is left.
bool takeLine(const std::string &text, std::size_t &at, std::string &line)
{
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos)
        return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

// "changed 2026-12-14T10:15:42.123Z", or "changed -" when the time is not known.
bool readChangedLine(const std::string &line, QDateTime &changed)
{
    const QStringList parts = QString::fromStdString(line).split(' ');
    if (parts.size() != 2 || parts[0] != kChangedKey)
        return false;
    if (parts[1] == "-")
        return true;
    changed = QDateTime::fromString(parts[1], Qt::ISODateWithMs);
    return changed.isValid();
}

// "entry ROW BOX1 BOX2 BOX3 BOX4 BOX5", the boxes percent-encoded, or "entry ROW" with none kept.
bool readEntryLine(const std::string &line, RowEntryState &entry)
{
    const QStringList parts = QString::fromStdString(line).split(' ');
    if ((parts.size() != 2 && parts.size() != 2 + kRowCellCount) || parts[0] != kEntryKey)
        return false;
    bool number = false;
    entry.editedRow = parts[1].toInt(&number);
    if (!number || entry.editedRow < -1)
        return false;
    entry.boxes.clear();
    for (int box = 2; box < parts.size(); ++box)
        entry.boxes.append(percentDecoded(parts[box]));
    return true;
}

} // namespace

std::string recoveryFileText(const RecoveryState &state)
{
    // The name is carried as the bytes of the path, so a name that is not UTF-8 comes back whole.
    const QByteArray name = QByteArray::fromStdString(nativePath(state.documentName)).toPercentEncoding();
    std::string text = kHeader + name.toStdString() + "\n";
    text += std::string(kChangedKey) + " " +
            (state.changed.isValid() ? state.changed.toUTC().toString(Qt::ISODateWithMs).toStdString() : "-") + "\n";
    for (const RowEntryState &entry : state.rowEntries) {
        text += std::string(kEntryKey) + " " + std::to_string(entry.editedRow);
        if (entry.boxes.size() == kRowCellCount)
            for (const QString &box : entry.boxes)
                text += " " + percentEncoded(box);
        text += "\n";
    }
    return text + recordToXml(state.record);
}

std::optional<RecoveryState> readRecoveryText(const std::string &text)
{
    const std::string header = kHeader;
    const std::string firstHeader = kFirstHeader;
    const bool first = text.compare(0, firstHeader.size(), firstHeader) == 0;
    if (!first && text.compare(0, header.size(), header) != 0)
        return std::nullopt;
    std::size_t at = header.size();
    std::string line;
    if (!takeLine(text, at, line))
        return std::nullopt;
    RecoveryState state;
    state.documentName = pathFromNative(QByteArray::fromPercentEncoding(QByteArray::fromStdString(line)).toStdString());
    if (!first) {
        if (!takeLine(text, at, line) || !readChangedLine(line, state.changed))
            return std::nullopt;
        for (RowEntryState &entry : state.rowEntries)
            if (!takeLine(text, at, line) || !readEntryLine(line, entry))
                return std::nullopt;
    }
    const RecordLoad load = readRecordText(text.substr(at));
    if (load.outcome != LoadOutcome::Loaded || state.documentName.isEmpty())
        return std::nullopt;
    state.record = load.record;
    return state;
}

// ---------------------------------------------------------------- this run's file

Recovery::Recovery(std::string folder, std::function<RecoveryState()> current, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_current(std::move(current))
{
    m_path = m_folder + "velmaro-" + std::to_string(::getpid()) + "-" +
             std::to_string(QDateTime::currentMSecsSinceEpoch()) + kExtension;
    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrRecovery");
    m_timer->setSingleShot(true);
    m_timer->setInterval(kWriteDelayMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A write that failed (a full disk, a busy folder) is tried again a little later.
        if (!writeNow())
            m_timer->start();
    });
    lockOwnFile();
}

Recovery::~Recovery()
{
    unlock(m_lock);
}

bool Recovery::lockOwnFile()
{
    if (m_lock < 0)
        m_lock = tryLock(lockPathFor(m_path));
    return m_lock >= 0;
}

bool Recovery::pending() const
{
    return m_timer->isActive();
}

void Recovery::recordChanged()
{
    if (m_frozen)
        return;
    m_changed = QDateTime::currentDateTimeUtc();
    if (!m_timer->isActive())
        m_timer->start();
}

void Recovery::recordSettled()
{
    if (m_frozen)
        return;
    m_timer->stop();
    removeOwnFile();
}

bool Recovery::writeNow()
{
    if (m_frozen)
        return true;
    m_timer->stop();
    // Without its lock the file could be taken for a dead run's by another copy.
    if (!lockOwnFile())
        return false;
    AtomicWriteOptions options;
    options.lockWaitMilliseconds = kFolderWaitMilliseconds;
    // What the user typed is theirs alone, whoever else can read the data folder; and the file is
    // the program's own, so a link found at its name is replaced, never written through.
    options.privateFile = true;
    options.replaceLinks = true;
    RecoveryState state = m_current();
    if (m_changed.isValid())
        state.changed = m_changed;
    const SaveResult result = replaceFileAtomically(m_path, recoveryFileText(state), options);
    m_written = m_written || result.ok();
    return result.ok();
}

void Recovery::removeOwnFile()
{
    if (m_written)
        removeFileIfExists(m_path);
    m_written = false;
}

void Recovery::freeze()
{
    m_timer->stop();
    m_frozen = true;
}

void Recovery::endNormally()
{
    if (m_frozen)
        return;
    m_timer->stop();
    removeOwnFile();
    if (m_lock >= 0)
        removeFileIfExists(lockPathFor(m_path));
    unlock(m_lock);
    m_frozen = true;
}

// ---------------------------------------------------------------- files of other runs

std::vector<LeftRecovery> Recovery::takeLeftBehind()
{
    clearDeadLocks();
    std::vector<std::pair<QDateTime, LeftRecovery>> found;
    const QDir folder(QString::fromStdString(m_folder));
    const QFileInfoList files =
        folder.entryInfoList({QString("velmaro-*") + kExtension}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &file : files) {
        const std::string path = nativePath(file.absoluteFilePath());
        if (path == m_path)
            continue;
        LeftRecovery left;
        left.path = path;
        left.lockDescriptor = tryLock(lockPathFor(path));
        if (left.lockDescriptor < 0)
            continue; // a copy that runs now
        std::string bytes;
        std::optional<RecoveryState> state;
        if (readFileBytes(path, bytes))
            state = readRecoveryText(bytes);
        if (!state) {
            unlock(left.lockDescriptor);
            continue;
        }
        left.state = std::move(*state);
        // A file from before the time was kept in it was written a moment after its last change.
        if (!left.state.changed.isValid())
            left.state.changed = file.lastModified();
        found.emplace_back(file.lastModified(), std::move(left));
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<LeftRecovery> lefts;
    for (auto &entry : found)
        lefts.push_back(std::move(entry.second));
    return lefts;
}

void Recovery::clearDeadLocks()
{
    // The lock files of runs that ended without a record to keep.
    const QDir folder(QString::fromStdString(m_folder));
    const QString pattern = QString("velmaro-*") + kExtension + kLockExtension;
    for (const QFileInfo &file : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::NoSort)) {
        const std::string lockPath = nativePath(file.absoluteFilePath());
        const std::string path = lockPath.substr(0, lockPath.size() - std::string(kLockExtension).size());
        if (fileExists(path))
            continue;
        int fd = tryLock(lockPath);
        if (fd >= 0)
            removeFileIfExists(lockPath);
        unlock(fd);
    }
}

void Recovery::forget(LeftRecovery &left)
{
    if (!m_frozen && left.lockDescriptor >= 0) {
        removeFileIfExists(left.path);
        removeFileIfExists(lockPathFor(left.path));
    }
    release(left);
}

void Recovery::release(LeftRecovery &left)
{
    unlock(left.lockDescriptor);
}

} // namespace velmaro
