// Converting a folder of 1,000 old records, and exporting a record of 10,000 rows against loading
// the same record: the export may cost at most twice what loading costs.
#include "convert/ConvertV3Record.h"
#include "export/HtmlExport.h"
#include "record/RecordFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace velmaro;

namespace {

constexpr int kOldRecords = 1000;
constexpr int kRowsOfEachKind = 5000; // 10,000 rows in all

// Joins the fields into one line of the old format, each in double quotes, separated by "," and
// ended by CRLF; {"a", "b"} gives "a","b" plus CRLF. Fields are not escaped, so a field holding a
// double quote would split the line.
std::string v3Line(std::initializer_list<std::string> fields)
{
    std::string line = "\"";
    bool first = true;
    for (const std::string &field : fields) {
        line += (first ? "" : "\",\"") + field;
        first = false;
    }
    return line + "\"\r\n";
}

// An old record of the usual size: a general line, a few rows of each kind and the notes.
std::string oldRecord(int n)
{
    const std::string id = std::to_string(n);
    // The general line has 17 fields; odd n gives "M" and even n gives "F".
    std::string text = v3Line({"Dog " + id, "Border Collie", "Black & White", n % 2 ? "M" : "F", "04/12/2019", "0",
                               "BC-" + id, "03/02/2021", "", "Dam " + id, "BC-1" + id, "Sire " + id, "BC-2" + id,
                               "Glenmoor Kennels", "Retired", "06/30/2027", "Anne Walker"});
    for (int i = 0; i < 6; ++i)
        text += v3Line({"01/05/2022", "''Duke'' of Hill " + std::to_string(i), "03/07/2022", "L-" + id, "6", "1", ""});
    for (int i = 0; i < 6; ++i)
        text += v3Line({"04/01/2021", "04/01/2021", "05/05/2022", "PRA clear", "Booster due", "2", ""});
    text += v3Line({"Calm with children. Loves the water; best kept away from cats.", "", "", "", "", "3", ""});
    return text;
}

DogRecord bigRecord()
{
    DogRecord r;
    r.Name = "Bella of Glenmoor";
    r.Gender = "F";
    // Every third row (i % 3 == 0) has an empty last breeding field. The & and <> in the text give
    // the export characters to escape on each row.
    for (int i = 0; i < kRowsOfEachKind; ++i) {
        const std::string id = std::to_string(i);
        r.Breeding.push_back({"01/05/2022", "Duke of Hill & Co " + id, "03/07/2022", "L-" + id, i % 3 ? "6" : ""});
        r.Medical.push_back({"04/01/2021", "04/01/2021", "", "PRA clear", "Booster <due> " + id});
    }
    return r;
}

// One folder for the whole run: the old records, the converted ones and the big record.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "velmaro-bench-export-convert-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is passed as a
        // writable buffer.
        m_folder = std::string(::mkdtemp(pattern.data())) + "/";
        fs::create_directory(m_folder + "old");
        fs::create_directory(m_folder + "new");
        for (int i = 0; i < kOldRecords; ++i) {
            std::ofstream(oldPath(i), std::ios::binary) << oldRecord(i);
            // Summing the old files' sizes gives the bytes-processed figure of the conversion
            // benchmark.
            m_oldBytes += static_cast<int64_t>(fs::file_size(oldPath(i)));
        }
        m_record = bigRecord();
        // The big record is saved once here, so the load benchmark reads the same 10,000 rows that
        // the export writes.
        saveRecordFile(recordPath(), m_record);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(m_folder, ec);
    }
    std::string oldPath(int i) const { return m_folder + "old/" + std::to_string(i) + ".dg2"; }
    std::string newPath(int i) const { return m_folder + "new/" + std::to_string(i) + ".dg4"; }
    std::string recordPath() const { return m_folder + "big.dg4"; }
    std::string pagePath() const { return m_folder + "big.html"; }
    const DogRecord &record() const { return m_record; }
    int64_t oldBytes() const { return m_oldBytes; }

private:
    std::string m_folder;
    DogRecord m_record;
    int64_t m_oldBytes = 0;
};

const BenchFolder &folder()
{
    // Built on first use and shared by all three benchmarks, so the files are written once per
    // run; its destructor removes the folder at exit.
    static const BenchFolder instance;
    return instance;
}

void BM_ConvertFolderOf1000(benchmark::State &state)
{
    const BenchFolder &f = folder();
    for (auto _ : state) {
        for (int i = 0; i < kOldRecords; ++i) {
            // Every iteration converts into the same new paths, overwriting the files of the
            // previous iteration.
            const ConvertResult result = ConvertV3Record(f.oldPath(i), f.newPath(i));
            if (!result.ok())
                state.SkipWithError(result.detail.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * kOldRecords);
    state.SetBytesProcessed(state.iterations() * f.oldBytes());
}
BENCHMARK(BM_ConvertFolderOf1000)->Unit(benchmark::kMillisecond);

// The baseline: loading the 10,000-row record as the window does.
void BM_LoadRecord10000Rows(benchmark::State &state)
{
    const BenchFolder &f = folder();
    for (auto _ : state) {
        RecordLoad load = readRecordFile(f.recordPath());
        benchmark::DoNotOptimize(load);
    }
    // Two kinds of 5,000 rows each make the 10,000 rows counted per iteration.
    state.SetItemsProcessed(state.iterations() * 2 * kRowsOfEachKind);
}
BENCHMARK(BM_LoadRecord10000Rows)->Unit(benchmark::kMillisecond);

void BM_ExportRecord10000Rows(benchmark::State &state)
{
    const BenchFolder &f = folder();
    // The fixed date text makes every export write the same page.
    const HtmlExportInput input{f.record(), "Litter Number", "", "December 11, 2024 | 02:05 PM"};
    for (auto _ : state) {
        if (exportRecordHtml(f.pagePath(), input) != 1)
            state.SkipWithError("the page could not be written");
    }
    state.SetItemsProcessed(state.iterations() * 2 * kRowsOfEachKind);
    // The page's size is read after the loop, so it is the size of the last page written.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(f.pagePath())));
}
BENCHMARK(BM_ExportRecord10000Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
