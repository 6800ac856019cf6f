/*
 * Keeps every dog's COI figures in a file beside the scan cache and takes them back only when they
 * still fit the kennel. kennelFiguresBytes writes the header string, the method version, the
 * clamped generations, the dog and animal counts, each animal's dam and sire, each dog's three
 * figures, and finally a checksum of all the bytes before it. parseKennelFigures checks those same
 * parts in the same order and gives false at the first mismatch. coiOfEveryDogCached ties the two
 * together: it reads and parses the file, or else computes with coiOfEveryDog and writes the file
 * again.
 */
#include "kennel/KennelFigures.h"

#include "kennel/CacheBytes.h"
#include "kennel/KennelScan.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velmaro {

namespace {

// The file: this header, the method's version, the generations, the number of dogs and of animals,
// every animal's dam and sire, every dog's figures, and a checksum of everything before it.
constexpr char kFiguresMagic[] = "VelmaroKennelFigures 2\n";

// The figures for N generations and for any N below 1 are the same.
int figuresGenerations(int generations) { return std::max(generations, 1); }

} // namespace

std::string kennelFiguresPath(const std::string &cacheFolder, const std::string &folder, int generations)
{
    // Because the generations are clamped, a request for 0 and a request for 1 share one file
    // ending in ".coi1".
    return kennelCachePath(cacheFolder, folder) + ".coi" + std::to_string(figuresGenerations(generations));
}

std::string kennelFiguresBytes(const Kennel &kennel, int generations, const std::vector<DogCoi> &figures,
                               uint32_t method)
{
    std::string out(kFiguresMagic);
    const auto animals = static_cast<std::size_t>(kennel.animalCount());
    // The reserve covers the four leading numbers, 8 bytes per animal for dam and sire, the
    // figures, and the closing 8-byte checksum, so the appends below rarely reallocate.
    out.reserve(out.size() + 20 + animals * 8 + figures.size() * sizeof(DogCoi) + 8);
    putNumber(out, method);
    putNumber(out, static_cast<int32_t>(figuresGenerations(generations)));
    putNumber(out, static_cast<uint32_t>(kennel.size()));
    putNumber(out, static_cast<uint32_t>(animals));
    for (int a = 0; a < kennel.animalCount(); ++a) {
        putNumber(out, static_cast<int32_t>(kennel.animalDam(a)));
        putNumber(out, static_cast<int32_t>(kennel.animalSire(a)));
    }
    for (const DogCoi &figure : figures) {
        putNumber(out, figure.coi);
        putNumber(out, figure.completeness5);
        putNumber(out, figure.unknownAncestors);
    }
    // The checksum covers the header string too, and parseKennelFigures recomputes it over
    // everything except these last 8 bytes.
    putNumber(out, fnv1a(out.data(), out.size()));
    return out;
}

bool parseKennelFigures(const std::string &bytes, const Kennel &kennel, int generations, std::vector<DogCoi> &figures)
{
    figures.clear();
    const std::size_t magic = sizeof kFiguresMagic - 1;
    // The smallest acceptable input is the header string followed by the 8-byte checksum.
    if (bytes.size() < magic + 8 || bytes.compare(0, magic, kFiguresMagic) != 0)
        return false;
    const std::size_t end = bytes.size() - 8;
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + end, sizeof sum);
    if (sum != fnv1a(bytes.data(), end))
        return false;
    // The reader stops at end, so the checksum is never read as data.
    CacheReader in(bytes, end);
    in.skip(magic);
    uint32_t method = 0;
    int32_t keptGenerations = 0;
    uint32_t dogs = 0;
    uint32_t animals = 0;
    if (!in.number(method) || !in.number(keptGenerations) || !in.number(dogs) || !in.number(animals)
        || method != kFiguresMethod || keptGenerations != figuresGenerations(generations)
        || dogs != static_cast<uint32_t>(kennel.size()) || animals != static_cast<uint32_t>(kennel.animalCount()))
        return false;
    const std::size_t figureBytes = sizeof(double) * 2 + sizeof(uint64_t);
    // The exact length is required, so the unchecked reads below cannot run short; for example, 5
    // animals and 3 dogs need 5 × 8 + 3 × 24 = 112 bytes.
    if (in.left() != static_cast<std::size_t>(animals) * 8 + static_cast<std::size_t>(dogs) * figureBytes)
        return false;
    for (int a = 0; a < kennel.animalCount(); ++a) {
        int32_t dam = 0;
        int32_t sire = 0;
        in.number(dam);
        in.number(sire);
        // A single relinked parent makes every kept figure stale, so the whole file is rejected.
        if (dam != kennel.animalDam(a) || sire != kennel.animalSire(a))
            return false;
    }
    // figures stays empty on every false return, because it is only filled here, once every check
    // has passed.
    figures.resize(dogs);
    for (DogCoi &figure : figures) {
        in.number(figure.coi);
        in.number(figure.completeness5);
        in.number(figure.unknownAncestors);
    }
    return true;
}

std::vector<DogCoi> coiOfEveryDogCached(const Kennel &kennel, int generations, const std::string &cacheFolder,
                                        const std::string &folder, bool *fromCache)
{
    if (fromCache)
        *fromCache = false;
    // As the scan cache: kept only in a folder of the user's own, believed only when nobody else
    // can have written it.
    if (cacheFolder.empty() || !ensurePrivateFolder(cacheFolder))
        return coiOfEveryDog(kennel, generations);
    const std::string path = kennelFiguresPath(cacheFolder, folder, generations);
    std::vector<DogCoi> figures;
    std::string bytes;
    // A missing file, a failed read and a file that does not fit all lead to the same path: the
    // figures are computed again and the file is rewritten.
    if (readPrivateFile(path, bytes) && parseKennelFigures(bytes, kennel, generations, figures)) {
        if (fromCache)
            *fromCache = true;
        return figures;
    }
    figures = coiOfEveryDog(kennel, generations);
    AtomicWriteOptions write;
    write.replaceLinks = true;
    write.privateFile = true;
    // The result of the write is not checked, so the computed figures are returned whether or not
    // they were stored.
    replaceFileAtomically(path, kennelFiguresBytes(kennel, generations, figures), write);
    return figures;
}

} // namespace velmaro
