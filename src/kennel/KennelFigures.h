// Every dog's COI and completeness kept in the scan cache's folder, so that a second look at a
// kennel whose links have not changed computes none of them again.
#pragma once

#include "kennel/Pedigree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmaro {

// The version of the way the figures are computed. Whoever changes what coiOfEveryDog gives for
// the same links (a mended sum, another reading of the generations, another completeness) raises
// it, so that figures kept by an earlier program are computed again rather than believed.
inline constexpr uint32_t kFiguresMethod = 2;

// Where the figures of folder over the given generations are kept in cacheFolder.
std::string kennelFiguresPath(const std::string &cacheFolder, const std::string &folder, int generations);

// The figures as bytes and back. The bytes hold, with the figures, everything they are computed
// from: the method's version, the generations and every animal's dam and sire as the kennel linked
// them. Reading gives false for anything that is not a whole file, or whose method, links or
// generations are not the kennel's. method is for tests; the program always writes kFiguresMethod.
std::string kennelFiguresBytes(const Kennel &kennel, int generations, const std::vector<DogCoi> &figures,
                               uint32_t method = kFiguresMethod);
bool parseKennelFigures(const std::string &bytes, const Kennel &kennel, int generations, std::vector<DogCoi> &figures);

// coiOfEveryDog, taken from cacheFolder when the kennel's links are the ones the figures there were
// computed from, else computed and kept there (owner-only, replaced atomically, never through a
// link). With cacheFolder "" this is coiOfEveryDog. fromCache, when given, tells which it was.
std::vector<DogCoi> coiOfEveryDogCached(const Kennel &kennel, int generations, const std::string &cacheFolder,
                                        const std::string &folder, bool *fromCache = nullptr);

} // namespace velmaro
