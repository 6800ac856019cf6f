// Failing file systems for the writers of user data. The tests run as root on CI, where
// permissions stop nothing, so each fault is one that also hits root: a folder that vanished, a
// folder standing where a file belongs, and a disk that fills up part-way (a file-size limit, which
// the kernel enforces for every user). A read-only folder is tried only where it means something.
#pragma once

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmaro::test {

// Files grow to at most the given size while it lives: a write past it fails with EFBIG, as a
// full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN); // else the process is killed at the limit
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// One writer of user data, seen from outside: the file it writes in a folder, and two saves of
// different content. Each save returns whether it reported success.
struct WriterUnderTest {
    std::string fileName;
    bool keepsBackup = false;
    std::function<bool(const std::string &folder)> saveOld; // the previous version
    std::function<bool(const std::string &folder)> saveNew; // the save under test
};

enum class Fault {
    FolderVanished,
    FolderAtDestination,
    FolderAtTemporary, // stands in for a read-only folder where the tests run as root
    FolderAtBackup,
    DiskFullPartWay,
    DiskFullWhileBackingUp,
    StaleTemporary,
    ReadOnlyFolder,
};

struct FaultCase {
    const char *name;
    Fault fault;
};

inline constexpr FaultCase kFaultCases[] = {
    {"the folder has vanished", Fault::FolderVanished},
    {"a folder stands at the destination", Fault::FolderAtDestination},
    {"a folder stands at the temporary file", Fault::FolderAtTemporary},
    {"a folder stands at the backup", Fault::FolderAtBackup},
    {"the disk fills up part-way", Fault::DiskFullPartWay},
    {"the disk fills up while the backup is copied", Fault::DiskFullWhileBackingUp},
    {"a stale temporary file is there", Fault::StaleTemporary},
    {"the folder is read-only", Fault::ReadOnlyFolder},
};

inline std::uintmax_t sizeOf(const std::string &path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// What the writer's new content takes on disk, measured in a folder of its own.
inline std::uintmax_t newContentSize(const WriterUnderTest &writer)
{
    TempFolder scratch;
    writer.saveNew(scratch.folder());
    return sizeOf(scratch.folder() + writer.fileName);
}

// Runs the writer against every fault: each failure must be reported and leave the previous file
// as it was, with no temporary file behind; a stale temporary file must not stop the save.
inline void expectFaultsLeaveThePreviousFile(const WriterUnderTest &writer)
{
    namespace fs = std::filesystem;
    const std::uintmax_t newSize = newContentSize(writer);
    ASSERT_GT(newSize, 64u) << "the new content is too small to fail part-way";

    for (const FaultCase &fault : kFaultCases) {
        SCOPED_TRACE(writer.fileName + ": " + fault.name);
        if (!writer.keepsBackup && (fault.fault == Fault::FolderAtBackup || fault.fault == Fault::DiskFullWhileBackingUp))
            continue;
        if (fault.fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
            continue; // permissions do not stop root; the folder cases above stand in for it

        TempFolder dir;
        const std::string folder = fault.fault == Fault::FolderVanished ? dir.folder() + "gone/data/" : dir.folder();
        const std::string path = folder + writer.fileName;
        std::string previous;
        if (fault.fault != Fault::FolderVanished && fault.fault != Fault::FolderAtDestination) {
            ASSERT_TRUE(writer.saveOld(folder));
            previous = readFile(path);
            ASSERT_FALSE(previous.empty());
        }

        bool saved = false;
        switch (fault.fault) {
        case Fault::FolderVanished:
            saved = writer.saveNew(folder);
            EXPECT_FALSE(fs::exists(dir.folder() + "gone")) << "the vanished folder came back";
            break;
        case Fault::FolderAtDestination:
            fs::create_directory(path);
            writeFile(path + "/inside.txt", "kept");
            saved = writer.saveNew(folder);
            EXPECT_TRUE(fs::is_directory(path));
            EXPECT_EQ(readFile(path + "/inside.txt"), "kept");
            break;
        case Fault::FolderAtTemporary:
            fs::create_directory(path + ".tmp");
            saved = writer.saveNew(folder);
            break;
        case Fault::FolderAtBackup:
            fs::remove(path + ".bak");
            fs::create_directory(path + ".bak");
            saved = writer.saveNew(folder);
            break;
        case Fault::DiskFullPartWay: {
            FileSizeLimit limit(newSize / 2);
            ASSERT_TRUE(limit.active());
            saved = writer.saveNew(folder);
            break;
        }
        case Fault::DiskFullWhileBackingUp: {
            // The new content fits; the copy of the larger previous file does not.
            ASSERT_GT(previous.size(), newSize + 1) << "the previous version must be the larger one";
            FileSizeLimit limit((newSize + previous.size()) / 2);
            ASSERT_TRUE(limit.active());
            saved = writer.saveNew(folder);
            break;
        }
        case Fault::StaleTemporary:
            writeFile(path + ".tmp", "left over from a crash");
            EXPECT_TRUE(writer.saveNew(folder));
            EXPECT_NE(readFile(path), previous);
            EXPECT_EQ(sizeOf(path), newSize);
            EXPECT_FALSE(fs::exists(path + ".tmp"));
            continue;
        case Fault::ReadOnlyFolder:
            ::chmod(folder.c_str(), 0555);
            saved = writer.saveNew(folder);
            ::chmod(folder.c_str(), 0755);
            break;
        }

        EXPECT_FALSE(saved) << "a failed save was reported as saved";
        if (!previous.empty()) {
            EXPECT_TRUE(sameBytes(previous, readFile(path))) << "the previous file changed";
        } else {
            EXPECT_FALSE(fs::is_regular_file(path)) << "a failed save left a file behind";
        }
        EXPECT_FALSE(fs::is_regular_file(path + ".tmp")) << "the temporary file was left behind";
        if (fs::is_directory(folder)) {
            for (const auto &entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == writer.fileName || name == writer.fileName + ".bak" || name == writer.fileName + ".tmp")
                    << name << " was left behind";
            }
        }
        if (writer.keepsBackup && fs::is_regular_file(path + ".bak")) {
            EXPECT_TRUE(sameBytes(previous, readFile(path + ".bak"))) << "a backup is there but not whole";
        }
    }
}

} // namespace velmaro::test
