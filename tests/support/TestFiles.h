// Small helpers shared by the tests: a temporary folder per test, reading and writing whole files,
// and a byte comparison that shows where two texts part.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace velmaro::test {

class TempFolder {
public:
    // Each instance names its folder after the running test, the process id and a shared counter,
    // so folders from one test or from parallel runs do not meet.
    TempFolder()
    {
        static std::atomic<int> counter{0};
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "velmaro-";
        // Outside a running test there is no test info, and the name is just the prefix.
        if (info)
            name += std::string(info->test_suite_name()) + "-" + info->name();
        // A '/' in a test name would make a nested path, so it becomes '_'.
        for (char &c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path()
            / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears anything left under the same name before the folder is made.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // Owner permissions come back first so that a folder a test made read-only can still be
        // emptied; the error code keeps the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The folder with a trailing separator, as the program passes folders around.
    std::string folder() const { return m_path.string() + "/"; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string readFile(const std::string &path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    // Binary mode, so the bytes land without any line-ending translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string dataFile(const std::string &relative)
{
    return std::string(VELMARO_TEST_DATA) + "/" + relative;
}

// Equal bytes, or a failure naming the first line where they differ.
inline ::testing::AssertionResult sameBytes(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const std::size_t line = std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n') + 1;
    const auto lineAround = [at](const std::string &text) {
        // Searching back from at - 1 keeps a difference just after a line feed on its own line;
        // carriage returns are shown as \r so that line-ending differences stay visible.
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string shown = text.substr(from, text.find('\n', at) - from);
        std::string visible;
        for (char c : shown)
            visible += c == '\r' ? std::string("\\r") : std::string(1, c);
        return visible;
    };
    return ::testing::AssertionFailure() << "bytes differ at offset " << at << " (line " << line << ")\n  expected: "
                                         << lineAround(expected) << "\n  actual:   " << lineAround(actual)
                                         << "\n  sizes: " << expected.size() << " vs " << actual.size();
}

} // namespace velmaro::test
