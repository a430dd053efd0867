// READ PREVIOUS: START.BAT and START.OPT texts and the settings and marks they give.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/launch_settings.h"
#include "launch/previous_launch_reader.h"
#include "launch_fixture.h"
#include "menu/buttons.h"
#include "menu/input.h"
#include "menu/screen.h"

namespace {

using launchtest::describe;
using launchtest::DriveD;
using launchtest::DriveE;
using launchtest::LaunchTree;
using launchtest::selectedEntries;

// DOOM in D:\DOOM, the start in C:\TOOLS, and one file in each kind of place.
void doomOnDWithCatalogue() {
    // The catalogue indexes noted beside the entries are what the expected marks of the tests
    // refer to. Inserting an entry anywhere but at the end would change them.
    core::setup.doomDrive = DriveD;
    core::setup.doomDirectory = "\\DOOM";
    // Entries begin unmarked, so a mark seen later was set by the reader or by makeMenuChoices.
    LaunchTree::addEntry(0, "\\WADS", "A.WAD", false);            // 0
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS", "B.WAD", false); // 1
    LaunchTree::addEntry(DriveE, ".", "C.WAD", false);            // 2
    LaunchTree::addEntry(0, "\\100%", "D.WAD", false);            // 3
    LaunchTree::addEntry(DriveD, "\\DOOM", "E.WAD", false);       // 4
    LaunchTree::addEntry(DriveD, "\\", "F.WAD", false);           // 5
}

// Choices made in the menu before READ PREVIOUS.
void makeMenuChoices() {
    // These values differ from the initial settings, which makes a reset visible. A reading that
    // merely added to the present choices would leave respawn on or the level at 4.
    core::settings.skill = 1;
    core::settings.level = 4;
    core::settings.respawn = true;
    // Needs the catalogue to be filled first. The mark on E.WAD must vanish with a reading and
    // stay when there is nothing to read.
    catalogue::entries[4]->selected = true;
}

// Ends right after "ECHO.| " so that the program name can follow directly. The tail begins with
// the CR LF that closes that same line.
const char* const BatHead = "@ECHO OFF\r\nD:\r\nCD \\DOOM\r\nECHO.| ";
const char* const BatTail = "\r\nC:\r\nCD \\TOOLS\r\n";

std::string responseBat(const char* program) {
    // The program line consists of the name and the response file alone, so the parameters of such
    // a case come from its START.OPT text.
    return std::string(BatHead) + program + " @C:\\TOOLS\\START.OPT" + BatTail;
}
// The text goes in unchanged, so a percent has to be given doubled, as it stands in a batch file.
std::string commandLineBat(const std::string& programAndParameters) {
    return std::string(BatHead) + programAndParameters + BatTail;
}

// A null expect means that settings and marks must stay as the menu left them. Otherwise expect
// changes a copy of the initial settings, never the choices made before.
struct Case {
    const char* name;
    std::int16_t version;
    std::optional<std::string> bat; // none: no START.BAT
    std::optional<std::string> opt;
    std::function<void(core::LaunchSettings&)> expect; // from the initial settings
    const char* selected;
};

// No departure from the initial settings, which is not the same as leaving the menu's choices
// alone: skill 1, level 4 and respawn are still expected to be gone.
void noChange(core::LaunchSettings&) {}

// The cases share one rule: a START.BAT that can be read resets the settings first, and what is
// read before a bad word stays. After "-FAST -SKILL 11 -RESPAWN" fast is on, the skill is the
// initial one and respawn is off.
TEST(PreviousLaunchReader, TextsAndTheSettingsTheyGive) {
    const Case cases[] = {
        {"both deathmatch switches give deathmatch 2.0 alone", 5, responseBat("DOOM"),
         "-DEATHMATCH\r\n-ALTDEATH\r\n", [](auto& s) { s.altDeath = true; }, ""},
        {"-NODES 2 and the reading goes on", 5, responseBat("IPXSETUP"),
         "-NODES\r\n2\r\n-SKILL\r\n1\r\n",
         [](auto& s) {
             // The number of nodes is not listed because 2 is its initial value. The skill after
             // it proves that the reading went on past -NODES.
             s.playType = core::PlayType::Ipx;
             s.skill = 1;
         },
         ""},
        {"-NODES 4 on the command line", 2, commandLineBat("IPXSETUP -NODES 4"), std::nullopt,
         [](auto& s) {
             s.playType = core::PlayType::Ipx;
             s.nodes = 4;
         },
         ""},
        {"-COM2", 5, responseBat("SERSETUP"), "-COM2\r\n-SKILL\r\n1\r\n",
         [](auto& s) {
             s.playType = core::PlayType::NullModem;
             s.comPort = 2;
             s.skill = 1;
         },
         ""},
        {"-COM5 stops the reading", 5, responseBat("SERSETUP"), "-COM5\r\n-SKILL\r\n1\r\n",
         [](auto& s) { s.playType = core::PlayType::NullModem; }, ""},
        {"-COMX stops the reading", 5, responseBat("SERSETUP"), "-COMX\r\n-SKILL\r\n1\r\n",
         [](auto& s) { s.playType = core::PlayType::NullModem; }, ""},
        {"a warp whose level is bad keeps its episode", 5, responseBat("DOOM"),
         "-WARP\r\n2\r\n0\r\n-SKILL\r\n1\r\n", [](auto& s) { s.episode = 2; }, ""},
        {"a warp cut off by the end of the file keeps its episode", 5, responseBat("DOOM"),
         "-WARP\r\n3\r\n", [](auto& s) { s.episode = 3; }, ""},
        {"a warp whose episode is bad sets nothing", 5, responseBat("DOOM"), "-WARP\r\n4\r\n2\r\n",
         noChange, ""},
        {"a skill of two characters stops the reading", 5, responseBat("DOOM"),
         "-FAST\r\n-SKILL\r\n11\r\n-RESPAWN\r\n", [](auto& s) { s.fastMonsters = true; }, ""},
        {"-EPISODE, and every monster switch with -DEVPARM passed over", 5, responseBat("DOOM"),
         "-DEVPARM\r\n-RESPAWN\r\n-FAST\r\n-EPISODE\r\n3\r\n",
         [](auto& s) {
             // -DEVPARM stands in front of the switches but has no setting of its own, so it is
             // skipped without ending the reading.
             s.respawn = true;
             s.fastMonsters = true;
             s.episode = 3;
         },
         ""},
        {"-NOMONSTERS clears respawn and fast", 5, responseBat("DOOM"),
         "-DEVPARM\r\n-NOMONSTERS\r\n-RESPAWN\r\n-FAST\r\n", [](auto& s) { s.noMonsters = true; },
         ""},
        {"version 2 drops fast and deathmatch 2.0", 2,
         commandLineBat("DOOM -DEATHMATCH -ALTDEATH -FAST -SKILL 5"), std::nullopt,
         [](auto& s) {
             // Under version 5 the two deathmatch switches leave just deathmatch 2.0. Version 2
             // does not have that, so plain deathmatch must remain instead of both being lost.
             s.deathmatch = true;
             s.skill = 5;
         },
         ""},
        {"version 1: null-modem comes back alone, skill 5 as 3", 1,
         commandLineBat("SERSETUP -COM2 -SKILL 5 -DEATHMATCH -WARP 2 3"), std::nullopt,
         [](auto& s) {
             // The warp is all that survives here. Version 1 also gives up the deathmatch switch,
             // although the line names it.
             s.episode = 2;
             s.level = 3;
         },
         ""},
        {"version 1 keeps IPX", 1, commandLineBat("IPXSETUP -NODES 3"), std::nullopt,
         [](auto& s) {
             s.playType = core::PlayType::Ipx;
             s.nodes = 3;
         },
         ""},
        {"version 0 turns IPX into alone", 0, commandLineBat("IPXSETUP -NODES 3"), std::nullopt,
         [](auto& s) { s.nodes = 3; }, ""},
        {"no START.BAT changes nothing", 5, std::nullopt, std::nullopt, nullptr, "4"},
        {"a START.BAT without a program name resets everything", 5,
         "@ECHO OFF\r\nECHO -SKILL 1 -FILE WADS\\B.WAD\r\n", std::nullopt, noChange, ""},
        {"an empty START.BAT resets everything", 5, "", std::nullopt, noChange, ""},
        {"a response file that cannot be opened keeps the program", 5,
         commandLineBat("IPXSETUP @C:\\NOWHERE\\START.OPT -SKILL 1"), std::nullopt,
         [](auto& s) { s.playType = core::PlayType::Ipx; }, ""},
        {"what was read before the response file stays", 5,
         commandLineBat("DOOM -SKILL 2 @C:\\TOOLS\\START.OPT"), "-FAST\r\n",
         [](auto& s) {
             // The skill stands before the '@' word and -FAST inside the file. Both must count, so
             // opening the response file may not reset what the line has given so far.
             s.skill = 2;
             s.fastMonsters = true;
         },
         ""},
        {"head and tail tokens are passed over", 4,
         "@ECHO OFF\r\nD:\r\nCD \\DOOM\r\nECHO.| DOOM -RESPAWN\r\nC:\r\nCD \\TOOLS\r\n",
         std::nullopt, [](auto& s) { s.respawn = true; }, ""},
        {"a DOOM directory named like a program is not the program", 2,
         "@ECHO OFF\r\nCD DOOM\r\nECHO.| IPXSETUP -NODES 3\r\nCD \\TOOLS\r\n", std::nullopt,
         [](auto& s) {
             // The word DOOM occurs earlier, on the CD line. Taking the first program name found
             // anywhere would give a lone DOOM game in place of IPX with three nodes.
             s.playType = core::PlayType::Ipx;
             s.nodes = 3;
         },
         ""},
        {"keywords and program names in any case", 5,
         "@echo off\r\necho.| ipxSetup @c:\\tools\\start.opt\r\n",
         "-nodes\r\n3\r\n-Skill\r\n4\r\n-file\r\nwads\\b.wad\r\n",
         [](auto& s) {
             s.playType = core::PlayType::Ipx;
             s.nodes = 3;
             s.skill = 4;
         },
         "1"},
        {"every kind of path finds its entry", 5, responseBat("DOOM"),
         "-FILE\r\nC:\\WADS\\A.WAD\r\nWADS\\B.WAD\r\nE:C.WAD\r\nC:\\100%\\D.WAD\r\nE.WAD\r\n"
         "\\F.WAD\r\n",
         noChange, "0 1 2 3 4 5"},
        {"the DOOM drive's letter, and full paths on it", 5, responseBat("DOOM"),
         "-FILE\r\nD:\\DOOM\\WADS\\B.WAD\r\nD:E.WAD\r\n", noChange, "1 4"},
        {"a path that names no entry is passed over", 5, responseBat("DOOM"),
         "-FILE\r\n\\GONE\\X.WAD\r\nWADS\\B.WAD\r\n-SKILL\r\n2\r\n", [](auto& s) { s.skill = 2; },
         "1"},
        {"a path too long for DOS names no entry", 5, responseBat("DOOM"),
         "-FILE\r\nC:\\" + std::string(300, 'X') + "\\A.WAD\r\nC:\\WADS\\A.WAD\r\n", noChange, "0"},
        {"a token longer than 255 characters is skipped whole", 5, responseBat("DOOM"),
         std::string(300, 'Q') + "-SKILL\r\n-FAST\r\n", [](auto& s) { s.fastMonsters = true; }, ""},
        {"a name of nine characters stops the reading", 5, responseBat("DOOM"),
         "-FILE\r\nWADS\\B.WAD\r\nTOOLONGNM.WAD\r\nE.WAD\r\n", noChange, "1"},
        {"a file that is not a WAD stops the reading", 5, responseBat("DOOM"),
         "-FILE\r\nWADS\\B.TXT\r\n-SKILL\r\n1\r\n", noChange, ""},
        {"a path ending in a backslash stops the reading", 5, responseBat("DOOM"),
         "-FILE\r\nWADS\\.WAD\r\n-SKILL\r\n1\r\n", noChange, ""},
        {"a drive that is not a letter stops the reading", 5, responseBat("DOOM"),
         "-FILE\r\n1:\\WADS\\A.WAD\r\n-SKILL\r\n1\r\n", noChange, ""},
        {"\"%%\" on the START.BAT line is one '%'", 2,
         commandLineBat("DOOM -FILE C:\\100%%\\D.WAD"), std::nullopt, noChange, "3"},
        {"START.OPT is not a batch file: '%' as is", 5, responseBat("DOOM"),
         "-FILE\r\nC:\\100%\\D.WAD\r\n", noChange, "3"},
        {"START.OPT is not a batch file: \"%%\" as is", 5, responseBat("DOOM"),
         "-FILE\r\nC:\\100%%\\D.WAD\r\n", noChange, ""},
        {"the file list of START.OPT goes on after the response file on its line", 5,
         commandLineBat("DOOM @C:\\TOOLS\\START.OPT WADS\\B.WAD E:C.WAD"),
         "-FILE\r\nC:\\WADS\\A.WAD\r\n", noChange, "0 1 2"},
        {"a file list that begins on the line after the response file", 5,
         commandLineBat("DOOM @C:\\TOOLS\\START.OPT -FILE WADS\\B.WAD C:\\100%%\\D.WAD"),
         "-SKILL\r\n2\r\n", [](auto& s) { s.skill = 2; }, "1 3"},
        {"only the first '@' word names a response file", 5,
         commandLineBat("DOOM @C:\\TOOLS\\START.OPT @C:\\TOOLS\\NONE.OPT -FAST"), "-SKILL\r\n2\r\n",
         [](auto& s) {
             // -FAST after the second '@' word is still read, so that word is passed over and does
             // not end the reading.
             s.skill = 2;
             s.fastMonsters = true;
         },
         ""},
        {"\".\\\" before a name is the current directory", 5, responseBat("DOOM"),
         "-FILE\r\nE:.\\C.WAD\r\n.\\E.WAD\r\n", noChange, "2 4"},
        {"a response file that names itself is read once", 5, responseBat("DOOM"),
         "-SKILL\r\n2\r\n@C:\\TOOLS\\START.OPT\r\n@C:\\TOOLS\\START.OPT\r\n-FAST\r\n",
         [](auto& s) {
             // The '@' words inside the file are skipped without being opened. Following them
             // would read the same file again without end, and -FAST behind them shows that the
             // rest is still reached.
             s.skill = 2;
             s.fastMonsters = true;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchTree launch;
        core::settings.doomVersion = c.version;
        doomOnDWithCatalogue();
        // Comes after the version and the catalogue are set, because it marks an entry, and before
        // the reading, which has to replace these choices.
        makeMenuChoices();
        // A missing file and an empty one are different cases: the first changes nothing, the
        // second resets everything.
        if (c.bat) {
            launch.putStartFile("START.BAT", *c.bat);
        }
        if (c.opt) {
            launch.putStartFile("START.OPT", *c.opt);
        }
        // Copied after the menu's choices were made, so a case without an expect function compares
        // against exactly those.
        core::LaunchSettings expected = core::settings;
        if (c.expect) {
            expected = core::LaunchSettings{};
            // The version belongs to the installed DOOM and not to the launch, so a reset must
            // leave it alone.
            expected.doomVersion = c.version;
            c.expect(expected);
        }

        // The key trigger reads at once, without regard to the mouse buttons.
        menu::onReadPrevious(menu::Trigger::Key);
        EXPECT_EQ(describe(core::settings), describe(expected));
        EXPECT_EQ(selectedEntries(), c.selected);
    }
}

// The extra switches are not part of what is read back. START.OPT names -NOJOY and -NOSOUND, at
// indexes 0 and 4, and neither may be turned on, while the one at index 1 must not be turned off.
TEST(PreviousLaunchReader, ExtraSwitchesAndTheCatalogueStayAsTheyAre) {
    LaunchTree launch;
    core::settings.doomVersion = 5;
    core::extraSwitches[1].enabled = true;
    doomOnDWithCatalogue();
    launch.putStartFile("START.BAT", responseBat("DOOM"));
    // The file list stands behind the two switches, so the mark on E.WAD shows that they are
    // passed over and do not stop the reading.
    launch.putStartFile("START.OPT", "-NOJOY\r\n-NOSOUND\r\n-FILE\r\nE.WAD\r\n");
    menu::onReadPrevious(menu::Trigger::Key);
    EXPECT_EQ(core::extraSwitches[0].enabled, 0);
    EXPECT_EQ(core::extraSwitches[1].enabled, 1);
    EXPECT_EQ(core::extraSwitches[4].enabled, 0);
    // Reading sets marks on existing entries. It must neither add entries nor remove or reorder
    // them.
    EXPECT_EQ(catalogue::entryCount, 6);
    EXPECT_EQ(catalogue::entries[4]->fileName, "E.WAD");
    EXPECT_EQ(selectedEntries(), "4");
}

// The button reads only on a fresh click; pointing at it highlights it.
TEST(PreviousLaunchReader, TheButtonReadsOnAFreshClickOnly) {
    // leftDown is the button's present state and leftHeld says that it was already down before. A
    // click is fresh with 1 and 0; with 1 and 1 one long press would read again and again.
    struct ButtonCase {
        const char* name;
        std::uint8_t leftDown;
        std::uint8_t leftHeld;
        bool reads;
    };
    const ButtonCase cases[] = {
        {"pointed at", 0, 0, false},
        {"held from the last click", 1, 1, false},
        {"clicked", 1, 0, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MemoryDisplay display;
        testsupport::ScriptedInput input(true);
        // The display and the input are declared before the tree that is given their addresses, so
        // they also outlive it.
        LaunchTree launch("C:\\TOOLS", &display, &input);
        core::settings.doomVersion = 5;
        doomOnDWithCatalogue();
        launch.putStartFile("START.BAT", responseBat("DOOM"));
        launch.putStartFile("START.OPT", "-SKILL\r\n4\r\n");
        // Set after the LaunchTree is built and just before the call, so that building it cannot
        // disturb the state under test.
        menu::mouseState.leftDown = c.leftDown;
        menu::mouseState.leftHeld = c.leftHeld;

        menu::onReadPrevious(menu::Trigger::Pointer);
        // Checked in all three cases: the highlight depends on pointing alone and not on whether
        // anything is read.
        EXPECT_EQ(menu::highlightedField, menu::FieldReadPrevious);
        // START.OPT asks for skill 4 and the initial skill is 3, so the value tells whether a
        // reading took place.
        EXPECT_EQ(core::settings.skill, c.reads ? 4 : 3);
        // Hiding and showing the pointer have to cancel out on each path, including the two that
        // read nothing.
        EXPECT_EQ(input.pointerBalance(), 0) << "the pointer is shown again";
    }
}

// The same tree is used for both halves, first without START.BAT and then with it. The first count
// must be exactly zero, otherwise the second could not show that the drawing came from the
// reading.
TEST(PreviousLaunchReader, ARunThatReadsRepaintsTheChoices) {
    testsupport::MemoryDisplay display;
    LaunchTree launch("C:\\TOOLS", &display);
    core::settings.doomVersion = 5;
    doomOnDWithCatalogue();

    menu::onReadPrevious(menu::Trigger::Key);
    EXPECT_EQ(display.cellsWritten, 0) << "without START.BAT nothing is drawn";

    launch.putStartFile("START.BAT", responseBat("DOOM"));
    launch.putStartFile("START.OPT", "-SKILL\r\n4\r\n");
    menu::onReadPrevious(menu::Trigger::Key);
    // Any positive count will do, since the test is about whether the choices are redrawn and not
    // about how they look.
    EXPECT_GT(display.cellsWritten, 0);
}

} // namespace
