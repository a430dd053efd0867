// 8.3 names for host names, aliases, and DOS wildcard matching (pure functions).
#include <gtest/gtest.h>

#include <set>

#include "platform/host/dos_names.h"

namespace {

using platform::dosnames::assignDosNames;
using platform::dosnames::matchesPattern;

std::string nameAlone(const std::string& hostName) {
    return assignDosNames({hostName}).at(0);
}

TEST(DosNames, ShortNamesAreShownUpperCasedAndOthersGetAliases) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"doom2.wad", "DOOM2.WAD"},
        {"UPPER.TXT", "UPPER.TXT"},
        {"noext", "NOEXT"},
        {"a", "A"},
        {"x!#$%&-@.^_~", "X!#$%&-@.^_~"},
        {"{curly}.w}", "{CURLY}.W}"},
        {"\xc3\xa9t\xc3\xa9.wad", "\xc3\xa9T\xc3\xa9.WAD"}, // bytes 128-255 are valid
        {"Long File Name.wad", "LONGFI~1.WAD"},
        {"my map.wad", "MYMAP~1.WAD"},
        {"abcdefghi", "ABCDEF~1"},
        {"page.html", "PAGE~1.HTM"},
        {"a.b.c.txt", "ABC~1.TXT"},
        {"x+y=z.wad", "X_Y_Z~1.WAD"},
        {"semi;colon[1].wad", "SEMI_C~1.WAD"},
        {".profile", "PROFIL~1"},
        {".hidden.wad", "HIDDEN~1.WAD"},
        {"trailing.", "TRAILI~1"},
        {"ext.w a d", "EXT~1.WAD"},
        {"back\\slash*?.wad", "BACK_S~1.WAD"},
        {" .txt", "~1.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(nameAlone(c.host), c.dos);
    }
}

TEST(DosNames, PlainNamesWinOverAliasesAndCaseTwinsGetAliasesInByteOrder) {
    // Sorted in byte order, as the directory reader gives them.
    const std::vector<std::string> hosts = {
        "README.TXT",        "Readme.txt",   "long name one.wad",
        "long name two.wad", "longna~1.wad", "readme.txt",
    };
    const std::vector<std::string> expected = {
        "README.TXT",   "README~1.TXT", "LONGNA~2.WAD",
        "LONGNA~3.WAD", "LONGNA~1.WAD", "README~2.TXT",
    };
    EXPECT_EQ(assignDosNames(hosts), expected);
    EXPECT_EQ(assignDosNames(hosts), assignDosNames(hosts));
}

TEST(DosNames, ManySimilarLongNamesStayDistinctAndCutForWiderNumbers) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 1200; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "long file number %04d.wad", i);
        hosts.emplace_back(name);
    }
    const std::vector<std::string> names = assignDosNames(hosts);
    EXPECT_EQ(names[0], "LONGFI~1.WAD");
    EXPECT_EQ(names[8], "LONGFI~9.WAD");
    EXPECT_EQ(names[9], "LONGF~10.WAD");
    EXPECT_EQ(names[99], "LONG~100.WAD");
    EXPECT_EQ(names[999], "LON~1000.WAD");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(DosNames, WildcardsMatchBaseAndExtensionSeparately) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"DOOM2.WAD", "*.WAD", true},
        {"DOOM2.WAD", "*.wad", true},
        {"doom2.wad", "*.WAD", true},
        {"X.WAD", "*.WAD", true},
        {"WADS", "*.WAD", false},
        {"DOOM.WA", "*.WAD", false},
        {"NOEXT", "*.*", true},
        {"NOEXT", "*", true},
        {"DOOM2.WAD", "*", false},
        {"DOOM2.WAD", "*.*", true},
        {"DOOM2.WAD", "DOOM?.WAD", true},
        {"DOOM.WAD", "DOOM?.WAD", true},
        {"DOOM12.WAD", "DOOM?.WAD", false},
        {"DOOM2.WAD", "D*X.WAD", true},
        {"DOOM2.WAD", "DOOM2.W*", true},
        {"DOOM2.WAD", "DOOM2.W?", false},
        {"DOOM2.WAD", "DOOM2.WAD", true},
        {"DOOM2.WAD", "DOOM3.WAD", false},
        {".", "*.*", true},
        {"..", "*.*", true},
        {".", "*.WAD", false},
        {"..", "????????", true},
        {"A.B", "????????.???", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches);
    }
}

} // namespace
