// Paths between QString and bytes: every byte string comes back as it went in, and a valid UTF-8
// path is the ordinary QString of its characters.
#include "platform/gui/NativePath.h"

#include <gtest/gtest.h>

namespace velmaro {
namespace {

TEST(NativePath, EveryPathSurvivesTheTripBothWays)
{
    const std::string paths[] = {
        "/home/anne/Dogs/Rex.dg4",
        "/home/anne/Dogs/Zo\xC3\xAB.dg4",      // UTF-8
        "/home/anne/Dogs/Zo\xEB.dg4",          // Latin-1
        "/srv/\xFF\xFE/\x80.dg4",              // bytes that start nothing
        "/srv/\xE2\x82/cut-short-\xF0\x9F\x90", // sequences cut short
        "/srv/\xED\xB2\x80.dg4",               // an encoded surrogate
        "/srv/\xF0\x9F\x90\x95 dog.dg4",       // a character beyond the first plane
        "/srv/\xF0\x9F\x90\x95\xEB.dg4",
        "",
    };
    for (const std::string &bytes : paths) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(nativePath(pathFromNative(bytes)), bytes);
    }
}

TEST(NativePath, ValidUtf8IsReadAsItsCharacters)
{
    EXPECT_EQ(pathFromNative("/d/Zo\xC3\xAB.dg4"), QString::fromUtf8("/d/Zo\xC3\xAB.dg4"));
    EXPECT_EQ(nativePath(QString::fromUtf8("/d/Zo\xC3\xAB.dg4")), "/d/Zo\xC3\xAB.dg4");
    EXPECT_EQ(pathFromNative("/d/Zo\xEB.dg4").size(), QString("/d/Zo?.dg4").size());
}

} // namespace
} // namespace velmaro
