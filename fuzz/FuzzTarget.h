// The entry point shared by the fuzz targets: each input goes through one reader check, and a
// check that fails aborts, so libFuzzer keeps the input as a crash.
#pragma once

#include "ReaderChecks.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace velmaro::fuzz {

// One folder per process, on a memory file system where there is one: saving flushes every file
// to the disk, and that would make each run a thousand times slower.
class ScratchFolder {
public:
    ScratchFolder()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base = std::getenv("TMPDIR") ? fs::temp_directory_path(ec)
                        : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                           : fs::temp_directory_path(ec);
        m_path = base / ("velmaro-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(m_path, ec);
        m_folder = m_path.string() + kPathSeparator;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string &folder() const { return m_folder; }

private:
    std::filesystem::path m_path;
    std::string m_folder;
};

template <typename Check>
int runCheck(const uint8_t *data, size_t size, Check check)
{
    static ScratchFolder scratch;
    const std::string failure = check(std::string_view(reinterpret_cast<const char *>(data), size), scratch.folder());
    if (!failure.empty()) {
        std::fprintf(stderr, "\n*** property failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

} // namespace velmaro::fuzz

#define VELMARO_FUZZ_TARGET(check)                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                                         \
    {                                                                                                                \
        return velmaro::fuzz::runCheck(data, size, check);                                                           \
    }
