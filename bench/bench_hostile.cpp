// Hostile records against an ordinary one, measured in the same run: a 1.4 MB file of ten chains
// of 20,000 nested elements must be refused in at most twice the time a flat record of that size
// takes to load; reading stays linear in the file's size; and the peak memory of a load, per byte
// of file, for records of growing size. Attribute floods go through every XML reader (record,
// pick-list, preferences, configdir, style): one element with 100,000 or 300,000 attributes is
// refused, and files up to the 64 MiB limit made of elements with as many attributes as allowed, or
// of empty elements, packed as tightly as the readers take markup, must cost each reader at most
// twice what a flat record of the same size costs the record reader.
// Run: build/bench/bench_hostile
#include "export/ExportStyle.h"
#include "picklists/ComboList.h"
#include "platform/XmlFile.h"
#include "record/RecordFile.h"
#include "settings/Locations.h"
#include "settings/Preferences.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

using namespace velmaro;

namespace {

// A record of about the given size: rows of breeding and medical data.
DogRecord recordOfSize(std::size_t bytes)
{
    DogRecord r;
    r.Name = "Rex";
    const std::size_t rows = bytes / 640 + 1; // one breeding and one medical row take about 640 bytes
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        r.Breeding.push_back({"2021-01-" + n, "Partner " + n, "2021-03-" + n, "Owner & Co " + n, n});
        r.Medical.push_back({"2020-05-" + n, "yes", "2020-06-" + n, "clear <ok>", "note " + n});
    }
    return r;
}

std::string folder()
{
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / ("velmaro-bench-hostile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    return path;
}

// The flat record of about the given number of bytes, written once.
const std::string &flatRecord(std::size_t bytes)
{
    static std::map<std::size_t, std::string> made;
    auto found = made.find(bytes);
    if (found == made.end()) {
        const std::string path = folder() + "flat-" + std::to_string(bytes) + ".dg4";
        saveRecordFile(path, recordOfSize(bytes));
        found = made.emplace(bytes, path).first;
    }
    return found->second;
}

// A record root holding `chains` chains of `depth` nested elements.
std::string writeChains(int chains, int depth, const std::string &name)
{
    std::string chain;
    for (int i = 0; i < depth; ++i)
        chain += "<a>";
    for (int i = 0; i < depth; ++i)
        chain += "</a>";
    std::string text = "<?xml version=\"1.0\" ?>\r\n<VLMR_DogRecord>";
    for (int i = 0; i < chains; ++i)
        text += chain;
    text += "</VLMR_DogRecord>\r\n";
    const std::string file = folder() + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

const std::string &deepChains()
{
    static const std::string path = writeChains(10, 20000, "ten-deep-chains.dg4");
    return path;
}

// As deep as a file may be, over 1.4 MB: the depth check lets it through to TinyXML.
const std::string &chainsAtTheLimit()
{
    static const std::string path = writeChains(800, 250, "chains-at-the-limit.dg4");
    return path;
}

std::size_t sizeOf(const std::string &path)
{
    return static_cast<std::size_t>(std::filesystem::file_size(path));
}

void BM_LoadFlatRecord(benchmark::State &state)
{
    const std::string &path = flatRecord(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readRecordFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeOf(path)));
    state.counters["file_MB"] = static_cast<double>(sizeOf(path)) / 1e6;
}
BENCHMARK(BM_LoadFlatRecord)->Arg(1400000)->Arg(5600000)->Arg(22400000)->Unit(benchmark::kMillisecond);

void BM_RefuseTenDeepChains(benchmark::State &state)
{
    const std::string &path = deepChains();
    for (auto _ : state) {
        const RecordLoad load = readRecordFile(path);
        if (load.outcome != LoadOutcome::Unreadable)
            state.SkipWithError("the deep chains were not refused");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeOf(path)));
    state.counters["file_MB"] = static_cast<double>(sizeOf(path)) / 1e6;
}
BENCHMARK(BM_RefuseTenDeepChains)->Unit(benchmark::kMillisecond);

void BM_LoadChainsAtTheDepthLimit(benchmark::State &state)
{
    const std::string &path = chainsAtTheLimit();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRecordFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeOf(path)));
    state.counters["file_MB"] = static_cast<double>(sizeOf(path)) / 1e6;
}
BENCHMARK(BM_LoadChainsAtTheDepthLimit)->Unit(benchmark::kMillisecond);

// The XML readers of the program, each reading its file from a folder of its own.
struct XmlReader {
    const char *name;
    std::string fileName;
    std::function<void(const std::string &folder)> read;
};

const std::vector<XmlReader> &xmlReaders()
{
    static const std::vector<XmlReader> readers = {
        {"record", "Rex.dg4", [](const std::string &f) { benchmark::DoNotOptimize(readRecordFile(f + "Rex.dg4")); }},
        {"picklist", comboListInfo(kBreeds).fileName,
         [](const std::string &f) { benchmark::DoNotOptimize(loadComboList(f, kBreeds)); }},
        {"preferences", kPreferencesFileName,
         [](const std::string &f) { benchmark::DoNotOptimize(loadPreferences(f, Preferences())); }},
        {"configdir", kLocationsFileName, [](const std::string &f) { benchmark::DoNotOptimize(loadLocations(f)); }},
        {"style", "style.xml", [](const std::string &f) { benchmark::DoNotOptimize(styleRuleBodies(f + "style.xml")); }},
    };
    return readers;
}

// A root holding elements of `attributes` attributes each, until the file has about `bytes` bytes.
// Each attribute takes 10 bytes and each element 11 besides, as tight as the readers take markup.
std::string attributeFile(int attributes, std::size_t bytes)
{
    std::string element = "<element";
    for (int i = 0; i < attributes; ++i) {
        const std::string name = " n" + std::to_string(i);
        element += name + "=\"" + std::string(name.size() < 7 ? 7 - name.size() : 1, 'v') + "\"";
    }
    element += " />";
    std::string text = "<?xml version=\"1.0\" ?>\r\n<Root>";
    text.reserve(bytes + element.size() + 16);
    do
        text += element;
    while (text.size() < bytes);
    text += "</Root>\r\n";
    return text;
}

// The file of the given shape for the reader, written once into a folder of its own.
std::string readerFolder(const XmlReader &reader, int attributes, std::size_t bytes)
{
    const std::string dir = folder() + reader.name + "-" + std::to_string(attributes) + "-" + std::to_string(bytes) + "/";
    if (!std::filesystem::exists(dir + reader.fileName)) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir + reader.fileName, std::ios::binary) << attributeFile(attributes, bytes);
    }
    return dir;
}

// range(0): the reader; range(1): attributes per element; range(2): the file's size.
void BM_AttributeFlood(benchmark::State &state)
{
    const XmlReader &reader = xmlReaders()[static_cast<std::size_t>(state.range(0))];
    const std::string dir =
        readerFolder(reader, static_cast<int>(state.range(1)), static_cast<std::size_t>(state.range(2)));
    for (auto _ : state)
        reader.read(dir);
    const std::size_t size = sizeOf(dir + reader.fileName);
    state.SetLabel(reader.name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}
void attributeFloods(benchmark::internal::Benchmark *b)
{
    for (int reader = 0; reader < 5; ++reader) {
        b->Args({reader, 100000, 0});                    // one element, 1.1 MB: refused
        b->Args({reader, 300000, 0});                    // one element, 3.7 MB: refused
        b->Args({reader, kMaxXmlAttributes, 1400000});   // as many as allowed on every element
        b->Args({reader, kMaxXmlAttributes, 60000000});  // the same, near the size limit
        b->Args({reader, 0, 60000000});                  // empty elements, as tightly as allowed
    }
}
BENCHMARK(BM_AttributeFlood)->Apply(attributeFloods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFlatRecord)->Arg(60000000)->Unit(benchmark::kMillisecond);

long kilobytesOf(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// The peak memory a load adds, as a multiple of the file's size, measured in a child process whose
// peak is reset before the load: the whole load of the record, and TinyXML's tree alone.
void peakMemoryPerFileSize(benchmark::State &state, const std::function<bool(const std::string &)> &load)
{
    const std::string &path = flatRecord(static_cast<std::size_t>(state.range(0)));
    double ratio = 0;
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0)
            state.SkipWithError("no pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Memory the parent freed (making the records) would otherwise be reused unseen.
            ::malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the present size
            const long before = kilobytesOf("VmRSS:");
            const bool loaded = load(path);
            const long peak = kilobytesOf("VmHWM:");
            const double r = loaded
                                 ? static_cast<double>(peak - before) * 1024.0 / static_cast<double>(sizeOf(path))
                                 : -1;
            if (::write(ends[1], &r, sizeof r) != sizeof r)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(ends[1]);
        if (::read(ends[0], &ratio, sizeof ratio) != sizeof ratio)
            state.SkipWithError("the child reported nothing");
        ::close(ends[0]);
        ::waitpid(pid, nullptr, 0);
    }
    state.counters["file_MB"] = static_cast<double>(sizeOf(path)) / 1e6;
    state.counters["peak_per_file_byte"] = ratio;
}
void BM_PeakMemoryPerFileSize(benchmark::State &state)
{
    peakMemoryPerFileSize(state, [](const std::string &path) {
        return readRecordFile(path).outcome == LoadOutcome::Loaded;
    });
}
BENCHMARK(BM_PeakMemoryPerFileSize)->Arg(8000000)->Arg(32000000)->Arg(60000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfTinyXmlTreeAlone(benchmark::State &state)
{
    peakMemoryPerFileSize(state, [](const std::string &path) {
        TiXmlDocument document;
        return loadXmlFile(path, document) == XmlLoad::Loaded;
    });
}
BENCHMARK(BM_PeakMemoryOfTinyXmlTreeAlone)->Arg(8000000)->Arg(32000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
