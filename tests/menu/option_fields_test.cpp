// The option fields: keys cycle forward within the version's limits, the mouse highlights and
// sets, the two invariants hold on screen at once, and greyed options do not react.
#include <gtest/gtest.h>

#include <utility>
#include <variant>
#include <vector>

#include "menu/status_line.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

using namespace menu;
using core::LaunchSettings;

// A setting of any of the three kinds, read as the number the menu shows for it.
using Flag = std::variant<std::uint8_t LaunchSettings::*, bool LaunchSettings::*,
                          core::PlayType LaunchSettings::*>;

// The visitor is generic because the three member pointers have different types. A bool comes out
// as 0 or 1 and a play type as 1 for alone, 2 for IPX and 3 for null-modem, so one table can hold
// expectations for all of them.
int valueOf(Flag flag) {
    return std::visit([](auto member) { return static_cast<int>(core::settings.*member); }, flag);
}

class OptionFields : public MenuTest {};

TEST_F(OptionFields, KeysCycleEveryValueWithinTheVersionLimits) {
    struct Case {
        // The number stands for the DOOM version: 1 is 1.1 and 2 is 1.2. It decides which options
        // react and where a cycle wraps.
        int version;
        const char* keys;
        // Holds just the settings the row is about; the others are not checked.
        std::vector<std::pair<Flag, int>> expected;
    };
    // The cycles start from episode 1, level 1, skill 3, 2 players, COM port 1 and a game alone.
    // With version 2, sss therefore goes 4, 5, 1. Eight l reach level 9 and the ninth wraps to 1
    // without moving the episode on. In dvv the second v clears 2.0, but the deathmatch box that
    // the first v cleared does not come back. In pmf the f is greyed, so it does not clear the
    // no-monsters box either.
    const Case cases[] = {
        {2, "e", {{&LaunchSettings::episode, 2}}},
        {2, "EE", {{&LaunchSettings::episode, 3}}},
        {2, "eee", {{&LaunchSettings::episode, 1}}},
        {0, "ss", {{&LaunchSettings::skill, 1}}}, // 3, 4, then 1: no NIGHTMARE before 1.2
        {1, "s", {{&LaunchSettings::skill, 4}}},
        {2, "SS", {{&LaunchSettings::skill, 5}}},
        {2, "sss", {{&LaunchSettings::skill, 1}}},
        {2, "llllllll", {{&LaunchSettings::level, 9}, {&LaunchSettings::episode, 1}}},
        {2, "lllllllll", {{&LaunchSettings::level, 1}, {&LaunchSettings::episode, 1}}},
        {0, "t", {{&LaunchSettings::playType, 1}}},
        {1, "t", {{&LaunchSettings::playType, 2}}},
        {1, "tt", {{&LaunchSettings::playType, 1}}},
        {2, "tt", {{&LaunchSettings::playType, 3}}},
        {2, "ttt", {{&LaunchSettings::playType, 1}}},
        // Players cycle 2, 3, 4 only in an IPX game; COM ports 1-4 only over null-modem.
        {2, "tnn", {{&LaunchSettings::nodes, 4}}},
        {2, "tnnn", {{&LaunchSettings::nodes, 2}, {&LaunchSettings::comPort, 1}}},
        {2, "n", {{&LaunchSettings::nodes, 2}}},
        {2, "ttn", {{&LaunchSettings::nodes, 2}}},
        {2, "ttccc", {{&LaunchSettings::comPort, 4}}},
        {2, "ttcccc", {{&LaunchSettings::comPort, 1}, {&LaunchSettings::nodes, 2}}},
        {2, "tc", {{&LaunchSettings::comPort, 1}}},
        {1, "tc", {{&LaunchSettings::comPort, 1}}},
        {0, "tnc", {{&LaunchSettings::playType, 1}, {&LaunchSettings::nodes, 2}}},
        // The play type changes and the players and port keep their values.
        {2, "tnttt", {{&LaunchSettings::playType, 2}, {&LaunchSettings::nodes, 3}}},
        // Check boxes: toggles from their versions on, nothing before.
        {1, "d", {{&LaunchSettings::deathmatch, 0}}},
        {2, "d", {{&LaunchSettings::deathmatch, 1}}},
        {2, "dd", {{&LaunchSettings::deathmatch, 0}}},
        {4, "v", {{&LaunchSettings::altDeath, 0}}},
        {5, "v", {{&LaunchSettings::altDeath, 1}}},
        {1, "m", {{&LaunchSettings::noMonsters, 0}}},
        {2, "m", {{&LaunchSettings::noMonsters, 1}}},
        {1, "p", {{&LaunchSettings::respawn, 0}}},
        {2, "p", {{&LaunchSettings::respawn, 1}}},
        {4, "f", {{&LaunchSettings::fastMonsters, 0}}},
        {5, "f", {{&LaunchSettings::fastMonsters, 1}}},
        // The invariants: setting one clears the other; turning one off clears nothing.
        {5, "dv", {{&LaunchSettings::deathmatch, 0}, {&LaunchSettings::altDeath, 1}}},
        {5, "vd", {{&LaunchSettings::deathmatch, 1}, {&LaunchSettings::altDeath, 0}}},
        {5, "dvv", {{&LaunchSettings::deathmatch, 0}, {&LaunchSettings::altDeath, 0}}},
        {5,
         "pfm",
         {{&LaunchSettings::noMonsters, 1},
          {&LaunchSettings::respawn, 0},
          {&LaunchSettings::fastMonsters, 0}}},
        {5, "mp", {{&LaunchSettings::noMonsters, 0}, {&LaunchSettings::respawn, 1}}},
        {5, "mf", {{&LaunchSettings::noMonsters, 0}, {&LaunchSettings::fastMonsters, 1}}},
        {5, "pmm", {{&LaunchSettings::noMonsters, 0}, {&LaunchSettings::respawn, 0}}},
        {2, "pmf", {{&LaunchSettings::noMonsters, 1}, {&LaunchSettings::fastMonsters, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " keys " << c.keys);
        // Called for every case so that each one starts from the defaults; without it the keys
        // would go on from the values the case before left.
        setUp(false, c.version, 3);
        script().type(c.keys);
        // Shows that the menu took all the keys and did not end early through a start or an abort.
        EXPECT_TRUE(runMenu().scriptRanOut);
        for (const auto& [flag, value] : c.expected) {
            EXPECT_EQ(valueOf(flag), value);
        }
        // A key repaints its field from the new values: the screen is the first screen of the
        // same settings, with the highlighted first entry and the status line.
        const std::string afterKeys = display.dump();
        paintFirstScreen();
        paintListEntry(1, true);
        paintStatusLine();
        EXPECT_EQ(display.dump(), afterKeys);
    }
}

TEST_F(OptionFields, ClearedBoxesAreRedrawnWithTheBoxThatClearedThem) {
    setUp(false, 5, 1);
    // The flags are set directly, before the menu paints, so these boxes first appear marked. The
    // empty boxes expected below can then come only from being redrawn when v and m clear them.
    core::settings.deathmatch = true;
    core::settings.respawn = true;
    core::settings.fastMonsters = true;
    script().type("vm");
    runMenu();
    EXPECT_EQ(textAt(8, 56, 25), "[ ] (D)EATHMATCH!        ");
    EXPECT_EQ(textAt(9, 56, 25), "[X] DEATHMATCH! (V)2.0   ");
    EXPECT_EQ(textAt(9, 28, 25), "[X] No (M)onsters        ");
    EXPECT_EQ(textAt(10, 28, 25), "[ ] Res(P)awn monsters   ");
    EXPECT_EQ(textAt(11, 28, 25), "[ ] (F)ast monsters      ");
}

TEST_F(OptionFields, ClickOnACheckBoxTogglesItHighlightedAndRedrawsWhatItCleared) {
    setUp(true, 5, 1);
    core::settings.noMonsters = true;
    script().click(30, 9); // respawn, text row 10
    runMenu();
    EXPECT_EQ(core::settings.respawn, 1);
    EXPECT_EQ(core::settings.noMonsters, 0);
    EXPECT_EQ(textAt(10, 28, 25), "[X] Res(P)awn monsters   ");
    // Colour 12 is the light red of the highlight and 13 the light magenta of a normal option. The
    // box that was cleared is redrawn too, but in 13, because the pointer is not on it.
    EXPECT_EQ(colourOf(10, 28, 25), 12);
    EXPECT_EQ(textAt(9, 28, 25), "[ ] No (M)onsters        ");
    EXPECT_EQ(colourOf(9, 28, 25), 13);
    EXPECT_EQ(highlightedField, FieldRespawn);
}

TEST_F(OptionFields, HoldingTheButtonOnACheckBoxTogglesItOnce) {
    setUp(true, 2, 1);
    // One press spread over four readings, the later ones drifting along the same box. Neither the
    // repeated reading nor the change of column may count as a new press.
    script().moveTo(60, 7).leftDown(60, 7).leftDown(60, 7).leftDown(61, 7).leftDown(62, 7);
    runMenu();
    EXPECT_EQ(core::settings.deathmatch, 1);
    // The script has run out once already, so its last reading is never handled: it repeats.
    script().moveTo(62, 7).leftDown(62, 7).leftDown(62, 7);
    // Goes on from the state the first part left instead of setting up again, so a single toggle
    // takes the flag from 1 back to 0. The move between the two presses is the reading without the
    // button.
    continueMenu();
    EXPECT_EQ(core::settings.deathmatch, 0) << "a new press toggles again";
}

TEST_F(OptionFields, GreyedCheckBoxesNeitherToggleNorHighlight) {
    // Version 2 has the respawn box but not the fast-monsters box, which comes with version 5, so
    // a greyed box is there to click.
    setUp(true, 2, 1);
    // From the level line onto the fast-monsters box of a 1.2 game, then a click there.
    script().moveTo(2, 6).click(30, 10);
    runMenu();
    EXPECT_EQ(core::settings.fastMonsters, 0);
    EXPECT_EQ(colourOf(11, 28, 25), 8);
    EXPECT_EQ(colourOf(7, 1, 25), 13) << "the level line went back to normal";
    // The field variable may lag behind the screen: the level line is already drawn in its normal
    // colour, yet the variable still names it, since no other field has taken its place.
    EXPECT_EQ(highlightedField, FieldLevel) << "the greyed box does not take the highlight";
}

TEST_F(OptionFields, PointerHighlightsTheItemUnderItAndAClickSetsIt) {
    setUp(true, 2, 1);
    // The skills stand on text rows 3 to 7, so cell row 5 is text row 6, the line of skill 4.
    script().moveTo(30, 5); // skill 4
    runMenu();
    EXPECT_EQ(core::settings.skill, 3) << "a pass of the pointer changes nothing";
    EXPECT_EQ(colourOf(6, 28, 25), 12);
    // Mark and highlight are independent: skill 3 keeps its [X] in the normal colour while the
    // highlight sits on skill 4.
    EXPECT_EQ(colourOf(5, 28, 25), 13);
    EXPECT_EQ(textAt(5, 28, 4), "[X] ");

    // The click sets skill 4 and the key then steps to 5. The pointer does not leave the line of
    // skill 4, so the mark moves on to row 7 while the highlight stays on row 6.
    script().leftDown(30, 5).moveTo(30, 5).type("s");
    continueMenu();
    EXPECT_EQ(core::settings.skill, 5) << "S advances from the clicked value";
    EXPECT_EQ(colourOf(6, 28, 25), 12) << "the item under the pointer stays highlighted";
    EXPECT_EQ(textAt(7, 28, 4), "[X] ");
    EXPECT_EQ(textAt(6, 28, 4), "[ ] ");
}

TEST_F(OptionFields, ClicksOnListsSetTheirValueDirectly) {
    struct Case {
        int version;
        int column;
        int row; // 0-based cell
        Flag flag;
        int expected;
    };
    // The columns probe the edges of the 25-column fields: cell 24 is text column 25, the last of
    // the episodes, and cell 27 is text column 28, the first of the skills. A click on something
    // the version does not offer leaves the default, skill 3 or play type 1. The level is the
    // exception to setting a value directly: its click advances from 1 to 2.
    const Case cases[] = {
        {2, 3, 4, &LaunchSettings::episode, 3},   {2, 24, 3, &LaunchSettings::episode, 2},
        {2, 27, 2, &LaunchSettings::skill, 1},    {2, 50, 6, &LaunchSettings::skill, 5},
        {1, 50, 6, &LaunchSettings::skill, 3}, // NIGHTMARE lies outside the area before 1.2
        {2, 60, 4, &LaunchSettings::playType, 3}, {1, 60, 3, &LaunchSettings::playType, 2},
        {1, 60, 4, &LaunchSettings::playType, 1}, // null-modem is not offered by 1.1
        {0, 60, 3, &LaunchSettings::playType, 1}, {2, 10, 6, &LaunchSettings::level, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "version " << c.version << " cell " << c.column << "," << c.row);
        setUp(true, c.version, 1);
        script().click(c.column, c.row);
        runMenu();
        EXPECT_EQ(valueOf(c.flag), c.expected);
    }
}

TEST_F(OptionFields, PlayTypeFieldHighlightsOnlyWhatTheVersionOffers) {
    struct Case {
        int version;
        int row; // 0-based cell row in the play-type field
        MenuField highlighted;
        int highlightedRow; // text row drawn light red, 0 for none
    };
    // Text rows are one more than cell rows, so cell row 3 is the IPX item on text row 4. Cell row
    // 5 is the line for players or port under the three items, and it takes the highlight as part
    // of the same field.
    const Case cases[] = {
        {0, 3, FieldNone, 0},     {1, 3, FieldPlayType, 4}, {1, 4, FieldNone, 0},
        {2, 4, FieldPlayType, 5}, {2, 5, FieldPlayType, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " row " << c.row);
        setUp(true, c.version, 1);
        // Set after setUp, which brings the default back. With a game alone the line on text row 6
        // would be blank, and the last case needs the players line there.
        core::settings.playType = core::PlayType::Ipx;
        script().moveTo(60, c.row);
        runMenu();
        EXPECT_EQ(highlightedField, c.highlighted);
        // Looks at all four rows of the field, so a second highlighted row would fail as well as a
        // missing one.
        for (int row = 3; row <= 6; ++row) {
            const int colour = colourOf(row, 56, 25);
            if (row == c.highlightedRow) {
                EXPECT_EQ(colour, 12) << "row " << row;
            } else {
                EXPECT_NE(colour, 12) << "row " << row;
            }
        }
    }
}

TEST_F(OptionFields, ClickOnTheValueLineAdvancesPlayersOrPortOfTheGame) {
    struct Case {
        int playType;
        Flag flag;
        int expected;
    };
    // The line shows players for IPX and the port for null-modem, so the same click changes a
    // different setting in each game, and neither in a game alone. The null-modem case has to stay
    // last, because the checks after the loop read the screen it leaves.
    const Case cases[] = {
        {1, &LaunchSettings::nodes, 2},
        {1, &LaunchSettings::comPort, 1},
        {2, &LaunchSettings::nodes, 3},
        {3, &LaunchSettings::comPort, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playType);
        setUp(true, 2, 1);
        core::settings.playType = core::playTypeOfItem(c.playType);
        script().click(70, 5);
        runMenu();
        EXPECT_EQ(valueOf(c.flag), c.expected);
        // The value line belongs to the play-type field, so a click there must not be taken for a
        // choice of play type.
        EXPECT_EQ(core::itemOf(core::settings.playType), c.playType);
        EXPECT_EQ(highlightedField, FieldPlayType);
    }
    // The line of the null-modem game shows the new port at once, highlighted.
    EXPECT_EQ(textAt(6, 56, 25), "[2] (C)OM port           ");
    EXPECT_EQ(colourOf(6, 56, 25), 12);
}

TEST_F(OptionFields, LevelByPointerAdvancesOnlyOnAClick) {
    setUp(true, 2, 1);
    // Three readings on the level line, but one click: the level goes from 1 to 2, where an
    // advance for each reading would give 4.
    script().moveTo(3, 6).moveTo(4, 6).click(5, 6);
    runMenu();
    EXPECT_EQ(core::settings.level, 2);
    EXPECT_EQ(textAt(7, 1, 25), "[2] LEVEL                ");
    EXPECT_EQ(colourOf(7, 1, 25), 12);
    EXPECT_EQ(core::settings.episode, 1);
}

TEST_F(OptionFields, StartEndsTheMenuOnEnterOrAClickButNotOnAPass) {
    struct Case {
        bool mouse;
        void (*script)(ScriptedInput&);
        bool started;
    };
    // Ctrl+M carries the same low byte, 0D, as Enter but another scan code in the high byte, so
    // the menu has to go by the character. The last case passes over cell 14, which is text column
    // 15, the final column of the button.
    const Case cases[] = {
        {false, [](ScriptedInput& s) { s.press(key::Enter); }, true},
        {true, [](ScriptedInput& s) { s.press(key::Enter); }, true},
        {false, [](ScriptedInput& s) { s.press(0x320D); }, true}, // Ctrl+M
        {true, [](ScriptedInput& s) { s.click(7, 8); }, true},
        {true, [](ScriptedInput& s) { s.moveTo(7, 8).moveTo(14, 8); }, false},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the trace shows the index, taken as the distance from the
        // start of the array. This works because c is a reference into it, not a copy.
        SCOPED_TRACE(&c - cases);
        setUp(c.mouse, 2, 1);
        c.script(script());
        const MenuEnd end = runMenu();
        EXPECT_EQ(end.started, c.started);
        // Checked for all cases: the pass of the pointer highlights the button just as a start
        // does, and only the end of the menu differs.
        EXPECT_EQ(highlightedField, FieldStart);
        EXPECT_EQ(textAt(9, 1, 15), "[ START DOOM! ]");
        EXPECT_EQ(colourOf(9, 1, 15), 12);
    }
}

TEST_F(OptionFields, EnterWithoutAMouseTakesTheHighlightFromTheList) {
    setUp(false, 2, 3);
    script().press(key::Enter);
    runMenu();
    // Without a mouse the list's first name is highlighted from the start. Enter has to put it
    // back to 7, the colour of an unmarked name, or two places would look highlighted at once.
    EXPECT_EQ(colourOf(13, 1, 8), 7);
    EXPECT_EQ(colourOf(9, 1, 15), 12);
}

} // namespace
} // namespace menutest
