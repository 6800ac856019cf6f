// The kennel against a bare loop of TinyXML LoadFile over the same 10,000 records (20 rows each)
// on one thread: a cold scan on every core, a re-scan of the unchanged folder from the cache, the
// table filter on one keystroke, the COI of a dog over ten generations, and the memory per dog.
// Run: build/bench/bench_kennel
// The records are generated once into a temporary folder and removed at the end.
//
// The big kennels (benchmarks named Big...): 100,000 related dogs over 25 generations, 10,000 dogs
// over 50 generations with 20 sires to a generation, and 1,008 dogs over 84 generations with 3 sires
// to a generation, and 10,000 dogs in one line bred parent to offspring (each out of the two dogs
// before it), each generated once into
// $VELMARO_BENCH_BIG_DIR (default /tmp/velmaro-bench-big) and kept there for the next run:
//   build/bench/bench_kennel --benchmark_filter=Big
// Each figure there (every dog's COI at 10 and 40 generations and over every generation, one
// pedigree at 40) is measured with the cold scan of the same folder and the bare TinyXML loop in the same run.
#include "BigKennel.h"
#include "kennel/KennelFilter.h"
#include "kennel/KennelScan.h"
#include "kennel/Pedigree.h"
#include "platform/FileSystem.h"
#include "record/RecordFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <sys/resource.h>
#include <tinyxml.h>
#include <unistd.h>

using namespace velmaro;
using velmaro::bench::BigKennel;
using velmaro::bench::big100k;
using velmaro::bench::big10k50;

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

// A small kennel bred deep: where the pairs of ancestors once grew past every budget.
BigKennel &big1k84()
{
    static BigKennel k("k1k-84g-3sires", 1008, 12, 3);
    return k;
}

BigKennel &bigOf(int which)
{
    return which == 0 ? big100k() : which == 1 ? big10k50() : which == 2 ? big1k84() : velmaro::bench::bigChain10k();
}
BigKennel &bigOf(const benchmark::State &state) { return bigOf(static_cast<int>(state.range(0))); }

void setBigLabel(benchmark::State &state)
{
    static const char *const labels[] = {"100k dogs, 25 generations", "10k dogs, 50 generations, 20 sires",
                                         "1k dogs, 84 generations, 3 sires", "10k dogs in one line bred parent to offspring"};
    state.SetLabel(labels[state.range(0)]);
}

const Kennel &bigLinked(int which)
{
    static std::unique_ptr<Kennel> kennels[4];
    if (!kennels[which]) {
        KennelScanOptions options;
        kennels[which] = std::make_unique<Kennel>(scanKennel(bigOf(which).folder, options).dogs);
    }
    return *kennels[which];
}

// The baseline on warm files, as every run it is compared with: the files are read once, untimed,
// so that a first run after the kennel was generated (or pushed out of the page cache) does not
// time the disk.
void BM_BigBareTinyXmlLoadFileLoop(benchmark::State &state)
{
    setBigLabel(state);
    const std::vector<std::string> &files = bigOf(state).files;
    for (const std::string &file : files) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
    }
    for (auto _ : state)
        for (const std::string &file : files) {
            TiXmlDocument document;
            benchmark::DoNotOptimize(document.LoadFile(file.c_str()));
        }
}
BENCHMARK(BM_BigBareTinyXmlLoadFileLoop)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline of the COI goals: the cold scan of the folder on every core, and linking its dogs.
void BM_BigColdScanAndLink(benchmark::State &state)
{
    setBigLabel(state);
    const std::string folder = bigOf(state).folder;
    for (auto _ : state) {
        const Kennel kennel(scanKennel(folder).dogs);
        benchmark::DoNotOptimize(kennel.animalCount());
    }
}
BENCHMARK(BM_BigColdScanAndLink)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every dog's COI and completeness at once, at 10 generations and over every generation; the peak
// memory it adds beyond the linked kennel, per dog, as a counter.
void everyDogsCoi(benchmark::State &state, int generations)
{
    setBigLabel(state);
    const Kennel &kennel = bigLinked(static_cast<int>(state.range(0)));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    double sum = 0;
    for (auto _ : state) {
        const std::vector<DogCoi> figures = coiOfEveryDog(kennel, generations);
        for (const DogCoi &f : figures)
            sum += f.coi;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["meanCoi"] = sum / kennel.size();
    state.counters["peakBytesPerDog"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024.0 / kennel.size();
}

void BM_BigEveryDogsCoiTenGenerations(benchmark::State &state) { everyDogsCoi(state, 10); }
BENCHMARK(BM_BigEveryDogsCoiTenGenerations)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigEveryDogsCoiFortyGenerations(benchmark::State &state) { everyDogsCoi(state, kMaxGenerations); }
BENCHMARK(BM_BigEveryDogsCoiFortyGenerations)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigEveryDogsCoiEveryGeneration(benchmark::State &state) { everyDogsCoi(state, 1 << 20); }
BENCHMARK(BM_BigEveryDogsCoiEveryGeneration)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pedigree's COI and common ancestors at 40 generations: the youngest dog.
void BM_BigOnePedigreeFortyGenerations(benchmark::State &state)
{
    setBigLabel(state);
    const Kennel &kennel = bigLinked(static_cast<int>(state.range(0)));
    const int dog = kennel.findByRegistration("REG-" + std::to_string(bigOf(state).dogs - 1));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    double coi = 0;
    for (auto _ : state) {
        const Inbreeding f = inbreedingOf(kennel, dog, kMaxGenerations);
        coi = f.coi;
        benchmark::DoNotOptimize(f.commonAncestors.size());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["coi"] = coi;
    state.counters["peakBytesPerDog"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024.0 / kennel.size();
}
BENCHMARK(BM_BigOnePedigreeFortyGenerations)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
