// The menu screen: printAt, the video mode, the first screen of each DOOM version against its
// golden file, the players/COM line, the pages of the list and the colours of its names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/messages.h"
#include "menu/file_list.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

using namespace menu;

// The path is built from the source directory the build passes in, so the tests find the golden
// files from any working directory.
std::string goldenPath(const std::string& name) {
    return std::string(KESTREL_SOURCE_DIR) + "/tests/menu/golden/" + name;
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// text, so a missing golden file shows up as a difference and not as a pass.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares the screen with its golden file; on a difference the screen is written next to the
// test's temporary files for a look.
void expectGolden(const MemoryDisplay& display, const std::string& name) {
    const std::string actual = display.dump();
    const std::string expected = readFile(goldenPath(name));
    if (actual != expected) {
        // The copy has the name of the golden file, so the two can be compared side by side.
        const std::string written = ::testing::TempDir() + name;
        std::ofstream(written, std::ios::binary) << actual;
        // Records the failure without leaving the test, so the remaining cases of a loop still run
        // and write their screens.
        ADD_FAILURE() << "screen differs from " << goldenPath(name) << "; it is in " << written;
    }
}

class Screen : public MenuTest {};

TEST_F(Screen, PrintAtPrefixesContinuesCutsAndTakesTheLowByteOfTheColour) {
    setUp(false, 2, 0);
    platform::displayClear();
    // A=7 takes columns 5 to 7. The next two calls have no place of their own and add a
    // four-column box and one letter each, up to column 17, so column 18 is still blank in the
    // check below.
    printAt(Prefix::None, Place{2, 5}, ColourLightMagenta, "%s=%d", "A", 7);
    printAt(Prefix::EmptyBox, WhereTextEnded, ColourLightRed, "B"); // continues after "A=7"
    printAt(Prefix::MarkedBox, WhereTextEnded, static_cast<Colour>(0x10A), "C"); // low 8 bits: 10
    // Of the 100 characters 79 are kept. The text stops before column 80, which stays blank.
    printAt(Prefix::None, Place{3, 1}, ColourLightGrey, "%s", std::string(100, 'x').c_str());
    EXPECT_EQ(textAt(2, 5, 14), "A=7[ ] B[X] C ");
    EXPECT_EQ(coloursAt(2, 5, 13), "DDDCCCCCAAAAA");
    EXPECT_EQ(display.rowText(3), std::string(79, 'x') + " ");
}

TEST_F(Screen, NoVgaEndsTheRunBeforeAnythingIsDrawn) {
    setUp(false, 2, 3);
    display.failMode = true;
    // paintFirstScreen does not return here; it ends the run, and exitCodeOf turns that end into a
    // number the test can check.
    const int code = testsupport::exitCodeOf([] { paintFirstScreen(); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(run->error, core::msg::NoVga);
    EXPECT_EQ(display.cellsWritten, 0);
    // The flag must stay 0 after a refusal, since it records that the mode was really set.
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
}

TEST_F(Screen, TheDisplaysHintFollowsTheVgaMessage) {
    // A display that refuses the mode and gives a reason. The drawing methods do nothing, since
    // the run has to end before they matter; just setMode and failureHint count.
    struct RefusingDisplay final : platform::Display {
        bool setMode() override { return false; }
        void restoreMode() override {}
        void clear() override {}
        void setTextPosition(int, int) override {}
        void setTextColour(int) override {}
        void writeText(std::string_view) override {}
        std::string failureHint() override { return "(the terminal is too small)\n"; }
    };
    setUp(false, 2, 3);
    RefusingDisplay refusing;
    // Takes the place of the display that setUp provides, so it has to come after setUp. The one
    // input object fills both of the other places.
    platform::installDevices(&refusing, input.get(), input.get());
    EXPECT_EQ(testsupport::exitCodeOf([] { paintFirstScreen(); }), 1);
    // The hint is joined straight onto the message, with nothing put between them, so a hint has
    // to bring its own line end.
    EXPECT_EQ(run->error, std::string(core::msg::NoVga) + "(the terminal is too small)\n");
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
}

TEST_F(Screen, FirstScreenSetsTheModeOnceAndStartsOnPageZero) {
    setUp(false, 2, 60);
    // With 60 entries there is a second page, so page 1 is valid and would stay if the first
    // screen did not go back to 0. Slot 1 would then show entry 55 instead of entry 1.
    listPage = 1;
    paintFirstScreen();
    EXPECT_EQ(listPage, 0);
    EXPECT_EQ(display.modeSetCount, 1);
    EXPECT_EQ(core::menuKept.videoModeSet, 1);
    EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(1));
}

// One first screen per version, with settings that show the boxes, play types and lines that
// the version has. 20 entries: a full first column and two in the second; 2 and 19 selected.
TEST_F(Screen, FirstScreenOfEachVersionMatchesItsGoldenFile) {
    struct Case {
        int version;
        const char* golden;
        void (*configure)();
    };
    // Version 0 turns on an option that it greys, so its golden file covers a marked box that
    // cannot be used. The other versions choose values near their limits, such as level 9 or skill
    // 5.
    const Case cases[] = {
        {0, "first_screen_v0.txt", [] { core::settings.fastMonsters = true; }},
        {1, "first_screen_v1.txt",
         [] {
             core::settings.playType = core::PlayType::Ipx;
             core::settings.nodes = 4;
             core::settings.skill = 4;
         }},
        {2, "first_screen_v2.txt",
         [] {
             core::settings.playType = core::PlayType::NullModem;
             core::settings.comPort = 2;
             core::settings.skill = 5;
             core::settings.deathmatch = true;
             core::settings.respawn = true;
         }},
        {5, "first_screen_v5.txt",
         [] {
             core::settings.episode = 3;
             core::settings.level = 9;
             core::settings.skill = 1;
             core::settings.altDeath = true;
             core::settings.fastMonsters = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setUp(false, c.version, 20);
        select(2);
        select(19);
        // Has to follow setUp, which resets the settings, and come before the paint, which reads
        // them.
        c.configure();
        paintFirstScreen();
        expectGolden(display, c.golden);
        EXPECT_EQ(display.rowText(2), std::string(80, ' '));
        // Row 12 belongs to the status line, which the first screen leaves empty for its own
        // painter to fill.
        EXPECT_EQ(display.rowText(12), std::string(80, ' '));
    }
}

TEST_F(Screen, GreyedOptionsFollowTheVersion) {
    struct Case {
        int version;
        // Colour 8 is the dark grey of an option the version lacks, 13 the colour of one it
        // offers.
        int playTypeColours[3];
        bool nightmareOffered;
        int checkBoxColour[5]; // deathmatch, 2.0, no monsters, respawn, fast
    };
    // The rows stand on both sides of each change: IPX appears with 1, null-modem, NIGHTMARE and
    // three of the boxes with 2, and the last two boxes with 5. Version 4 must still look like 2,
    // and 666 like 5.
    const Case cases[] = {
        {0, {8, 8, 8}, false, {8, 8, 8, 8, 8}},
        {1, {13, 13, 8}, false, {8, 8, 8, 8, 8}},
        {2, {13, 13, 13}, true, {13, 8, 13, 13, 8}},
        {4, {13, 13, 13}, true, {13, 8, 13, 13, 8}},
        {5, {13, 13, 13}, true, {13, 13, 13, 13, 13}},
        {666, {13, 13, 13}, true, {13, 13, 13, 13, 13}},
    };
    // These two arrays and checkBoxColour share one index, so their order must match: box 1,
    // deathmatch 2.0, is at row 9, column 56.
    const int boxRows[] = {8, 9, 9, 10, 11};
    const int boxColumns[] = {56, 56, 28, 28, 28};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        setUp(false, c.version, 1);
        paintFirstScreen();
        for (int item = 0; item < 3; ++item) {
            EXPECT_EQ(colourOf(3 + item, 56, 25), c.playTypeColours[item]) << "play type " << item;
        }
        EXPECT_EQ(textAt(7, 28, 25), "[ ] NIGHTMARE            ");
        EXPECT_EQ(colourOf(7, 28, 25), c.nightmareOffered ? 13 : 8);
        for (int box = 0; box < 5; ++box) {
            EXPECT_EQ(colourOf(boxRows[box], boxColumns[box], 25), c.checkBoxColour[box])
                << "box " << box;
        }
    }
}

TEST_F(Screen, GreyedBoxesStillShowTheirFlagsAndNightmareNeverShowsTheMark) {
    setUp(false, 0, 1);
    core::settings.skill = 5; // not reachable on version 0, yet never marked there
    // The opposite rule to NIGHTMARE: a greyed check box still shows the value of its flag, in
    // dark grey, while the NIGHTMARE line drops its mark altogether.
    core::settings.noMonsters = true;
    paintFirstScreen();
    EXPECT_EQ(textAt(7, 28, 4), "[ ] ");
    EXPECT_EQ(textAt(9, 28, 25), "[X] No (M)onsters        ");
    EXPECT_EQ(colourOf(9, 28, 25), 8);
}

TEST_F(Screen, PlayersOrComLineFollowsThePlayTypeAndIsBlankedForAlone) {
    struct Case {
        int playType;
        int nodes;
        int comPort;
        // The item to highlight: 1 to 3 are the play types, 4 is the line below them, and 0
        // highlights nothing.
        int highlight;
        const char* text;
        int colour;
    };
    // Players and port differ within the rows, so a line that reads the wrong setting shows the
    // wrong digit: the null-modem row with 2 players and port 4 must show 4. For a game alone the
    // line is 25 blanks in colour 0, even when it is asked for highlighted.
    const Case cases[] = {
        {1, 4, 3, 0, "                         ", 0},
        {1, 4, 3, 4, "                         ", 0},
        {2, 3, 1, 0, "[3] (N)umber of players  ", 13},
        {2, 4, 1, 4, "[4] (N)umber of players  ", 12},
        {3, 2, 4, 0, "[4] (C)OM port           ", 13},
        {3, 2, 1, 4, "[1] (C)OM port           ", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setUp(false, 2, 1);
        paintFirstScreen();
        // Over a longer line of the IPX game first, so that the blanking shows.
        core::settings.playType = core::PlayType::Ipx;
        // Leaves the players line on row 6; it has to be painted before the play type under test
        // is set.
        paintPlayTypes(0);
        core::settings.playType = core::playTypeOfItem(c.playType);
        core::settings.nodes = static_cast<std::uint8_t>(c.nodes);
        core::settings.comPort = static_cast<std::uint8_t>(c.comPort);
        paintPlayTypes(c.highlight);
        EXPECT_EQ(textAt(6, 56, 25), c.text);
        EXPECT_EQ(colourOf(6, 56, 25), c.colour);
        // Column 56 has index 55, so the rest of the row is exactly 25 characters if the field
        // reaches the right edge and no further.
        EXPECT_EQ(textAt(6, 56, 25), display.rowText(6).substr(55)) << "row 6 ends at column 80";
    }
}

TEST_F(Screen, PlayTypeItemsCarryTheMarkAndTheHighlight) {
    setUp(false, 2, 1);
    core::settings.playType = core::PlayType::Ipx;
    paintFirstScreen();
    // Highlights null-modem while IPX is the chosen type, so the mark and the highlight fall on
    // different rows.
    paintPlayTypes(3);
    EXPECT_EQ(textAt(3, 56, 25), "[ ] Alone                ");
    EXPECT_EQ(textAt(4, 56, 25), "[X] IPX-compatible       ");
    EXPECT_EQ(textAt(5, 56, 25), "[ ] Null-modem link      ");
    EXPECT_EQ(colourOf(4, 56, 25), 13);
    EXPECT_EQ(colourOf(5, 56, 25), 12);
    EXPECT_EQ(colourOf(6, 56, 25), 13);
}

TEST_F(Screen, FiftyFourEntriesFillPageZeroAndTheFiftyFifthStandsAloneOnPageOne) {
    setUp(false, 2, 55);
    paintFirstScreen();
    struct Slot {
        int slot;
        int row;
        int column;
    };
    // The first and last slot of each of the three columns. A column has 18 slots on rows 13 to
    // 30, so slot 19 starts the second one at row 13, column 28, and 3 times 18 gives the 54 of a
    // page.
    for (const Slot& s : {Slot{1, 13, 1}, Slot{18, 30, 1}, Slot{19, 13, 28}, Slot{36, 30, 28},
                          Slot{37, 13, 55}, Slot{54, 30, 55}}) {
        SCOPED_TRACE(s.slot);
        EXPECT_EQ(textAt(s.row, s.column, 25),
                  displayNameOfEntry(s.slot) + " " + infoTextOfEntry(s.slot));
        // Eight columns of name in 7, one gap in 0 and sixteen of information in 3 make up the 25
        // columns of a slot.
        EXPECT_EQ(coloursAt(s.row, s.column, 25),
                  "77777777" + std::string(1, '0') + std::string(16, '3'));
    }
    // The screen is not cleared between the pages, so slots 2 to 54 still hold page 0 until
    // paintFileList blanks them. Entry 55 takes slot 1.
    listPage = 1;
    paintFileList();
    EXPECT_EQ(textAt(13, 1, 25), displayNameOfEntry(55) + " " + infoTextOfEntry(55));
    for (int slot = 2; slot <= 54; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(textAt(slotRow(slot), slotColumn(slot), 25), std::string(25, ' '));
        EXPECT_EQ(colourOf(slotRow(slot), slotColumn(slot), 25), 0);
    }
}

TEST_F(Screen, NamesAreGreenWhenSelectedAndLightUnderTheCursor) {
    struct Case {
        bool selected;
        bool highlighted;
        int colour;
    };
    // Marking and the cursor combine: each of the four pairs has its own colour, so a marked name
    // stays recognisable under the cursor.
    const Case cases[] = {{false, false, 7}, {true, false, 2}, {false, true, 12}, {true, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        setUp(false, 2, 20);
        if (c.selected) {
            select(20);
        }
        paintFirstScreen();
        paintListEntry(20, c.highlighted);
        // Entry 20 is the second slot of the second column, hence row 14, column 28. The
        // information after its name starts at column 37 and keeps colour 3 whatever the name
        // does.
        EXPECT_EQ(colourOf(14, 28, 8), c.colour);
        EXPECT_EQ(colourOf(14, 37, 16), 3);
    }
}

TEST_F(Screen, UnhighlightingTheListRestoresTheNameAndPassesOverAnEmptySlot) {
    setUp(false, 2, 3);
    paintFirstScreen();
    // paintListEntry just draws. The cursor and the field variable are set by hand because
    // unhighlightField works from them to find what to repaint.
    core::menuKept.listCursor = 2;
    paintListEntry(2, true);
    highlightedField = FieldFileList;
    unhighlightField(FieldNone);
    EXPECT_EQ(colourOf(14, 1, 8), 7);
    EXPECT_EQ(highlightedField, FieldFileList) << "the caller sets the field";

    // There are three entries, so slot 5 is empty. The count is reset after the cursor moves, and
    // a repaint of any cell would show in it.
    core::menuKept.listCursor = 5;
    display.resetCount();
    unhighlightField(FieldNone);
    EXPECT_EQ(display.cellsWritten, 0);
}

TEST_F(Screen, UnhighlightingRepaintsOnlyTheFieldThatWasHighlighted) {
    struct Case {
        MenuField field;
        void (*paint)(int);
        // The painter's argument is the item to highlight in a field with several, such as 2 for
        // the second episode, and 1 in a field with a single item.
        int highlight;
        int row;
        int column;
        int width;
        int normalColour;
    };
    const Case cases[] = {
        {FieldEpisode, paintEpisodes, 2, 4, 1, 25, 13},
        {FieldSkill, paintSkills, 4, 6, 28, 25, 13},
        {FieldPlayType, paintPlayTypes, 1, 3, 56, 25, 13},
        {FieldLevel, paintLevel, 1, 7, 1, 25, 13},
        {FieldDeathmatch, paintDeathmatch, 1, 8, 56, 25, 13},
        {FieldAltDeath, paintAltDeath, 1, 9, 56, 25, 13},
        {FieldNoMonsters, paintNoMonsters, 1, 9, 28, 25, 13},
        {FieldRespawn, paintRespawn, 1, 10, 28, 25, 13},
        {FieldFastMonsters, paintFastMonsters, 1, 11, 28, 25, 13},
        {FieldPage, paintPageArrows, 2, 11, 78, 3, 15},
        {FieldStart, paintStart, 1, 9, 1, 15, 15},
        {FieldAutoSelect, paintAutoSelect, 1, 10, 1, 15, 15},
        {FieldReadPrevious, paintReadPrevious, 1, 11, 1, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.field));
        // Version 5 offers all the boxes; in a lower one some would be greyed and not return to
        // 13.
        setUp(false, 5, 3);
        paintFirstScreen();
        const std::string before = display.dump();
        c.paint(c.highlight);
        EXPECT_EQ(colourOf(c.row, c.column, c.width), 12);
        highlightedField = c.field;
        // The argument names the field about to be highlighted. When that is the current one
        // nothing is repainted, so moving within a field does not drop its highlight; FieldNone
        // lets go of it.
        unhighlightField(c.field);
        EXPECT_EQ(colourOf(c.row, c.column, c.width), 12) << "its own field stays highlighted";
        unhighlightField(FieldNone);
        EXPECT_EQ(colourOf(c.row, c.column, c.width), c.normalColour);
        // Comparing the whole screen catches a repaint that spills into a neighbouring field,
        // which the colour check of one row would miss.
        EXPECT_EQ(display.dump(), before);
    }
}

} // namespace
} // namespace menutest
