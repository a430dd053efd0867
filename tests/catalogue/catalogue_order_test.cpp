// SORTFILES ordering of the catalogue and the marking of AUTOINCLUDE files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue_order.h"
#include "catalogue_fixture.h"

namespace {

using namespace catalogue;
using cattest::CatalogueTest;

// Checks sortCatalogue and markAutoIncludes by filling the catalogue in a known order, running one
// of them and comparing the entries that result. The sorting tests set the switches in core::setup
// before the call. Most expectations are whole listings from order(), so a misplaced entry and a
// wrong mark both show up as a text difference.
class CatalogueOrder : public CatalogueTest {
  protected:
    void addAutoInclude(std::uint8_t drive, const std::string& directory,
                        const std::string& fileName) {
        testsupport::EntryBuilder(fileName).drive(drive).directory(directory).addAsAutoInclude();
    }
    // The entries as "directory fileName" (with a * when selected), one line each.
    static std::string order() {
        // The drive is not printed, so entries that differ only by drive are told apart by their
        // position.
        std::string text;
        for (int i = 0; i < entryCount; ++i) {
            const WadEntry& e = cattest::entry(i);
            text += e.directory + " " + e.fileName + (e.selected ? " *" : "") + "\n";
        }
        return text;
    }
};

TEST_F(CatalogueOrder, SortsByNameOrInfoKeepingTheOrderOfEqualKeys) {
    struct Case {
        const char* what;
        std::uint8_t sortFiles;
        std::uint8_t sortByName;
        std::string order;
    };
    // Names compare by byte value, so '_' (0x5F) and 'a' (0x61) come after 'Z' (0x5A). In the INFO
    // case "E1-E2M1" precedes "E1M1" because '-' is below 'M', and ab.WAD precedes \W AB.WAD
    // because 'c' is below 's' in the same column.
    const Case cases[] = {
        {"no SORTFILES keeps the search order", 0, 1,
         "\\W ZED.WAD\n\\W AB.WAD\n\\W A.WAD\n\\W 9LIVES.WAD\n\\W _X.WAD\n\\V AB.WAD\n"
         "\\W ab.WAD\n"},
        {"NAME: blank before digit before letter, equal names in search order", 1, 1,
         "\\W 9LIVES.WAD\n\\W A.WAD\n\\W AB.WAD\n\\V AB.WAD\n\\W ZED.WAD\n\\W _X.WAD\n"
         "\\W ab.WAD\n"},
        {"INFO: new entries, no-map kinds, maps, then kind words", 1, 0,
         "\\W A.WAD\n\\W ab.WAD\n\\W AB.WAD\n\\W 9LIVES.WAD\n\\W ZED.WAD\n\\V AB.WAD\n"
         "\\W _X.WAD\n"},
    };
    const std::pair<const char*, const char*> files[] = {
        {"ZED.WAD", " E1M1           "}, {"AB.WAD", " -         sm   "},
        {"A.WAD", "                "},   {"9LIVES.WAD", " E1-E2M1       "},
        {"_X.WAD", " sprites        "},  {"AB.WAD", " E2M1           "},
        {"ab.WAD", " -         c    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the seven entries afresh in search order; otherwise it would start from
        // the sorted entries of the case before.
        releaseCatalogue();
        for (std::size_t i = 0; i < std::size(files); ++i) {
            // Index 5 is the second AB.WAD. Its own directory makes it visible whether the two
            // equal names kept their order.
            addEntry(0, i == 5 ? "\\V" : "\\W", files[i].first).infoText = files[i].second;
        }
        core::setup.sortFiles = c.sortFiles;
        core::setup.sortByName = c.sortByName;
        sortCatalogue();
        EXPECT_EQ(order(), c.order);
    }
}

TEST_F(CatalogueOrder, InfoKeysEndAtTheirFirstZeroByteAndCompareAsUnsignedBytes) {
    // Texts read from a damaged info file: a zero byte ends the text, as it ends it on the
    // screen, so what follows it neither orders nor unsettles equal keys.
    const std::pair<const char*, std::string> files[] = {
        {"ZEROB.WAD", std::string(" \0B", 3) + std::string(13, ' ')},
        {"ZEROA.WAD", std::string(" \0A", 3) + std::string(13, ' ')},
        {"HIGH.WAD", " \xE9" + std::string(14, ' ')},
        {"LOWER.WAD", " z" + std::string(14, ' ')},
        {"MARK.WAD", " !" + std::string(14, ' ')},
    };
    for (const auto& [name, infoText] : files) {
        addEntry(0, "\\W", name).infoText = infoText;
    }
    core::setup.sortFiles = true;
    core::setup.sortByName = false;
    sortCatalogue();
    // ZEROB and ZEROA both shrink to one blank and keep the order they were added in, although 'B'
    // is above 'A'. The byte 0xE9 is 233 unsigned and comes last; as a signed char it would be -23
    // and sort before '!'.
    EXPECT_EQ(order(), "\\W ZEROB.WAD\n\\W ZEROA.WAD\n\\W MARK.WAD\n\\W LOWER.WAD\n"
                       "\\W HIGH.WAD\n");
}

TEST_F(CatalogueOrder, SortsAReversedThousandInFull) {
    // Added from F999 down to F000, so no entry starts in its final place. The zero padding makes
    // byte order equal to number order, hence entry i must be number i.
    for (int i = 999; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.WAD", i);
        addEntry(0, ".", name);
    }
    core::setup.sortFiles = true;
    sortCatalogue();
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.WAD", i);
        // ASSERT stops at the first wrong place instead of reporting up to a thousand.
        ASSERT_EQ(cattest::entry(i).fileName, name);
    }
}

TEST_F(CatalogueOrder, AutoIncludesSelectTheFirstExactMatch) {
    addEntry(0, "\\WADS", "A.WAD");
    // The same directory and name on drive 3 stands first, so a match that ignored the drive would
    // mark this entry.
    addEntry(3, "\\WADS", "B.WAD");
    addEntry(0, "\\WADS", "B.WAD");
    addEntry(0, "\\WADS", "B.WAD");
    addEntry(0, "WADS", "C.WAD");
    addEntry(0, "\\WADS", "D.WAD");
    addAutoInclude(0, "\\WADS", "B.WAD"); // the first of the two drive-0 entries
    // A repeat must neither clear the mark nor move on to the second drive-0 entry.
    addAutoInclude(0, "\\WADS", "B.WAD"); // the same again: still only the first
    addAutoInclude(0, "\\WADS", "C.WAD"); // absolute against relative: nothing
    addAutoInclude(0, "\\wads", "D.WAD"); // letter case counts: nothing
    addAutoInclude(0, "\\WADS", "E.WAD"); // no such entry: nothing
    markAutoIncludes();
    EXPECT_EQ(order(), "\\WADS A.WAD\n\\WADS B.WAD\n\\WADS B.WAD *\n\\WADS B.WAD\nWADS C.WAD\n"
                       "\\WADS D.WAD\n");
}

} // namespace
