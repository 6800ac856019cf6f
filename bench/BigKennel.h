// The big kennels the benchmarks share, as record files: generated once into $VELMARO_BENCH_BIG_DIR
// (default /tmp/velmaro-bench-big) and kept there for the next run, whichever benchmark made them.
#pragma once

#include "record/RecordFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace velmaro::bench {

// A big kennel as files: dogs of each generation bred from the one before (a sire now and then from
// two generations back, so lines to one ancestor differ in length), sires from the first
// `sires` males of their generation.
struct BigKennel {
    std::string folder;
    std::vector<std::string> files;
    int dogs;
    // perGeneration 1 makes a line bred parent to offspring: dog i out of dog i - 1 and dog i - 2
    // (no sexes given, so that neither parent is the wrong one).
    BigKennel(const std::string &name, int count, int perGeneration, int sires) : dogs(count)
    {
        const char *base = std::getenv("VELMARO_BENCH_BIG_DIR");
        folder = (std::filesystem::path(base && *base ? base : "/tmp/velmaro-bench-big") / name).string();
        const std::string done = folder + ".complete";
        const bool made = std::filesystem::exists(done);
        if (!made) {
            std::filesystem::remove_all(folder);
            for (int s = 0; s < 100; ++s)
                std::filesystem::create_directories(folder + "/sub" + std::to_string(s));
        }
        std::mt19937 random(17);
        for (int i = 0; i < count; ++i) {
            const std::string path = folder + "/sub" + std::to_string(i % 100) + "/dog" + std::to_string(i) + ".dg4";
            files.push_back(path);
            if (made)
                continue;
            DogRecord r;
            const std::string n = std::to_string(i);
            r.Name = "Dog " + n;
            r.Registration = "REG-" + n;
            r.Gender = perGeneration == 1 ? "" : i % 2 ? "F" : "M";
            r.Breed = "Beagle";
            r.DateBorn = "2015-04-0" + std::to_string(i % 9 + 1);
            const int generation = i / perGeneration;
            if (perGeneration == 1) {
                for (auto [parent, nameOf, registrationOf] :
                     {std::tuple{i - 1, &r.SireName, &r.SireRegistration}, std::tuple{i - 2, &r.DamName, &r.DamRegistration}})
                    if (parent >= 0) {
                        *nameOf = "Dog " + std::to_string(parent);
                        *registrationOf = "REG-" + std::to_string(parent);
                    }
            } else if (generation > 0) {
                const int back = generation > 1 && random() % 5 == 0 ? 2 : 1;
                const int sire = (generation - back) * perGeneration + 2 * static_cast<int>(random() % static_cast<unsigned>(sires));
                const int dam = (generation - 1) * perGeneration + 2 * static_cast<int>(random() % static_cast<unsigned>(perGeneration / 2)) + 1;
                r.SireName = "Dog " + std::to_string(sire);
                r.SireRegistration = "REG-" + std::to_string(sire);
                r.DamName = "Dog " + std::to_string(dam);
                r.DamRegistration = "REG-" + std::to_string(dam);
            }
            r.Breeding.push_back({"2019-01-01", "Partner", "2019-03-01", "L-1", "4"});
            r.Medical.push_back({"2018-05-01", "yes", "2018-06-01", "clear", "note"});
            std::ofstream(path, std::ios::binary) << recordToXml(r);
        }
        if (!made)
            std::ofstream(done) << "made\n";
    }
};

inline BigKennel &big100k()
{
    static BigKennel k("k100k-25g", 100000, 4000, 200);
    return k;
}

// 10,000 dogs in one line bred parent to offspring: 10,000 generations deep.
inline BigKennel &bigChain10k()
{
    static BigKennel k("k10k-chain", 10000, 1, 1);
    return k;
}

inline BigKennel &big10k50()
{
    static BigKennel k("k10k-50g-20sires", 10000, 200, 20);
    return k;
}

} // namespace velmaro::bench
