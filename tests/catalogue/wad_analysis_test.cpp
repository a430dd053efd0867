// What the analysis of one WAD file records, and how it fails on damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue/wad_analysis.h"
#include "catalogue_fixture.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/scripted_input.h"

namespace {

using namespace catalogue;
using cattest::CatalogueTest;
using testsupport::exitCodeOf;

// A PWAD header: identification, lump count and directory offset.
std::string headerBytes(std::int32_t lumpCount, std::int32_t offset) {
    std::string bytes = "PWAD";
    for (const std::int32_t value : {lumpCount, offset}) {
        const auto word = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((word >> shift) & 0xFF);
        }
    }
    return bytes;
}

constexpr std::int32_t MostLumps = 2147483647;
constexpr std::int64_t EntryBytes = 16;

const char* const MapLumps = "THINGS:10 LINEDEFS:14 SIDEDEFS:30 VERTEXES:4 SEGS:12 SSECTORS:4 "
                             "NODES:28 SECTORS:26 REJECT:1 BLOCKMAP:8";

class WadAnalysis : public CatalogueTest {
  protected:
    void SetUp() override { startIn("c/GAMES"); }

    // Writes C:\GAMES\TEST.WAD as a header alone that claims lumpCount lumps at offset, the
    // file then cut or stretched (sparse, all zeros) to size bytes, and makes it entry 0.
    WadEntry& rawWad(std::int32_t lumpCount, std::int32_t offset, std::int64_t size) {
        tree.write("c/GAMES/TEST.WAD", headerBytes(lumpCount, offset));
        std::filesystem::resize_file(tree.path("c/GAMES/TEST.WAD"),
                                     static_cast<std::uintmax_t>(size));
        if (entryCount == 0) {
            addEntry(0, ".", "TEST.WAD");
        }
        return cattest::entry(0);
    }

    // Writes C:\GAMES\TEST.WAD and makes it entry 0.
    WadEntry& wad(const std::string& description) {
        writeWad("c/GAMES/TEST.WAD", description);
        if (entryCount == 0) {
            addEntry(0, ".", "TEST.WAD");
        }
        return cattest::entry(0);
    }
};

TEST_F(WadAnalysis, LumpNamesGiveMapsAndKinds) {
    struct Case {
        const char* what;
        std::string description;
        std::uint8_t kinds;
        std::uint32_t maps;
    };
    const Case cases[] = {
        {"lower-case identification", "--magic=pwad E1M1", 0, 0x1},
        {"IWAD", "--iwad E3M9", 0, 1U << 26},
        {"mixed-case IWAD", "--magic=iWaD E2M1", 0, 1U << 9},
        {"no lumps", "", 0, 0},
        {"a count of 0 reads nothing", "--count=0 PLAYPAL:768", 0, 0},
        {"a negative count reads nothing", "--count=-1 PLAYPAL:768", 0, 0},
        {"two maps with their lumps", std::string("E1M3 ") + MapLumps + " E1M4 " + MapLumps, 0,
         0xC},
        {"PLAYPAL is palette, not sprites", "PLAYPAL:768", KindPalette, 0},
        {"COLORMAP is palette, not sprites", "COLORMAP:8704", KindPalette, 0},
        {"DEMO2", "DEMO2:100", KindDemos, 0},
        {"DSPISTOL", "DSPISTOL:500", KindSounds, 0},
        {"DPPISTOL", "DPPISTOL:50", KindSounds, 0},
        {"D_E1M1 is music, not a map", "D_E1M1:900", KindMusic, 0},
        {"GENMIDI", "GENMIDI:300", KindMusic, 0},
        {"DMXGUS", "DMXGUS:300", KindMusic, 0},
        {"sprites between markers at position 0", "S_START@0 TROOA1:64 SARGB2:64 S_END@0",
         KindSprites, 0},
        {"markers at a real position are graphics", "S_START S_END", KindGraphics, 0},
        {"an empty name is nothing", ":20", 0, 0},
        {"a longer map name matches its prefix", "E1M10:5", 0, 0x1},
        {"letter case of names is ignored", "e2m2 troo demo1 d_runnin",
         KindDemos | KindSprites | KindMusic, 1U << 10},
        {"a name shorter than every pattern", "D DEM DEMX E4M1 E1M", KindGraphics, 0},
        {"a first character that no pattern has", "_E1M1 1PLAYPAL", KindGraphics, 0},
        {"bytes above 127 are not letters",
         "E1\xED"
         "1 \xC4"
         "EMO1",
         KindGraphics, 0},
        {"8 characters compared on all 8", "BLOCKMAP:8", 0, 0},
        {"8 characters, the last one differs", "BLOCKMAQ:8", KindGraphics, 0},
        {"8 characters without a zero byte", "E1M1XXXX E2M3ABCD", 0, 0x1 | (1U << 11)},
        {"everything at once",
         "E1M1 THINGS PLAYPAL DEMO1 DSPISTOL D_E1M1 S_START@0 POSSA1 S_END@0 TITLEPIC:100", 0x3F,
         0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WadEntry& entry = wad(c.description);
        entry.contentKinds = 0xC0;
        entry.mapMask = 0xF0000000;
        analyseWad(0, false);
        EXPECT_EQ(entry.contentKinds, c.kinds);
        EXPECT_EQ(entry.mapMask, c.maps);
    }
}

// The pattern list as the rules state it, in order: the first pattern that a name begins with
// (letters compared without case) decides.
struct ReferencePattern {
    std::string prefix;
    std::uint8_t kinds;
    int map; // -1: no map
};

std::vector<ReferencePattern> referencePatterns() {
    std::vector<ReferencePattern> patterns;
    for (const char* p : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS", "NODES",
                          "SECTORS", "REJECT", "BLOCKMAP", "INFOPACK", "PLATFORM"}) {
        patterns.push_back({p, 0, -1});
    }
    patterns.push_back({"PLAYPAL", KindPalette, -1});
    patterns.push_back({"COLORMAP", KindPalette, -1});
    patterns.push_back({"DEMO", KindDemos, -1});
    for (int k = 0; k < 27; ++k) {
        const char map[] = {'E', char('1' + k / 9), 'M', char('1' + k % 9), '\0'};
        patterns.push_back({map, 0, k});
    }
    const char* const sprites[] = {
        "SARG", "TROO", "BOSS", "PLAY", "POSS", "SPOS", "SKUL", "HEAD", "CYBR", "SPID",
        "CHG",  "SAW",  "PIS",  "PBU",  "PSH",  "BAL",  "PUF",  "BLU",  "MIS",  "TFO",
        "PUN",  "SHT",  "PLS",  "BFG",  "BFS",  "BFE",  "POL",  "CAND", "CBRA", "SHOT",
        "MGUN", "LAUN", "CSAW", "CLIP", "SHEL", "ROCK", "STIM", "MEDI", "ARM",  "BAR",
        "COLU", "BPAK", "BROK", "AMMO", "SBOX", "ELEC", "BKEY", "YKEY", "RKEY", "SUIT",
        "PVIS", "BEXP", "PMAP", "PIN",  "BON",  "SOUL", "TRED", "POL",  "COL",  "FSKU",
        "CEYE", "TRE",  "SMI",  "BSKU", "RSKU", "YSKU", "TRE",  "PLAS", "BFUG", "CELL",
        "PSTR", "CELP", "GOR",  "TGRN", "TBLU", "SMRT", "SMBT", "SMGT"};
    static_assert(std::size(sprites) == 78);
    for (const char* p : sprites) {
        patterns.push_back({p, KindSprites, -1});
    }
    patterns.push_back({"DS", KindSounds, -1});
    patterns.push_back({"DP", KindSounds, -1});
    for (const char* p : {"D_", "GENMIDI", "DMXGUS"}) {
        patterns.push_back({p, KindMusic, -1});
    }
    return patterns;
}

// What one lump of this name adds: its first pattern's kind and map; graphics when none
// matches, the name is not empty and the lump's data is not at position 0.
void addReferenceClass(const std::vector<ReferencePattern>& patterns, const std::string& name,
                       bool hasData, std::uint8_t& kinds, std::uint32_t& maps) {
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    for (const ReferencePattern& p : patterns) {
        bool match = name.size() >= p.prefix.size();
        for (std::size_t i = 0; match && i < p.prefix.size(); ++i) {
            match = upper(name[i]) == p.prefix[i];
        }
        if (match) {
            kinds |= p.kinds;
            maps |= p.map < 0 ? 0 : std::uint32_t{1} << p.map;
            return;
        }
    }
    if (!name.empty() && hasData) {
        kinds |= KindGraphics;
    }
}

// The first matching pattern of the whole list decides, exactly as a scan of the list in order.
TEST_F(WadAnalysis, FirstMatchIsThatOfTheOrderedPatternList) {
    const std::vector<ReferencePattern> patterns = referencePatterns();
    ASSERT_EQ(patterns.size(), 125U);

    // Every pattern, cut, extended, in lower case, and with its last letter changed.
    std::vector<std::string> names;
    for (const ReferencePattern& p : patterns) {
        const std::string& prefix = p.prefix;
        std::string lower = prefix;
        for (char& c : lower) {
            c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        }
        names.push_back(prefix);
        names.push_back(lower);
        names.push_back(prefix.substr(0, prefix.size() - 1));
        names.push_back((prefix + "A1B2C3D4").substr(0, 8));
        std::string changed = prefix;
        changed.back() = changed.back() == 'Q' ? 'X' : 'Q';
        names.push_back(changed);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        WadEntry& entry = wad(name + ":4");
        analyseWad(0, false);
        std::uint8_t kinds = 0;
        std::uint32_t maps = 0;
        addReferenceClass(patterns, name, true, kinds, maps);
        EXPECT_EQ(entry.contentKinds, kinds);
        EXPECT_EQ(entry.mapMask, maps);
    }
}

// The analysis takes a lump's class from the lump before it when their names begin alike, and
// from names it has seen before: runs of such names, with the long patterns whose first four
// letters other names share (PLAYPAL and PLAYA1, COLORMAP and COLOA1, THINGS and THINX),
// markers at position 0 and letter case mixed in, give what the names one by one give.
TEST_F(WadAnalysis, RunsOfAlikeNamesGiveWhatEachNameGives) {
    const std::vector<ReferencePattern> patterns = referencePatterns();
    const char* const vocabulary[] = {
        "PLAYPAL",  "PLAYA1",   "PLAYPALX", "playpal",  "PLAY",   "PLATFORM", "PLATE1",
        "COLORMAP", "COLOA1",   "COLU",     "COLUA1",   "COL",    "THINGS",   "THINX",
        "things",   "LINEDEFS", "LINEA1",   "SECTORS",  "SECTA1", "SEGS",     "SEGSX",
        "E1M1",     "E1M1X",    "e1m1",     "E1M",      "D_E1M1", "DMXGUS",   "DMXGX",
        "GENMIDI",  "GENMX",    "POSSA1",   "POSSB2C8", "possa1", "WALL00",   "WALL01",
        "DS",       "DSPISTOL", "DEMO1",    "DEM",      "",       "S_START",  "TROOA1"};
    std::mt19937 random(20261220);
    const auto below = [&](std::size_t limit) {
        return static_cast<std::size_t>(random() % limit);
    };
    for (int trial = 0; trial < 200; ++trial) {
        std::string description;
        std::uint8_t kinds = 0;
        std::uint32_t maps = 0;
        const std::size_t runs = 1 + below(6);
        for (std::size_t run = 0; run < runs; ++run) {
            const std::string name = vocabulary[below(std::size(vocabulary))];
            for (std::size_t copies = 1 + below(4); copies > 0; --copies) {
                const bool hasData = below(3) != 0;
                description += " " + name + (hasData ? ":4" : "@0");
                addReferenceClass(patterns, name, hasData, kinds, maps);
            }
        }
        SCOPED_TRACE(description);
        WadEntry& entry = wad(description);
        analyseWad(0, false);
        EXPECT_EQ(entry.contentKinds, kinds);
        EXPECT_EQ(entry.mapMask, maps);
    }
}

// Names made of the patterns' own first characters, cut and extended at random, in both cases
// and with bytes that no pattern has (digits, '_', '[', bytes of 128 and above), in runs that
// share their first two, four or all of their characters: the first match of the ordered list
// decides every one of them.
TEST_F(WadAnalysis, NamesAtRandomGiveWhatTheOrderedListGives) {
    const std::vector<ReferencePattern> patterns = referencePatterns();
    const std::string extra = "AaEeMmPpSs19_[\xC3\xA9";
    std::mt19937 random(20270114);
    const auto below = [&](std::size_t limit) {
        return static_cast<std::size_t>(random() % limit);
    };
    const auto randomName = [&] {
        std::string name = patterns[below(patterns.size())].prefix;
        name.resize(below(name.size() + 1));
        while (name.size() < 8 && below(3) != 0) {
            name += extra[below(extra.size())];
        }
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z' && below(4) == 0) {
                c = static_cast<char>(c + 32);
            }
        }
        return name;
    };
    for (int trial = 0; trial < 300; ++trial) {
        std::string description;
        std::uint8_t kinds = 0;
        std::uint32_t maps = 0;
        std::string name = randomName();
        for (std::size_t lumps = 1 + below(12); lumps > 0; --lumps) {
            if (below(3) == 0) {
                // The next name shares the first two, four or all characters of this one.
                const std::size_t kept = std::vector<std::size_t>{2, 4, 8}[below(3)];
                const std::string next = randomName();
                name = (name.substr(0, kept) + next).substr(0, 8);
            } else {
                name = randomName();
            }
            if (name.empty()) {
                continue;
            }
            const bool hasData = below(3) != 0;
            description += " " + name + (hasData ? ":4" : "@0");
            addReferenceClass(patterns, name, hasData, kinds, maps);
        }
        if (description.empty()) {
            continue;
        }
        SCOPED_TRACE(description);
        WadEntry& entry = wad(description);
        analyseWad(0, false);
        EXPECT_EQ(entry.contentKinds, kinds);
        EXPECT_EQ(entry.mapMask, maps);
    }
}

TEST_F(WadAnalysis, TwoCallsGiveTheSameResult) {
    WadEntry& entry = wad("E1M2 DSPISTOL:10 TITLEPIC:20");
    analyseWad(0, false);
    const auto kinds = entry.contentKinds;
    const auto maps = entry.mapMask;
    analyseWad(0, false);
    EXPECT_EQ(entry.contentKinds, kinds);
    EXPECT_EQ(entry.mapMask, maps);
    wad("PLAYPAL:768");
    analyseWad(0, false);
    EXPECT_EQ(entry.contentKinds, KindPalette);
    EXPECT_EQ(entry.mapMask, 0U);
}

TEST_F(WadAnalysis, DamagedFilesEndTheRunNamingTheFile) {
    struct Case {
        const char* what;
        std::string description;
        bool exists; // false: no file at all
        std::string message;
    };
    const Case cases[] = {
        {"short header", "E1M1 --truncate=11", true, "ERROR - Error reading file TEST.WAD\n"},
        {"empty file", "--truncate=0", true, "ERROR - Error reading file TEST.WAD\n"},
        {"wrong identification", "--magic=JWAD E1M1", true,
         "ERROR - File TEST.WAD is not a WAD file\n"},
        {"identification of three letters", "--magic=WAD E1M1", true,
         "ERROR - File TEST.WAD is not a WAD file\n"},
        {"directory past the end", "--dirofs=100000 E1M1", true,
         "ERROR - Error reading file TEST.WAD\n"},
        {"negative directory offset", "--dirofs=-16 E1M1", true,
         "ERROR - Error reading file TEST.WAD\n"},
        {"directory cut off", "--count=3 E1M1 E1M2", true, "ERROR - Error reading file TEST.WAD\n"},
        {"entry cut short", "E1M1 E1M2 --truncate=40", true,
         "ERROR - Error reading file TEST.WAD\n"},
        {"huge count", "--count=2147483647 E1M1", true, "ERROR - Error reading file TEST.WAD\n"},
        // Last: a directory's names are read once per run, as DOSBox keeps them.
        {"missing file", "", false, "ERROR - Error opening file TEST.WAD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(tree.path("c/GAMES/TEST.WAD"));
        if (c.exists) {
            wad(c.description);
        } else if (entryCount == 0) {
            addEntry(0, ".", "TEST.WAD");
        }
        run.error.clear();
        // The fatal exit releases the catalogue, so each case makes its entry afresh.
        EXPECT_EQ(exitCodeOf([] { analyseWad(0, false); }), 1);
        EXPECT_EQ(run.error, c.message);
        EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
    }
}

// A directory that claims more than 1,048,576 lumps, or that would pass the end of the file,
// fails before any of it is read; a sparse file claiming two billion lumps is not read for
// minutes. Directories up to the limit and up to the end of the file are read whole.
TEST_F(WadAnalysis, ImpossibleDirectoriesFailUnreadAndPossibleOnesAreReadWhole) {
    struct Case {
        const char* what;
        std::int32_t lumpCount;
        std::int32_t offset;
        std::int64_t size;
        bool fails;
    };
    const Case cases[] = {
        {"2^31-1 lumps in a sparse file that holds them", MostLumps, 12,
         12 + EntryBytes * MostLumps, true},
        {"2^31-1 lumps in a 4 KB file", MostLumps, 12, 4096, true},
        {"one lump over the limit, the file holds them", 1'048'577, 12, 12 + EntryBytes * 1'048'577,
         true},
        {"the directory passes the end by one byte", 2, 12, 12 + 2 * EntryBytes - 1, true},
        {"the directory starts past the end", 1, 100'000, 4096, true},
        {"the directory starts at the end", 1, 4096, 4096, true},
        {"the limit itself is read", 1'048'576, 12, 12 + EntryBytes * 1'048'576, false},
        {"the directory ends at the end of the file", 3, 4096 - 3 * 16, 4096, false},
        {"the directory lies inside the file", 3, 100, 4096, false},
        {"an empty directory past the end reads nothing", 0, 100'000, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rawWad(c.lumpCount, c.offset, c.size);
        run.error.clear();
        const platform::BlockReadCounts before = platform::blockReadCounts();
        const int code = exitCodeOf([] { analyseWad(0, false); });
        const std::uint64_t bytes = platform::blockReadCounts().bytes - before.bytes;
        if (c.fails) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(run.error, "ERROR - Error reading file TEST.WAD\n");
            EXPECT_EQ(bytes, 12U) << "only the header is read";
        } else {
            EXPECT_EQ(code, -1) << run.error;
            EXPECT_EQ(cattest::entry(0).contentKinds, 0) << "all-zero entries are nothing";
            EXPECT_EQ(bytes, 12U + static_cast<std::uint64_t>(EntryBytes * c.lumpCount));
        }
        std::filesystem::remove(tree.path("c/GAMES/TEST.WAD"));
    }
}

// The directory comes in large blocks, not entry by entry: the header and a directory of
// 20,000 entries take a handful of reads, and the last block's entries count as the first's.
TEST_F(WadAnalysis, ALargeDirectoryIsReadInAFewBlocks) {
    WadEntry& entry = wad("TROOA1:4 WALL:4*19998 E3M9");
    const platform::BlockReadCounts before = platform::blockReadCounts();
    analyseWad(0, false);
    EXPECT_LE(platform::blockReadCounts().reads - before.reads, 8U);
    EXPECT_EQ(entry.contentKinds, KindSprites | KindGraphics);
    EXPECT_EQ(entry.mapMask, 1U << 26);
}

TEST_F(WadAnalysis, ChangeDirectoryVariantAnalysesInTheEntrysDirectoryAndComesBack) {
    tree.mount('D');
    writeWad("d/WADS/NEW/MAP.WAD", "E1M5");
    writeWad("c/GAMES/MAP.WAD", "E1M1");
    platform::changeDirectory("D:\\WADS");
    addEntry(4, "NEW", "MAP.WAD");
    analyseWad(0, true);
    EXPECT_EQ(cattest::entry(0).mapMask, 1U << 4);
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
    platform::selectDrive(4);
    EXPECT_EQ(platform::currentDirectory(), "D:\\WADS");
    platform::selectDrive(3);

    // A directory that cannot be entered: the file is looked for where the drive stands.
    addEntry(0, "\\NOWHERE", "MAP.WAD");
    analyseWad(1, true);
    EXPECT_EQ(cattest::entry(1).mapMask, 1U);
    EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
}

// Whole runs over the sparse WAD that claims 2^31-1 lumps: the rebuild and AUTO SELECT, which
// analyses the marked files again, end at once with the reading message on a restored screen.
TEST(ImpossibleWadRun, RebuildAndAutoSelectEndWithTheReadingMessage) {
    namespace key = testsupport::key;
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* config;
        std::string stdoutText;
    };
    const Case cases[] = {
        {"/R", {"/R"}, "WADDIR C:\\WADS\n", "Searching for WAD files ...\n"},
        {"AUTO SELECT under NOSEARCH", {}, "WADDIR C:\\WADS\nNOSEARCH\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::DosTree tree;
        tree.write("c/GAMES/KESTREL.CFG", c.config);
        tree.write("c/GAMES/WADS.DSC", "3 \\WADS HUGE.WAD x\r\n");
        tree.write("c/WADS/HUGE.WAD", headerBytes(MostLumps, 12));
        std::filesystem::resize_file(tree.path("c/WADS/HUGE.WAD"),
                                     static_cast<std::uintmax_t>(12 + EntryBytes * MostLumps));
        tree.startIn("c/GAMES");
        testsupport::MemoryDisplay display;
        testsupport::ScriptedInput input(false);
        input.press(key::Space).type("a").press(key::Enter);
        const auto result = testsupport::runProgram(c.arguments, &display, &input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, "ERROR - Error reading file HUGE.WAD\n");
        EXPECT_EQ(result.output, c.stdoutText);
        EXPECT_FALSE(display.modeSet);
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
    }
}

} // namespace
