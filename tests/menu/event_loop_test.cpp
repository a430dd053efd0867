// The event loop: the start with and without a mouse, the key table and its order, the mouse
// areas, the abort, and that a pass repaints no more than the fields it concerns.
#include <gtest/gtest.h>

#include <vector>

#include "core/messages.h"
#include "menu/file_list.h"
#include "menu_fixture.h"
#include "platform/devices.h"

namespace menutest {
namespace {

using namespace menu;

class EventLoop : public MenuTest {};

TEST_F(EventLoop, WithoutAMouseTheFirstEntryStartsHighlighted) {
    setUp(false, 2, 3);
    select(1);
    script().press(key::of('z'));
    runMenu();
    EXPECT_EQ(highlightedField, FieldFileList);
    EXPECT_EQ(core::menuKept.listCursor, 1);
    EXPECT_EQ(textAt(13, 1, 8), displayNameOfEntry(1));
    EXPECT_EQ(colourOf(13, 1, 8), 12) << "light red whether or not it is selected";
    EXPECT_EQ(input->mouseReads, 0);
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
        {"Down with a mouse", true, key::Down, false, 0, 1, false},
        {"e", false, key::of('e'), false, 1, 2, false},
        {"E", false, key::of('E'), false, 1, 2, false},
        {"e with a mouse", true, key::of('e'), false, 0, 2, false},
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

TEST_F(EventLoop, WithAMouseCursorKeysAndSpaceChangeNothing) {
    setUp(true, 2, 40);
    script().moveTo(1, 12);
    runMenu();
    const std::string before = display.dump();
    script().press(key::Left).press(key::Right).press(key::Up).press(key::Down).press(key::Space);
    continueMenu();
    EXPECT_EQ(display.dump(), before);
    EXPECT_FALSE(selected(1));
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

TEST_F(EventLoop, AfterTheFirstReportTheMenuIsWorkedByMouseForTheRestOfTheRun) {
    setUp(MouseKind::FirstReport, 2, 30);
    script()
        .press(key::Down)
        .press(key::Space) // entry 2 marked by key
        .moveTo(40, 1)     // the first report
        .press(key::Down)
        .press(key::Space) // cursor keys and Space no longer act on the list
        .click(1, 14)      // entry 3 marked by mouse
        .moveTo(40, 1)
        .moveTo(1, 12)
        .moveTo(40, 1)
        .type("e"); // letters still act
    runMenu();
    EXPECT_TRUE(selected(2));
    EXPECT_TRUE(selected(3));
    EXPECT_FALSE(selected(4));
    EXPECT_EQ(core::menuKept.listCursor, 1) << "the pointer's last name";
    EXPECT_EQ(highlightedField, FieldNone);
    EXPECT_EQ(core::settings.episode, 2);
    EXPECT_EQ(input->pointerBalance(), 1) << "the mouse was turned on once";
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
    const long expected[] = {75, 75, 0, 100, 33, 16, 8, 0, 6, 6 + 50};
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(mouse.writtenFor(n), expected[n]);
    }
    EXPECT_EQ(mouse.writtenFor(10), 0) << "a pointer at rest repaints nothing";
    EXPECT_EQ(mouse.writtenFor(11), 0);
}

} // namespace
} // namespace menutest
