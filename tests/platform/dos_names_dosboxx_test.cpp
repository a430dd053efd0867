// DOSBox-X's 8.3 names for host names and the names it opens, as measured in DOSBox-X
// (tests/scripts/dosboxx_names.sh holds the same names up against it), and the DOS layer
// naming a mounted directory by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosboxx.h"
#include "support/dos_tree.h"

namespace {

using testsupport::namesFound;

using platform::dosnames::dosboxx::assignDosNames;
using platform::dosnames::dosboxx::isOpenableName;
using platform::dosnames::dosboxx::reachedByName;

TEST(DosBoxXNames, HostNamesTakeTheNamesDosBoxXGivesThem) {
    struct Case {
        const char* what;
        std::vector<std::string> hosts; // in directory-read order
        std::vector<std::string> dos;
    };
    const Case cases[] = {
        {"a plain name is its upper case",
         {"doom.wad", "Short.WAD", "a~1.wad", "q~b.wad"},
         {"DOOM.WAD", "SHORT.WAD", "A~1.WAD", "Q~B.WAD"}},
        {"characters an 8.3 name cannot hold become '_' in an alias",
         {"x+y.wad", "a,b.wad", "a;b.wad", "a=b.wad", "a[b.wad", "a]b.wad"},
         {"X_Y~1.WAD", "A_B~1.WAD", "A_B~2.WAD", "A_B~3.WAD", "A_B~4.WAD", "A_B~5.WAD"}},
        {"other punctuation stays",
         {"a!b.wad", "a'b.wad", "a(b.wad", "a`b.wad", "a{b.wad"},
         {"A!B.WAD", "A'B.WAD", "A(B.WAD", "A`B.WAD", "A{B.WAD"}},
        {"blanks are dropped and force an alias",
         {"a b.wad", " lead.wad", "trail .wad"},
         {"AB~1.WAD", "LEAD~1.WAD", "TRAIL~1.WAD"}},
        {"a leading dot is dropped and forces an alias",
         {".hid", "..x", ".a.b", ".wad"},
         {"HID~1", "X~1", "A~1.B", "WAD~1"}},
        {"a second dot forces an alias that keeps the last extension",
         {"abc.def.wad", "x.y.z", "abc.tar.gz", "a."},
         {"ABC~1.WAD", "X~1.Z", "ABC~2.GZ", "A"}},
        {"long bases and extensions",
         {"abcdefghij.wad", "abcdefgh.wadx", "abcdefghij"},
         {"ABCDEF~1.WAD", "ABCDEF~2.WAD", "ABCDEF~3"}},
        {"case twins: the later one gets an alias",
         {"Case.wad", "CASE.wad"},
         {"CASE.WAD", "CASE~1.WAD"}},
        {"numbers follow the aliases so far, as in DOSBox",
         {"a~b.wad", "a..b.wad", "a.b.c.wad", "abcdefghij.wad"},
         {"A~B.WAD", "A~1.WAD", "A~2.WAD", "ABCDEF~1.WAD"}},
        {"an alias of a base with '~' in it",
         {"b.s.wad", "b~1.wad", "q~1~2.wad"},
         {"B~1.WAD", "B~1~2.WAD", "Q~1~2.WAD"}},
        {"a name turned into code page 437, and one it cannot hold not shown",
         {"caf\xC3\xA9.wad", "\xE6\x97\xA5.wad", "bad\xFF.wad", "\xC3\xBC x.wad"},
         {"CAF\x82.WAD", "", "", "\x81X~1.WAD"}},
        {"DOSBox-X's own files are not shown",
         {".DBLOCALFILE.wad", ".DBLOCALFILExyz.wad", ".DBLOCALFIL.wad"},
         {"DBLOCA~1.WAD", "", "DBLOCA~2.WAD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(assignDosNames(c.hosts), c.dos);
    }
}

// DOSBox-X reads a whole directory before it sorts it, so whether a name equals one given
// before is a binary search over the names in read order, which misses some: here the later
// case twin keeps the name, where a shorter directory gives it an alias.
TEST(DosBoxXNames, AnEqualEarlierNameIsFoundByASearchOverTheReadOrder) {
    const std::vector<std::string> hosts = {
        ".", "..", "Case.wad", "a b.wad", ".hid", "trail .wad", " lead.wad", "CASE.wad",
    };
    const std::vector<std::string> dos = assignDosNames(hosts);
    EXPECT_EQ(dos[2], "CASE.WAD");
    EXPECT_EQ(dos[7], "CASE.WAD");
    EXPECT_EQ(assignDosNames({".", "..", "Case.wad", "a b.wad", ".hid", "CASE.wad"})[5],
              "CASE~1.WAD");
    // Which of two entries of one name DOSBox-X opens depends on how it was built: neither.
    EXPECT_EQ(reachedByName(dos),
              (std::vector<bool>{true, true, false, true, true, true, true, false}));
}

TEST(DosBoxXNames, OnlyNamesDosBoxXOpensAsFilesCanBeReached) {
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"DOOM.WAD", true},     {"A!B.WAD", true},  {"A~1.WAD", true},   {"X_Y~1.WAD", true},
        {"CON.WAD", false},     {"nul", false},     {"COM1.TXT", false}, {"MSCD001.WAD", false},
        {"LPT3", false},        {"COM5.WAD", true}, {"A.B.C", false},    {".", false},
        {"CAF\x82.WAD", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isOpenableName(c.name), c.opens);
    }
}

class DosBoxXDialect : public ::testing::Test {
  protected:
    void TearDown() override { platform::dosnames::resetNamingDialect(); }
};

// A mounted directory listed and opened by DOSBox-X's names: the entries of a name that two
// entries share are neither listed nor opened, the others are.
TEST_F(DosBoxXDialect, TheDosLayerListsAndOpensEntriesByDosBoxXsNames) {
    testsupport::DosTree tree;
    platform::dosnames::setNamingDialect(platform::dosnames::dosboxx::dialect);
    for (const char* host : {"x+y.wad", "a b.wad", "doom.wad", "Case.wad", "CASE.wad", "con.wad"}) {
        tree.write(std::string("c/W/") + host, host);
    }
    // The case twins share a name or not by the order the directory reads them.
    const std::string names = namesFound("C:\\W\\*.*");
    EXPECT_TRUE(names == "AB~1.WAD DOOM.WAD X_Y~1.WAD" ||
                names == "AB~1.WAD CASE.WAD CASE~1.WAD DOOM.WAD X_Y~1.WAD")
        << names;
    EXPECT_EQ(platform::hostPathOf("C:\\W\\X_Y~1.WAD"), tree.path("c/W/x+y.wad"));
    EXPECT_EQ(platform::hostPathOf("C:\\W\\AB~1.WAD"), tree.path("c/W/a b.wad"));
    EXPECT_EQ(namesFound("C:\\W\\X+Y.WAD"), "");
    EXPECT_EQ(namesFound("C:\\W\\CON.WAD"), "");
}

} // namespace
