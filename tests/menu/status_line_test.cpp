// The status line on row 12: the host name and DOS directory of the cursor's entry, cut to fit,
// the marked count and the page at its right end, repainted only where it changes; and whole
// screens with it against their golden files, from runs over real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "menu/file_list.h"
#include "menu/status_line.h"
#include "menu_fixture.h"
#include "support/dos_tree.h"
#include "support/wad_builder.h"

namespace menutest {
namespace {

using namespace menu;

std::string goldenPath(const std::string& name) {
    return std::string(KESTREL_SOURCE_DIR) + "/tests/menu/golden/" + name;
}

// Read in binary so that the bytes compare as stored. A file that cannot be opened gives an empty
// text, which differs from a painted screen.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void expectGolden(const MemoryDisplay& display, const std::string& name) {
    const std::string actual = display.dump();
    if (actual != readFile(goldenPath(name))) {
        const std::string written = ::testing::TempDir() + name;
        std::ofstream(written, std::ios::binary) << actual;
        // The test goes on after this, so one run can write the screens of several cases.
        ADD_FAILURE() << "screen differs from " << goldenPath(name) << "; it is in " << written;
    }
}

// A text of 80 columns: left from column 1, right ending at column 80.
std::string line(const std::string& left, const std::string& right) {
    std::string text(80, ' ');
    text.replace(0, left.size(), left);
    // The right text is placed by its length: "1 marked  page 1/1" has 18 characters and starts at
    // index 62, which is column 63.
    text.replace(80 - right.size(), right.size(), right);
    return text;
}

class StatusLine : public MenuTest {};

TEST_F(StatusLine, NamesTheCursorEntryAndCountsTheMarksAndPages) {
    struct Case {
        const char* name;
        int entries;
        int page;
        int cursor;
        int marked; // entries 1..marked are marked
        const char* directory;
        std::string expected;
    };
    // The cursor is a slot on the page, not an entry number: page 2, slot 3 is entry 2 * 54 + 3 =
    // 111. In the cut case the right text takes 18 columns and two stay blank before it, which
    // leaves 60 for name and directory. In the last case 54 entries would fill one page, but the
    // count of pages does not fall below the page shown.
    const Case cases[] = {
        {"first entry, one page", 3, 0, 1, 0, "\\WADS",
         line("W001.WAD  C:\\WADS", "0 marked  page 1/1")},
        {"a later page", 120, 2, 3, 19, "\\WADS",
         line("W111.WAD  C:\\WADS", "19 marked  page 3/3")},
        {"the root", 3, 0, 2, 1, "\\", line("W002.WAD  C:\\", "1 marked  page 1/1")},
        {"the start directory", 3, 0, 3, 3, ".", line("W003.WAD  C:\\GAMES", "3 marked  page 1/1")},
        {"a slot without an entry", 55, 1, 3, 0, "\\WADS", line("", "0 marked  page 2/2")},
        {"a directory cut to fit", 1, 0, 1, 0,
         "\\A234567890\\B234567890\\C234567890\\D234567890\\E234567890\\F234567890",
         "W001.WAD  C:\\A234567890\\B234567890\\C234567890\\D234567890\\E23  "
         "0 marked  page 1/1"},
        {"a page emptied by a deletion", 54, 1, 1, 0, "\\WADS", line("", "0 marked  page 2/2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an empty catalogue, because each case builds its own entries with its own
        // directory.
        setUp(false, 2, 0);
        for (int n = 1; n <= c.entries; ++n) {
            testsupport::EntryBuilder(wadName(n))
                .directory(c.directory)
                .selected(n <= c.marked)
                .addToCatalogue();
        }
        listPage = static_cast<std::uint8_t>(c.page);
        core::menuKept.listCursor = static_cast<std::uint8_t>(c.cursor);
        EXPECT_EQ(statusLineText(), c.expected);
        // The text fills the whole row, so a shorter name also covers what a longer one left.
        EXPECT_EQ(statusLineText().size(), 80u);
    }
}

// Each change writes only the cells that differ, in dark grey; what did not change costs
// nothing.
TEST_F(StatusLine, IsRepaintedOnlyWhereItChanges) {
    setUp(false, 2, 120);
    paintFirstScreen();
    struct Case {
        const char* name;
        void (*change)();
        std::string row;
        long cells;
    };
    // The cases build on one another: each change starts from the row the case before painted, so
    // their order matters. The first cost is 15 characters of name and directory plus 14 on the
    // right, 29 in all. Going from W002 to W056 changes two digits and the page number a third.
    // Emptying the slot blanks the 15 and changes one page digit, 16.
    const Case cases[] = {
        {"the first paint: all but the blanks", [] { core::menuKept.listCursor = 1; },
         line("W001.WAD  C:\\WADS", "0 marked  page 1/3"), 29},
        {"nothing changed", [] {}, line("W001.WAD  C:\\WADS", "0 marked  page 1/3"), 0},
        {"the next entry: one digit", [] { core::menuKept.listCursor = 2; },
         line("W002.WAD  C:\\WADS", "0 marked  page 1/3"), 1},
        {"a mark: the count", [] { catalogue::entries[1]->selected = true; },
         line("W002.WAD  C:\\WADS", "1 marked  page 1/3"), 1},
        {"the next page: two digits and the page", [] { listPage = 1; },
         line("W056.WAD  C:\\WADS", "1 marked  page 2/3"), 3},
        {"an empty slot: the name goes",
         [] {
             core::menuKept.listCursor = 40;
             listPage = 2;
         },
         line("", "1 marked  page 3/3"), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Reset just before the paint, so that the count covers this one call.
        display.resetCount();
        paintStatusLine();
        EXPECT_EQ(display.rowText(12), c.row);
        EXPECT_EQ(display.cellsWritten, c.cells);
        for (int column = 1; column <= 80; ++column) {
            // Columns count from 1 and the string from 0. Blank cells are passed over, so their
            // colour is left open.
            if (display.rowText(12)[static_cast<std::size_t>(column - 1)] != ' ') {
                EXPECT_EQ(display.colourAt(12, column), ColourDarkGrey) << column;
            }
        }
    }
}

// Whole runs over real files: the host names of the search's files, the start directory at a
// root, the marks and the pages.
class StatusScreens : public ::testing::Test {};

TEST_F(StatusScreens, LongHostNamesNoMarksOnePage) {
    testsupport::DosTree tree;
    tree.write("c/DOOM/KESTREL.CFG", "DOOMDIR C:\\DOOM\nWADDIR C:\\DOOM\\WADS\n");
    testsupport::writeWad(tree.path("c/DOOM/WADS/My Long Name Pack.wad"), "E1M1 THINGS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/b.wad"), "E1M2 THINGS");
    testsupport::writeWad(
        tree.path("c/DOOM/WADS/The Complete Collection of Every Episode Ever Made, Volume II.wad"),
        "E2M1 THINGS");
    tree.startIn("c/DOOM");
    struct Case {
        int downs;
        const char* golden;
    };
    // Both runs use the same tree, which works because the keys just move the cursor and leave, so
    // the second run finds the same files.
    for (const Case& c : {Case{1, "status_long_name.txt"}, Case{2, "status_cut_name.txt"}}) {
        SCOPED_TRACE(c.golden);
        MemoryDisplay display;
        ScriptedInput input;
        for (int i = 0; i < c.downs; ++i) {
            input.press(key::Down);
        }
        // Esc ends the run with code 1. The display is compared afterwards, so it has to keep the
        // last screen painted before the end.
        input.press(key::Esc);
        const auto result = testsupport::runProgram({}, &display, &input);
        EXPECT_EQ(result.exitCode, 1);
        expectGolden(display, c.golden);
    }
}

TEST_F(StatusScreens, ARootDirectoryNineteenMarksTheLastOfSixPages) {
    testsupport::DosTree tree;
    tree.write("c/KESTREL.CFG", "DOOMDIR C:\\\nWADDIR C:\\\n");
    // At 54 to a page, 300 files fill five pages and put 30 on the sixth.
    for (int n = 1; n <= 300; ++n) {
        testsupport::writeWad(tree.path("c/w" + entryNumber(n) + ".wad"), "E1M1 THINGS");
    }
    tree.startIn("c");
    MemoryDisplay display;
    ScriptedInput input;
    // Slots 1-18 and, by Right from slot 1 again, 19.
    for (int n = 0; n < 18; ++n) {
        // The 18th Down leaves the last slot of the column and comes round to slot 1, so each of
        // the 18 slots is marked once.
        input.press(key::Space).press(key::Down);
    }
    // Right goes one column across, from slot 1 to slot 19, and brings the marks to 19.
    input.press(key::Right).press(key::Space);
    // Five steps lead from the first page to the sixth. The marks are all on the first page, so
    // the line has to count the whole list and not the page in view.
    for (int n = 0; n < 5; ++n) {
        input.press(key::PgDn);
    }
    input.press(key::Esc);
    const auto result = testsupport::runProgram({}, &display, &input);
    EXPECT_EQ(result.exitCode, 1);
    expectGolden(display, "status_root_last_page.txt");
}

// The only entry of the last page deleted: the page stays, empty, and the line names no file.
TEST_F(StatusScreens, AnEmptyPageSlotAfterADeletion) {
    testsupport::DosTree tree;
    tree.write("c/DOOM/KESTREL.CFG", "DOOMDIR C:\\DOOM\nWADDIR C:\\DOOM\\WADS\n");
    // One more than a page holds, so W055.WAD stands alone on the second page.
    for (int n = 1; n <= 55; ++n) {
        testsupport::writeWad(tree.path("c/DOOM/WADS/W" + entryNumber(n) + ".WAD"), "E1M1 THINGS");
    }
    tree.startIn("c/DOOM");
    MemoryDisplay display;
    ScriptedInput input;
    // PgDn brings the cursor to W055.WAD, and y answers the question that Delete asks.
    input.press(key::PgDn).press(key::Delete).press(key::of('y')).press(key::Esc);
    const auto result = testsupport::runProgram({}, &display, &input);
    EXPECT_EQ(result.exitCode, 1);
    // The deletion reaches the disk at once, so the file is gone although the run ends with Esc.
    EXPECT_FALSE(tree.exists("c/DOOM/WADS/W055.WAD"));
    expectGolden(display, "status_empty_page.txt");
}

} // namespace
} // namespace menutest
