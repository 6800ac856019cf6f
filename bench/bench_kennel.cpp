// The kennel against a bare loop of TinyXML LoadFile over the same 10,000 records (20 rows each)
// on one thread: a cold scan on every core, a re-scan of the unchanged folder from the cache, the
// table filter on one keystroke, the COI of a dog over ten generations, and the memory per dog.
// Run: build/bench/bench_kennel
// The records are generated once into a temporary folder and removed at the end.
#include "kennel/KennelFilter.h"
#include "kennel/KennelScan.h"
#include "kennel/Pedigree.h"
#include "platform/FileSystem.h"
#include "record/RecordFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <tinyxml.h>
#include <unistd.h>

using namespace velmaro;

namespace {

constexpr int kDogs = 10000;
constexpr int kPerGeneration = 500; // twenty generations, each bred from the one before

struct Kennel10k {
    std::string folder;
    std::string cache;
    std::vector<std::string> files;
    Kennel10k()
    {
        const auto base = std::filesystem::temp_directory_path() / ("velmaro-bench-kennel-" + std::to_string(::getpid()));
        folder = (base / "dogs").string();
        cache = (base / "data").string();
        std::filesystem::create_directories(folder);
        std::mt19937 random(14);
        for (int i = 0; i < kDogs; ++i) {
            DogRecord r;
            const std::string n = std::to_string(i);
            r.Name = "Dog " + n;
            r.Registration = "REG-" + n;
            r.Gender = i % 2 ? "F" : "M";
            r.Breed = "Beagle";
            r.Color = "Tricolour";
            r.DateBorn = "2015-04-0" + std::to_string(i % 9 + 1);
            const int generation = i / kPerGeneration;
            if (generation > 0) {
                std::uniform_int_distribution<int> pick(0, kPerGeneration / 2 - 1);
                const int first = (generation - 1) * kPerGeneration;
                const int sire = first + 2 * pick(random);
                const int dam = first + 2 * pick(random) + 1;
                r.SireName = "Dog " + std::to_string(sire);
                r.SireRegistration = "REG-" + std::to_string(sire);
                r.DamName = "Dog " + std::to_string(dam);
                r.DamRegistration = "REG-" + std::to_string(dam);
            }
            for (int row = 0; row < 10; ++row) {
                const std::string k = std::to_string(row);
                r.Breeding.push_back({"2019-01-0" + k, "Partner " + k, "2019-03-0" + k, "L-" + k, k});
                r.Medical.push_back({"2018-05-0" + k, "yes", "2018-06-0" + k, "clear", "note " + k});
            }
            const std::string path = folder + "/sub" + std::to_string(i % 10) + "/dog" + n + ".dg4";
            std::filesystem::create_directories(folder + "/sub" + std::to_string(i % 10));
            std::ofstream(path, std::ios::binary) << recordToXml(r);
            files.push_back(path);
        }
    }
    ~Kennel10k() { std::filesystem::remove_all(std::filesystem::path(folder).parent_path()); }
};

Kennel10k &kennel10k()
{
    static Kennel10k k;
    return k;
}

void BM_BareTinyXmlLoadFileLoop(benchmark::State &state)
{
    const std::vector<std::string> &files = kennel10k().files;
    for (auto _ : state)
        for (const std::string &file : files) {
            TiXmlDocument document;
            benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
        }
}
BENCHMARK(BM_BareTinyXmlLoadFileLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The record reader alone over the same files on one thread: what the scan builds on.
void BM_ReadRecordFileLoop(benchmark::State &state)
{
    const std::vector<std::string> &files = kennel10k().files;
    for (auto _ : state)
        for (const std::string &file : files)
            benchmark::DoNotOptimize(readRecordFile(file).record.Breeding.size());
}
BENCHMARK(BM_ReadRecordFileLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColdScanAllCores(benchmark::State &state)
{
    const std::string folder = kennel10k().folder;
    for (auto _ : state) {
        KennelScan scan = scanKennel(folder);
        benchmark::DoNotOptimize(scan.dogs.size());
    }
}
BENCHMARK(BM_ColdScanAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scan on one thread, to tell what the second core gives.
void BM_ColdScanOneThread(benchmark::State &state)
{
    const std::string folder = kennel10k().folder;
    KennelScanOptions options;
    options.threads = 1;
    for (auto _ : state) {
        KennelScan scan = scanKennel(folder, options);
        benchmark::DoNotOptimize(scan.dogs.size());
    }
}
BENCHMARK(BM_ColdScanOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RescanFromCache(benchmark::State &state)
{
    KennelScanOptions options;
    options.cacheFolder = kennel10k().cache;
    scanKennel(kennel10k().folder, options);
    for (auto _ : state) {
        KennelScan scan = scanKennel(kennel10k().folder, options);
        if (scan.fromCache != kDogs)
            state.SkipWithError("the re-scan did not come from the cache");
        benchmark::DoNotOptimize(scan.dogs.size());
    }
}
BENCHMARK(BM_RescanFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The other part of a re-scan: reading the cache file and taking its dogs.
void BM_CacheReadOnly(benchmark::State &state)
{
    KennelScanOptions options;
    options.cacheFolder = kennel10k().cache;
    scanKennel(kennel10k().folder, options);
    const std::string path = kennelCachePath(options.cacheFolder, kennel10k().folder);
    for (auto _ : state) {
        std::string bytes;
        std::vector<KennelDog> dogs;
        readFileBytes(path, bytes);
        benchmark::DoNotOptimize(parseKennelCache(bytes, dogs));
    }
}
BENCHMARK(BM_CacheReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a re-scan no cache can save: listing the folder and asking each file's size and time.
void BM_ListAndStatOnly(benchmark::State &state)
{
    const std::string folder = kennel10k().folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(findRecordFiles(folder).size());
}
BENCHMARK(BM_ListAndStatOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterOneKeystroke(benchmark::State &state)
{
    KennelScanOptions options;
    options.cacheFolder = kennel10k().cache;
    const KennelScan scan = scanKennel(kennel10k().folder, options);
    KennelFilter filter;
    filter.setDogs(scan.dogs, kennel10k().folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.matching("dog 12").size());
}
BENCHMARK(BM_FilterOneKeystroke)->Unit(benchmark::kMillisecond);

void BM_CoiTenGenerations(benchmark::State &state)
{
    KennelScanOptions options;
    options.cacheFolder = kennel10k().cache;
    const Kennel kennel(scanKennel(kennel10k().folder, options).dogs);
    const int dog = kennel.findByRegistration("REG-" + std::to_string(kDogs - 1));
    double coi = 0;
    for (auto _ : state) {
        const Inbreeding f = inbreedingOf(kennel, dog, kDefaultCoiGenerations);
        coi = f.coi;
        benchmark::DoNotOptimize(f.commonAncestors.size());
    }
    state.counters["coi"] = coi;
}
BENCHMARK(BM_CoiTenGenerations)->Unit(benchmark::kMillisecond);

// Heap bytes held per dog once the kennel is linked, without the file names; reported as counters.
void BM_MemoryPerDog(benchmark::State &state)
{
    KennelScanOptions options;
    options.cacheFolder = kennel10k().cache;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto *kennel = new Kennel(scanKennel(kennel10k().folder, options).dogs);
        const std::size_t after = mallinfo2().uordblks;
        std::size_t names = 0;
        for (const KennelDog &dog : kennel->dogs())
            names += dog.file.capacity() + 1;
        state.counters["bytesPerDog"] = static_cast<double>(after - before - names) / kDogs;
        state.counters["nameBytesPerDog"] = static_cast<double>(names) / kDogs;
        delete kennel;
    }
}
BENCHMARK(BM_MemoryPerDog)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
