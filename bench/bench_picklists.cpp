// Loading a pick-list of 10,000 entries, against TinyXML's own LoadFile of the same file: the
// program's loader may cost at most one and a half times what parsing alone costs.
#include "picklists/ComboList.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace velmaro;

namespace {

constexpr int kEntries = 10000;

// One folder for the whole run, holding a breeds and a dams list of kEntries each.
class ListFolder {
public:
    ListFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "velmaro-bench-picklists-XXXXXX").string();
        m_folder = std::string(::mkdtemp(pattern.data())) + "/";
        std::vector<ComboEntry> rows;
        for (int i = 0; i < kEntries; ++i)
            rows.push_back({"Entry number " + std::to_string(i) + " & friends", "REG-" + std::to_string(i)});
        saveComboList(m_folder, kBreeds, rows);
        saveComboList(m_folder, kDams, rows);
    }
    ~ListFolder()
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    const std::string &folder() const { return m_folder; }

private:
    std::string m_folder;
};

const ListFolder &lists()
{
    static const ListFolder folder;
    return folder;
}

void BM_TinyXmlLoadFile(benchmark::State &state, int id)
{
    const std::string path = lists().folder() + comboListInfo(id).fileName;
    for (auto _ : state) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFile(path.c_str()));
    }
}

void BM_LoadComboList(benchmark::State &state, int id)
{
    const std::string &folder = lists().folder();
    for (auto _ : state) {
        const std::vector<ComboEntry> entries = loadComboList(folder, id);
        if (entries.size() != kEntries)
            state.SkipWithError("the list did not load whole");
        benchmark::DoNotOptimize(entries.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_TinyXmlLoadFile, breeds, kBreeds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadComboList, breeds, kBreeds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TinyXmlLoadFile, dams, kDams)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadComboList, dams, kDams)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
