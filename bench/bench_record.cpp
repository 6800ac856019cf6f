// Loading and saving a large record against bare TinyXML on the same file and tree.
// Run: build/bench/bench_record --benchmark_min_time=1
#include "platform/XmlFile.h"
#include "record/RecordFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <tinyxml.h>
#include <unistd.h>

using namespace velmaro;

namespace {

// Builds a record with 10,000 breeding rows and 10,000 medical rows, so load and save costs
// dominate over fixed overhead. The values include "&", "<" and ">" and the notes include a CR LF
// pair, so the writer has to escape text as XML requires.
DogRecord largeRecord()
{
    DogRecord r;
    r.Name = "Rex";
    r.Notes = "Some notes\r\nover two lines";
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        r.Breeding.push_back({"2021-01-" + n, "Partner " + n, "2021-03-" + n, "Owner & Co " + n, n});
        r.Medical.push_back({"2020-05-" + n, "yes", "2020-06-" + n, "clear <ok>", "note " + n});
    }
    return r;
}

// Folder named after the process id, so two runs at once write to different folders. The
// constructor writes the large record once, and the destructor deletes the whole folder with
// everything the benchmarks saved into it.
struct Files {
    std::string folder;
    std::string record;
    Files()
    {
        folder = std::filesystem::temp_directory_path() / ("velmaro-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        record = folder + "/large.dg4";
        saveRecordFile(record, largeRecord());
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

// The static local means the file is written only on the first call, by whichever benchmark runs
// first. It is removed at program exit.
Files &files()
{
    static Files f;
    return f;
}

void BM_TinyXmlLoadFile(benchmark::State &state)
{
    for (auto _ : state) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFile(files().record.c_str()));
    }
}
BENCHMARK(BM_TinyXmlLoadFile)->Unit(benchmark::kMillisecond);

void BM_ReadRecordFile(benchmark::State &state)
{
    for (auto _ : state) {
        RecordLoad load = readRecordFile(files().record);
        // Using the loaded size keeps the read from being optimised away.
        benchmark::DoNotOptimize(load.record.Breeding.size());
    }
}
BENCHMARK(BM_ReadRecordFile)->Unit(benchmark::kMillisecond);

void BM_TinyXmlSaveFile(benchmark::State &state)
{
    // The same tree the record writer builds, printed and written by TinyXML itself.
    TiXmlDocument document;
    document.LoadFile(files().record.c_str());
    const std::string path = files().folder + "/bare.xml";
    // Only printing and writing are timed here; the tree is loaded once, before the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(document.SaveFile(path.c_str()));
}
BENCHMARK(BM_TinyXmlSaveFile)->Unit(benchmark::kMillisecond);

void BM_SaveRecordFile(benchmark::State &state)
{
    // The record is built outside the loop, so each iteration times only the save, overwriting the
    // same file.
    const DogRecord record = largeRecord();
    const std::string path = files().folder + "/saved.dg4";
    for (auto _ : state)
        benchmark::DoNotOptimize(saveRecordFile(path, record).ok());
}
BENCHMARK(BM_SaveRecordFile)->Unit(benchmark::kMillisecond);

void BM_RecordToXml(benchmark::State &state)
{
    // Times building the XML text without writing it. Compare with BM_SaveRecordFile to see what
    // the file write adds.
    const DogRecord record = largeRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(recordToXml(record).size());
}
BENCHMARK(BM_RecordToXml)->Unit(benchmark::kMillisecond);

} // namespace


namespace {
void BM_PrintOnly(benchmark::State &state)
{
    // Times printing alone on the same TinyXML tree, as the counterpart of BM_TinyXmlSaveFile
    // without the write.
    TiXmlDocument document;
    document.LoadFile(files().record.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(printXml(document).size());
}
BENCHMARK(BM_PrintOnly)->Unit(benchmark::kMillisecond);
}
BENCHMARK_MAIN();
