// The event loop: the start with and without a mouse, the key table and its order, the mouse
// areas, the abort, and that a pass repaints no more than the fields it concerns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/messages.h"
#include "menu/file_list.h"
#include "menu_fixture.h"
#include "platform/devices.h"

namespace menutest {
namespace {

using namespace menu;

class EventLoop : public MenuTest {};

// The cursor entry shows its mark from the start: light green when it is marked (a file that
// AUTOINCLUDE marked), light red otherwise.
TEST_F(EventLoop, WithoutAMouseTheFirstEntryStartsHighlightedInItsMarksColour) {
    struct Case {
        bool marked;
        int colour;
    };
    for (const Case& c : {Case{true, 10}, Case{false, 12}}) {
        SCOPED_TRACE(c.marked ? "marked" : "not marked");
        setUp(false, 2, 3);
        if (c.marked) {
            select(1);
        }
        script().press(key::of('z'));
        runMenu();
        EXPECT_EQ(highlightedField, FieldFileList);
        EXPECT_EQ(core::menuKept.listCursor, 1);
        EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(1));
        EXPECT_EQ(colourOf(13, 1, 8), c.colour);
        EXPECT_EQ(input->mouseReads, 0);
    }
}

TEST_F(EventLoop, WithAMouseTheFirstPassHandlesTheCellUnderThePointer) {
    setUp(true, 2, 3);
    script().moveTo(2, 3); // "The Shores of Hell"
    runMenu();
    EXPECT_EQ(highlightedField, FieldEpisode);
    EXPECT_EQ(colourOf(4, 1, 25), 12);
    EXPECT_EQ(colourOf(13, 1, 8), 7) << "no entry is highlighted at the start";
    EXPECT_EQ(input->pointerBalance(), 1) << "the pointer is shown once and every hide undone";
}

TEST_F(EventLoop, ALeftButtonDownAtTheStartCountsAsAClick) {
    setUp(true, 2, 3);
    script().leftDown(1, 12);
    runMenu();
    EXPECT_TRUE(selected(1));
}

TEST_F(EventLoop, EscAndTheRightButtonAbortFromAnyState) {
    struct Case {
        bool mouse;
        void (*script)(ScriptedInput&);
    };
    const Case cases[] = {
        {false, [](ScriptedInput& s) { s.press(key::Esc); }},
        {false, [](ScriptedInput& s) { s.type("ee").press(key::Down).press(key::Esc); }},
        {false, [](ScriptedInput& s) { s.press(0x1A1B); }}, // Ctrl+[
        {false, [](ScriptedInput& s) { s.press(0x2E03); }}, // Ctrl+C, as raw mode delivers it
        {false, [](ScriptedInput& s) { s.type("e").press(key::Down).press(0x2E03); }},
        {true, [](ScriptedInput& s) { s.moveTo(3, 3).moveTo(3, 3).press(0x2E03); }},
        {true, [](ScriptedInput& s) { s.moveTo(3, 3).press(key::Esc); }},
        {true, [](ScriptedInput& s) { s.rightClick(40, 20); }},
        {true, [](ScriptedInput& s) { s.click(1, 12).rightClick(1, 12); }},
        {true, [](ScriptedInput& s) { s.mouseAt(100, 200, 3); }}, // left and right together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        setUp(c.mouse, 2, 3);
        c.script(script());
        const MenuEnd end = runMenu();
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_EQ(run->error, core::msg::Aborted);
        EXPECT_EQ(core::menuKept.videoModeSet, 0);
        EXPECT_FALSE(display.modeSet) << "the start-up mode is back";
    }
}

// Enter ends the loop in its own pass: the pointer resting on START DOOM in that pass, whose
// mere pass over the button would say "go on", does not undo it.
TEST_F(EventLoop, EnterIsNotUndoneByThePointerOnStartInTheSamePass) {
    setUp(true, 2, 1);
    script().moveTo(3, 8).press(key::Enter);
    EXPECT_TRUE(runMenu().started);
}

// Each key by its scan code and character; keypad keys share the scan codes of the keys they
// stand for, control characters act by their codes.
TEST_F(EventLoop, KeyTableActsByScanCodeFirstThenByCharacter) {
    struct Case {
        const char* name;
        bool mouse;
        std::uint16_t key;
        bool bell;  // PgUp on page 0
        int cursor; // listCursor after the key (keyboard cursor starts at 1)
        int episode;
        bool started;
    };
    const Case cases[] = {
        {"PgUp", false, key::PgUp, true, 1, 1, false},
        {"keypad 9 as PgUp", false, 0x4939, true, 1, 1, false},
        {"Down", false, key::Down, false, 2, 1, false},
        {"keypad 2 as Down", false, 0x5032, false, 2, 1, false},
        {"Right", false, key::Right, false, 19, 1, false},
        {"Down with a mouse", true, key::Down, false, 2, 1, false},
        {"e", false, key::of('e'), false, 1, 2, false},
        {"E", false, key::of('E'), false, 1, 2, false},
        {"e with a mouse", true, key::of('e'), false, 1, 2, false},
        {"Alt+E (scan code only)", false, 0x1200, false, 1, 1, false},
        {"Ctrl+E", false, 0x1205, false, 1, 1, false},
        {"Enter", false, key::Enter, false, 1, 1, true},
        {"keypad Enter", false, 0xE00D, false, 1, 1, true},
        {"Ctrl+M", false, 0x320D, false, 1, 1, true},
        {"z", false, key::of('z'), false, 1, 1, false},
        {"F1", false, 0x3B00, false, 1, 1, false},
        {"Tab", false, 0x0F09, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.mouse, 2, 40);
        script().press(c.key);
        const MenuEnd end = runMenu();
        EXPECT_EQ(end.started, c.started);
        EXPECT_EQ(run->output, c.bell ? "\a" : "");
        EXPECT_EQ(core::menuKept.listCursor, c.cursor);
        EXPECT_EQ(core::settings.episode, c.episode);
    }
}

// With a mouse the keys still work the list: from the entry the pointer last rested on, by the
// keyboard rules, the entry they reach drawn highlighted; the next motion of the pointer takes
// the highlight back, and the keys go on from where it rests. (A reading is repeated before a
// key: the pass that takes a key looks at the pointer of the reading before.)
TEST_F(EventLoop, WithAMouseCursorKeysAndSpaceActFromTheEntryThePointerLastRestedOn) {
    const auto keysFromEntry2 = [](ScriptedInput& s) {
        s.moveTo(1, 13).moveTo(1, 13); // entry 2
        s.press(key::Down).press(key::Space).press(key::Right).press(key::Space);
    };
    const auto pointerToEntry5 = [keysFromEntry2](ScriptedInput& s) {
        keysFromEntry2(s);
        s.moveTo(1, 16).moveTo(1, 16).press(key::Space);
    };
    struct Case {
        const char* name;
        std::function<void(ScriptedInput&)> script;
        std::vector<int> marked;
        int cursor;
        std::vector<Place> lit; // names drawn highlighted (light red or green)
        int litColour;
    };
    const Case cases[] = {
        {"Down, Space, Right, Space from the pointer's entry",
         keysFromEntry2,
         {3, 21},
         21,
         {{15, 28}},
         10},
        {"a motion takes the highlight back, Space marks there",
         pointerToEntry5,
         {3, 5, 21},
         5,
         {{17, 1}},
         10},
        {"off every field, Up goes on from the pointer's last entry",
         [pointerToEntry5](ScriptedInput& s) {
             pointerToEntry5(s);
             s.moveTo(40, 1).moveTo(40, 1).press(key::Up);
         },
         {3, 5, 21},
         4,
         {{16, 1}},
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(true, 2, 40);
        c.script(script());
        runMenu();
        for (int n = 1; n <= 40; ++n) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), n) != c.marked.end();
            EXPECT_EQ(selected(n), expected) << "entry " << n;
        }
        EXPECT_EQ(core::menuKept.listCursor, c.cursor);
        EXPECT_EQ(highlightedField, FieldFileList);
        int lit = 0;
        for (int slot = 1; slot <= 40; ++slot) {
            const int colour = display.colourAt(slotRow(slot), slotColumn(slot));
            if (colour == 10 || colour == 12) {
                ++lit;
                EXPECT_EQ(slotRow(slot), c.lit[0].row) << "slot " << slot;
                EXPECT_EQ(slotColumn(slot), c.lit[0].column) << "slot " << slot;
                EXPECT_EQ(colour, c.litColour);
            }
        }
        EXPECT_EQ(lit, 1) << "one entry is highlighted";
        EXPECT_EQ(input->pointerBalance(), 1);
    }
}

// A click on the entry under the resting pointer after a key moved the highlight away: the
// click acts on the pointer's entry, and the highlight leaves the key's.
TEST_F(EventLoop, AClickAfterAKeyActsUnderThePointerAndMovesTheHighlightThere) {
    setUp(true, 2, 40);
    script().moveTo(1, 12).moveTo(1, 12).press(key::Down).leftDown(1, 12).moveTo(1, 12);
    runMenu();
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));
    EXPECT_EQ(colourOf(13, 1, 8), 10);
    EXPECT_EQ(colourOf(14, 1, 8), 7);
    EXPECT_EQ(core::menuKept.listCursor, 1);
}

// With the pointer on another field a cursor key takes the highlight from it to the list, and
// the next motion gives it back to the field.
TEST_F(EventLoop, ACursorKeyTakesTheHighlightFromTheFieldUnderThePointer) {
    struct Case {
        const char* name;
        bool moveAfterKey;
        MenuField field;
        int episodeColour; // "The Shores of Hell" (row 4) and "Inferno" (row 5)
        int infernoColour;
        int entryColour; // entry 2
    };
    const Case cases[] = {
        {"after the key", false, FieldFileList, 13, 13, 12},
        {"after the next motion", true, FieldEpisode, 13, 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(true, 2, 40);
        script().moveTo(2, 3).moveTo(2, 3).press(key::Down); // Down from entry 1
        if (c.moveAfterKey) {
            script().moveTo(2, 4).moveTo(2, 4);
        }
        runMenu();
        EXPECT_EQ(highlightedField, c.field);
        EXPECT_EQ(colourOf(4, 1, 25), c.episodeColour);
        EXPECT_EQ(colourOf(5, 1, 25), c.infernoColour);
        EXPECT_EQ(colourOf(14, 1, 8), c.entryColour);
    }
}

TEST_F(EventLoop, OneKeyIsTakenPerPass) {
    // Keys always waiting, and a mouse at rest on row 2: every pass reads the mouse once, so
    // the readings before each key count the passes.
    struct Devices final : platform::Keyboard, platform::Mouse {
        std::vector<int> readingsAtKey;
        int readings = 0;
        bool keyReady() override {
            if (readingsAtKey.size() >= 3) {
                throw testsupport::ScriptExhausted();
            }
            return true;
        }
        std::uint16_t readKey() override {
            readingsAtKey.push_back(readings);
            return testsupport::key::of('e');
        }
        std::uint16_t reset() override { return 0xFFFF; }
        void show() override {}
        void hide() override {}
        platform::MouseReading read() override {
            ++readings;
            return {0, 16, 0};
        }
    };
    setUp(true, 2, 1);
    Devices devices;
    platform::installDevices(&display, &devices, &devices);
    runMenu();
    EXPECT_EQ(devices.readingsAtKey, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(core::settings.episode, 1);
}

// Every mouse area, from the level line (which the pointer leaves first), and its borders.
TEST_F(EventLoop, MouseAreasHandTheCellToTheirFields) {
    struct Case {
        const char* name;
        int version;
        int column; // 0-based cell
        int row;
        MenuField field;
        int litRow; // text row and column of a cell drawn light red, 0 for none
        int litColumn;
    };
    const Case cases[] = {
        {"file name", 5, 0, 12, FieldFileList, 13, 1},
        {"file name, third column, last row", 5, 61, 29, FieldFileList, 30, 55},
        {"summary text", 5, 10, 12, FieldNone, 0, 0},
        {"episode 1", 5, 0, 2, FieldEpisode, 3, 1},
        {"episode 3, right edge", 5, 24, 4, FieldEpisode, 5, 1},
        {"right of the episodes", 5, 25, 3, FieldNone, 0, 0},
        {"skill 1", 5, 27, 2, FieldSkill, 3, 28},
        {"skill 4, right edge", 5, 50, 5, FieldSkill, 6, 28},
        {"last column of the skill texts", 5, 51, 3, FieldNone, 0, 0},
        {"NIGHTMARE", 5, 30, 6, FieldSkill, 7, 28},
        {"NIGHTMARE before 1.2", 1, 30, 6, FieldNone, 0, 0},
        {"play type 1", 5, 55, 2, FieldPlayType, 3, 56},
        {"players line, column 80", 5, 79, 5, FieldPlayType, 6, 56},
        {"left of the play types", 5, 54, 3, FieldNone, 0, 0},
        {"deathmatch", 5, 55, 7, FieldDeathmatch, 8, 56},
        {"deathmatch 2.0", 5, 79, 8, FieldAltDeath, 9, 56},
        {"no monsters", 5, 27, 8, FieldNoMonsters, 9, 28},
        {"respawn", 5, 50, 9, FieldRespawn, 10, 28},
        {"fast monsters", 5, 27, 10, FieldFastMonsters, 11, 28},
        {"level", 5, 24, 6, FieldLevel, 7, 1},
        {"next page", 5, 77, 10, FieldPage, 11, 78},
        {"next page, column 80", 5, 79, 10, FieldPage, 11, 78},
        {"previous page", 5, 68, 10, FieldPage, 11, 69},
        {"previous page, right edge", 5, 70, 10, FieldPage, 11, 69},
        {"PAGE", 5, 73, 10, FieldNone, 0, 0},
        {"START DOOM", 5, 0, 8, FieldStart, 9, 1},
        {"START DOOM, right edge", 5, 14, 8, FieldStart, 9, 1},
        {"right of START DOOM", 5, 15, 8, FieldNone, 0, 0},
        {"AUTO SELECT", 5, 7, 9, FieldAutoSelect, 10, 1},
        {"READ PREVIOUS", 5, 14, 10, FieldReadPrevious, 11, 1},
        {"title", 5, 3, 0, FieldNone, 0, 0},
        {"row 2", 5, 3, 1, FieldNone, 0, 0},
        {"row 12", 5, 40, 11, FieldNone, 0, 0},
        {"row 8 left", 5, 3, 7, FieldNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(true, c.version, 60);
        core::settings.playType = core::PlayType::Ipx;
        script().moveTo(3, 6).moveTo(c.column, c.row);
        runMenu();
        EXPECT_EQ(highlightedField, c.field);
        if (c.field != FieldLevel) {
            EXPECT_EQ(colourOf(7, 1, 25), 13) << "the level line is back to normal";
        }
        if (c.litRow != 0) {
            EXPECT_EQ(display.colourAt(c.litRow, c.litColumn), 12);
        }
        int lit = 0;
        for (int row = 1; row <= 30; ++row) {
            for (int column = 1; column <= 80; ++column) {
                lit += display.colourAt(row, column) == 12 ? 1 : 0;
            }
        }
        if (c.field == FieldNone) {
            EXPECT_EQ(lit, 0) << "nothing stays highlighted";
        }
        EXPECT_EQ(input->pointerBalance(), 1);
    }
}

TEST_F(EventLoop, MovingBackOntoAFieldHighlightsItAgain) {
    setUp(true, 2, 3);
    script().moveTo(3, 6).moveTo(3, 1).moveTo(3, 6);
    runMenu();
    EXPECT_EQ(highlightedField, FieldLevel);
    EXPECT_EQ(colourOf(7, 1, 25), 12);
}

// A terminal's mouse shows itself by its first report: until then the menu is the keyboard's,
// exactly as without a mouse.
TEST_F(EventLoop, BeforeTheFirstReportTheMenuIsTheKeyboardsAsWithoutAMouse) {
    const auto session = [](ScriptedInput& s) {
        s.press(key::Down).press(key::Space).press(key::Right).press(key::Space);
        s.press(key::PgDn).press(key::PgUp).type("e");
    };
    setUp(MouseKind::None, 2, 60);
    session(script());
    runMenu();
    const std::string withoutMouse = display.dump();

    setUp(MouseKind::FirstReport, 2, 60);
    session(script());
    EXPECT_TRUE(runMenu().scriptRanOut);
    EXPECT_EQ(display.dump(), withoutMouse);
    EXPECT_TRUE(selected(2));
    EXPECT_TRUE(selected(20));
    EXPECT_EQ(core::menuKept.listCursor, 6) << "page 1 holds six entries";
    EXPECT_EQ(colourOf(18, 1, 8), 12) << "the cursor entry, light red after the page turns";
    EXPECT_EQ(core::menuKept.mousePresent, 0);
    EXPECT_EQ(input->mouseReads, 0);
    EXPECT_EQ(input->pointerBalance(), 0);
}

TEST_F(EventLoop, TheFirstReportTurnsTheMouseOnAndIsHandled) {
    struct Case {
        const char* name;
        void (*script)(ScriptedInput&);
        MenuField field; // highlighted after the report
        int litRow;      // a cell drawn light red or light green by the report's handling
        int litColumn;
        bool firstMarked;
    };
    const Case cases[] = {
        {"a move onto a field", [](ScriptedInput& s) { s.moveTo(3, 3); }, FieldEpisode, 4, 1,
         false},
        {"a move off every field", [](ScriptedInput& s) { s.moveTo(40, 1); }, FieldNone, 0, 0,
         false},
        {"a press on a name", [](ScriptedInput& s) { s.leftDown(1, 12); }, FieldFileList, 13, 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(MouseKind::FirstReport, 2, 30);
        script().press(key::Down).press(key::Down).press(key::Space); // entry 3 marked
        c.script(script());
        runMenu();
        EXPECT_EQ(core::menuKept.mousePresent, 1);
        EXPECT_EQ(highlightedField, c.field);
        EXPECT_EQ(selected(1), c.firstMarked);
        EXPECT_TRUE(selected(3));
        EXPECT_EQ(colourOf(15, 1, 8), 2) << "the cursor entry back in its normal colour";
        if (c.litRow != 0) {
            EXPECT_GE(display.colourAt(c.litRow, c.litColumn), 10);
        }
        EXPECT_EQ(input->pointerBalance(), 1) << "the pointer is shown once";
    }
}

// After the first report the mouse works the menu for the rest of the run, and the keys still
// work the list, from the keyboard cursor's slot until the pointer rests on an entry.
TEST_F(EventLoop, AfterTheFirstReportTheMouseAndTheKeysWorkTheMenuTogether) {
    setUp(MouseKind::FirstReport, 2, 30);
    script()
        .press(key::Down)
        .press(key::Space) // entry 2 marked by key
        .moveTo(40, 1)     // the first report
        .press(key::Down)
        .press(key::Space) // entry 3 marked by key, from the keyboard cursor's slot
        .click(1, 15)      // entry 4 marked by mouse
        .moveTo(40, 1)
        .moveTo(1, 12)
        .moveTo(40, 1)
        .moveTo(40, 1)
        .press(key::Down) // from entry 1, where the pointer last rested
        .type("e");       // letters act as ever
    runMenu();
    EXPECT_TRUE(selected(2));
    EXPECT_TRUE(selected(3));
    EXPECT_TRUE(selected(4));
    EXPECT_FALSE(selected(1));
    EXPECT_EQ(core::menuKept.listCursor, 2);
    EXPECT_EQ(highlightedField, FieldFileList);
    EXPECT_EQ(colourOf(14, 1, 8), 10);
    EXPECT_EQ(core::settings.episode, 2);
    EXPECT_EQ(input->pointerBalance(), 1) << "the mouse was turned on once";
}

// The wheel turns the page, up as PgUp and down as PgDn, with the bell past either end; a
// wheel step is a report that turns a terminal's mouse on, like any other.
TEST_F(EventLoop, TheWheelTurnsThePagesBothWays) {
    struct Case {
        const char* name;
        MouseKind mouse;
        int steps; // wheel steps from page 0 after one PgDn
        int page;  // after them
        int bells;
    };
    const Case cases[] = {
        {"down with a mouse", MouseKind::Driver, 1, 2, 0},
        {"up with a mouse", MouseKind::Driver, -1, 0, 0},
        {"two up: the bell at page 0", MouseKind::Driver, -2, 0, 1},
        {"down past the last page", MouseKind::Driver, 3, 2, 2},
        {"down as the first report", MouseKind::FirstReport, 1, 2, 0},
        {"up as the first report", MouseKind::FirstReport, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.mouse, 2, 120); // pages 0-2
        script().press(key::PgDn).wheel(40, 1, c.steps).moveTo(40, 1);
        runMenu();
        EXPECT_EQ(listPage, c.page);
        EXPECT_EQ(run->output, std::string(static_cast<std::size_t>(c.bells), '\a'));
        const int first = c.page * SlotsPerPage + 1;
        EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(first));
        EXPECT_EQ(core::menuKept.mousePresent, 1);
    }
}

TEST_F(EventLoop, AReportDuringTheDeletionDialogIsNoAnswerAndTurnsTheMouseOnAfterIt) {
    setUp(MouseKind::FirstReport, 2, 3);
    script().press(key::Delete).moveTo(3, 3).press(key::of('e')).moveTo(3, 3);
    runMenu();
    EXPECT_EQ(catalogue::entryCount, 3);
    EXPECT_EQ(core::settings.episode, 1) << "the key answered the dialog";
    EXPECT_EQ(core::menuKept.mousePresent, 1);
    EXPECT_EQ(highlightedField, FieldEpisode);
    EXPECT_EQ(colourOf(4, 1, 25), 12);
    EXPECT_EQ(colourOf(13, 1, 8), 7);
}

// The cells written by each pass: a mouse that notes the display's count at every reading.
class CountingMouse final : public platform::Mouse {
  public:
    CountingMouse(ScriptedInput& script, const MemoryDisplay& display)
        : script_(script), display_(display) {}
    std::uint16_t reset() override { return 0xFFFF; }
    void show() override { script_.show(); }
    void hide() override { script_.hide(); }
    platform::MouseReading read() override {
        written.push_back(display_.cellsWritten);
        return script_.read();
    }
    // Cells written while the reading taken at read number n was handled.
    long writtenFor(std::size_t n) const { return written[n + 1] - written[n]; }
    std::vector<long> written;

  private:
    ScriptedInput& script_;
    const MemoryDisplay& display_;
};

TEST_F(EventLoop, APassRepaintsOnlyTheFieldsThatItsCellConcerns) {
    setUp(true, 5, 20);
    CountingMouse mouse(script(), display);
    platform::installDevices(&display, input.get(), &mouse);
    script()
        .moveTo(3, 2) // 0: episode 1 (first pass: the start's forced evaluation)
        .moveTo(4, 3) // 1: episode 2: the episode list again, 3 items of 25 cells
        .mouseAt(4 * 8 + 5, 3 * 16 + 9, 0) // 2: the same cell: nothing
        .moveTo(4, 6)                      // 3: level: episodes back to normal and the level line
        .moveTo(1, 12)                     // 4: a name: the level line and the name
        .moveTo(2, 13)                     // 5: the next name: the old one normal, the new one lit
        .moveTo(12, 13)                    // 6: its summary text: the name back to normal
        .moveTo(40, 1)                     // 7: row 2, nothing highlighted: nothing
        .moveTo(78, 10)                    // 8: ">>>": the two arrows
        .moveTo(60, 7); // 9: deathmatch: the arrows, then deathmatch and deathmatch 2.0
    runMenu();
    ASSERT_GE(mouse.written.size(), 12u);
    // The status line adds its cells where it changes: at the start "W001.WAD", "C:\WADS" and
    // "0 marked  page 1/1" less its blanks (29 cells), and at the next name one digit.
    const long expected[] = {75 + 29, 75, 0, 100, 33, 16 + 1, 8, 0, 6, 6 + 50};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(mouse.writtenFor(n), expected[n]);
    }
    EXPECT_EQ(mouse.writtenFor(10), 0) << "a pointer at rest repaints nothing";
    EXPECT_EQ(mouse.writtenFor(11), 0);
}

} // namespace
} // namespace menutest
