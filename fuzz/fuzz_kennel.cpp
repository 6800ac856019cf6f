// Fuzz target: the kennel's scan cache and its links. The input is read as a cache (sealed with the
// checksum it would carry, so the fuzzer reaches the parser rather than the checksum); what parses
// must be written back byte for byte. The dogs it holds are then linked, and every dog's COI and a
// test mating of the first two must stay within 0 and 1, with the common ancestors' shares adding up
// to the COI, whatever loops and duplicates the links make; every dog's COI computed for the whole
// kennel at once must be the one computed for that dog alone, and the figures kept in the cache must
// read back as they were, for those generations only.
#include "FuzzTarget.h"

#include "kennel/KennelFigures.h"
#include "kennel/KennelScan.h"
#include "kennel/Pedigree.h"

#include <cmath>

namespace {

// The cache's checksum: FNV-1a over every byte before it.
uint64_t fnv1a(const std::string &data)
{
    uint64_t hash = 1469598103934665603ULL;
    for (char c : data) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string checkCoi(const velmaro::Inbreeding &f, const char *what)
{
    double sum = 0;
    for (const velmaro::CommonAncestor &a : f.commonAncestors)
        sum += a.contribution;
    if (!(f.coi >= 0.0 && f.coi <= 1.0 + 1e-12))
        return std::string(what) + ": COI out of range";
    if (std::fabs(sum - f.coi) > 1e-9)
        return std::string(what) + ": the shares do not add up to the COI";
    return {};
}

std::string checkKennelInput(std::string_view bytes, const std::string &)
{
    using namespace velmaro;
    std::string sealed(bytes);
    const uint64_t checksum = fnv1a(sealed);
    sealed.append(reinterpret_cast<const char *>(&checksum), sizeof checksum);
    std::vector<KennelDog> dogs;
    if (!parseKennelCache(sealed, dogs))
        return {};
    if (kennelCacheBytes(dogs) != sealed)
        return "a cache read and written again differs";
    if (dogs.size() > 200)
        return {};
    const Kennel kennel(std::move(dogs));
    for (const int generations : {3, kDefaultCoiGenerations, kMaxGenerations}) {
        const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
        const std::string kept = kennelFiguresBytes(kennel, generations, every);
        std::vector<DogCoi> back;
        if (!parseKennelFigures(kept, kennel, generations, back) || back.size() != every.size())
            return "the figures kept are not read back";
        for (std::size_t i = 0; i < back.size(); ++i)
            if (back[i].coi != every[i].coi || back[i].completeness5 != every[i].completeness5
                || back[i].unknownAncestors != every[i].unknownAncestors)
                return "the figures read back differ from those kept";
        if (parseKennelFigures(kept, kennel, generations + 1, back)
            || parseKennelFigures(kept.substr(0, kept.size() - 1), kennel, generations, back))
            return "figures kept for other generations, or cut short, were taken";
        for (int i = 0; i < kennel.size(); ++i) {
            const Inbreeding one = inbreedingOf(kennel, i, generations);
            const std::string failure = checkCoi(one, "a dog");
            if (!failure.empty())
                return failure;
            const DogCoi &all = every[static_cast<std::size_t>(i)];
            if (std::fabs(all.coi - one.coi) > 1e-12 || all.completeness5 != one.completeness5
                || all.unknownAncestors != one.unknownAncestors)
                return "every dog's COI at once differs from one dog's";
            if (!(one.completeness5 >= 0.0 && one.completeness5 <= 1.0))
                return "completeness out of range";
        }
    }
    for (int i = 0; i < kennel.size(); ++i)
        pedigreeOf(kennel, i, kDefaultPedigreeGenerations);
    if (kennel.size() >= 2)
        return checkCoi(testMating(kennel, 0, 1, kMaxGenerations), "a test mating");
    return {};
}

} // namespace

VELMARO_FUZZ_TARGET(checkKennelInput)
