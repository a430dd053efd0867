// AUTO SELECT: the start map from the marked WAD files, read anew from the disk on every click.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "game_tree.h"
#include "menu/auto_select.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"
#include "support/catalogue_builder.h"
#include "support/dos_tree.h"
#include "support/fault_injection.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::MemoryDisplay;

// One catalogue entry and, unless description is empty, its WAD file on the disk.
struct WadFile {
    // The drive is given twice and both must agree: the fixture starts on C:, so 'C' goes with
    // entry drive 0, and 'D' goes with 4.
    char driveLetter;      // drive of the file on the disk
    int entryDrive;        // the entry's drive: 0 = the start drive
    std::string directory; // the entry's directory: "\WADS", or "." for the start directory
    std::string fileName;
    std::string description; // mkwad lumps; empty: no file on the disk
    bool selected;
};

// A start directory C:\GAMES\DOOM, D: mounted, and the catalogue given by the test.
class AutoSelect : public ::testing::Test {
  protected:
    // The order of these members matters: run takes the address of display, so display is declared
    // first and, as members are destroyed in reverse, outlives it.
    DosTree tree;
    MemoryDisplay display;
    testsupport::InProcess run{&display};

    AutoSelect() {
        tree.mount('D');
        tree.startIn("c/GAMES/DOOM");
        // Read after startIn, so that C:\GAMES\DOOM and its drive are recorded. Entries with drive
        // 0 or directory "." refer to this place, and the tests expect the handler to return here.
        core::start.startDirectory = platform::currentDirectory();
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    }

    // Turns the DOS place of a file into the path below the test tree: 'D', "\MORE", "EARLY.WAD"
    // gives "d/MORE/EARLY.WAD", and 'C', ".", "LAST.WAD" gives "c/GAMES/DOOM/LAST.WAD".
    std::string hostRelative(const WadFile& file) const {
        const std::string directory = file.directory == "." ? "\\GAMES\\DOOM" : file.directory;
        // The host directories of the drives have lower-case names; the arithmetic holds for an
        // upper-case letter only.
        std::string relative(1, static_cast<char>(file.driveLetter - 'A' + 'a'));
        for (const char c : directory) {
            relative += c == '\\' ? '/' : c;
        }
        // A root directory has already become "/", so D:\MULTI.WAD comes out as "d//MULTI.WAD";
        // the doubled slash counts as one separator on the host.
        return relative + "/" + file.fileName;
    }

    // Puts the file on the disk and its entry in the catalogue. With an empty description only the
    // entry is made, which stands for a file that has gone since the search.
    void add(const WadFile& file) {
        if (!file.description.empty()) {
            testsupport::writeWad(tree.path(hostRelative(file)), file.description);
        }
        testsupport::EntryBuilder(file.fileName)
            .drive(file.entryDrive)
            .directory(file.directory)
            .selected(file.selected)
            .addToCatalogue();
    }

    // Gives the handler a known map to replace, so that a test can tell a new result from settings
    // left alone.
    void setStart(int episode, int level) {
        core::settings.episode = static_cast<std::uint8_t>(episode);
        core::settings.level = static_cast<std::uint8_t>(level);
    }
};

// All cases share one disk, where the WAD files of earlier cases stay. Only the catalogue is
// emptied between them, so it alone decides which files count.
TEST_F(AutoSelect, TakesTheFirstMapThatAnyMarkedFileReplaces) {
    struct Case {
        const char* name;
        std::vector<WadFile> files;
        int episode;
        int level;
    };
    // In the first case the marked files offer E2M3 and E1M7, and E1M7 wins although its file is
    // added second. The unmarked E1M1 would beat both if marks were ignored. Files without maps,
    // or no marks at all, give E1M1.
    const std::vector<Case> cases = {
        {"E2M3 in one file, E1M7 in another: the earlier map wins",
         {{'C', 0, "\\WADS", "LATE.WAD", "E2M3 THINGS LINEDEFS", true},
          {'D', 4, "\\MORE", "EARLY.WAD", "E1M7 THINGS SECTORS", true},
          {'C', 0, "\\WADS", "FIRST.WAD", "E1M1 THINGS", false}},
         1,
         7},
        {"E1M9 alone", {{'C', 0, "\\WADS", "NINE.WAD", "E1M9 THINGS", true}}, 1, 9},
        {"E3M9 alone", {{'C', 0, ".", "LAST.WAD", "E3M9 THINGS", true}}, 3, 9},
        {"several maps in one file",
         {{'D', 4, "\\", "MULTI.WAD", "E3M1 THINGS E2M8 THINGS E2M9 THINGS", true}},
         2,
         8},
        {"sounds, music and graphics only",
         {{'C', 0, "\\WADS", "NOISE.WAD", "DSPISTOL:4 D_E1M1:4 TITLEPIC:8 PLAYPAL:8", true}},
         1,
         1},
        {"no file marked; an unmarked file missing from the disk is not opened",
         {{'C', 0, "\\WADS", "GONE.WAD", "", false},
          {'C', 0, "\\WADS", "E2.WAD", "E2M2 THINGS", false}},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the entries of the previous case would still count, and entries[i] below
        // would no longer belong to files[i].
        catalogue::releaseCatalogue();
        for (const WadFile& file : c.files) {
            add(file);
        }
        // No case expects E2M5, so a handler that left the settings alone would fail in each one,
        // including those that fall back to E1M1.
        setStart(2, 5);
        menu::onAutoSelect(menu::Trigger::Key);
        EXPECT_EQ(core::settings.episode, c.episode);
        EXPECT_EQ(core::settings.level, c.level);
        // The marks stay as they were.
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(catalogue::entries[i]->selected, c.files[i].selected ? 1 : 0);
        }
        // Both fields are drawn anew with the result.
        EXPECT_EQ(display.textAt(2 + c.episode, 1, 4), "[X] ");
        // The level field is nine characters wide with its one digit: level 7 reads "[7] LEVEL".
        EXPECT_EQ(display.textAt(7, 1, 9), "[" + std::to_string(c.level) + "] LEVEL");
        // The analysis went back to the start drive and directory.
        EXPECT_EQ(platform::currentDrive(), core::start.startDrive);
        EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES\\DOOM");
        // In the last case this also shows that the unmarked GONE.WAD was not opened, since a
        // failed open reports an error.
        EXPECT_EQ(run.error, "");
    }
}

TEST_F(AutoSelect, ReadsTheFilesAgainOnEveryClick) {
    add({'C', 0, "\\WADS", "EDIT.WAD", "E3M3 THINGS", true});
    menu::onAutoSelect(menu::Trigger::Key);
    EXPECT_EQ(core::settings.episode, 3);
    EXPECT_EQ(core::settings.level, 3);
    // The new content tells apart three mistakes: a remembered result would stay at E3M3,
    // comparing levels before episodes would give E3M1, and the right answer is E2M4.
    testsupport::writeWad(tree.path("c/WADS/EDIT.WAD"), "E2M4 THINGS E3M1 THINGS");
    menu::onAutoSelect(menu::Trigger::Key);
    EXPECT_EQ(core::settings.episode, 2);
    EXPECT_EQ(core::settings.level, 4);
}

// The mouse on the button: a pass highlights it, only a fresh click acts. The marked file is
// missing from the disk, so any read of it would end the run.
TEST_F(AutoSelect, OnlyAFreshClickOrTheKeyReadsTheDisk) {
    // leftDown is the button now and leftHeld says that it was already down before; only 1 with 0
    // is a fresh click. The Key trigger acts whatever the button does, and leaves the highlight
    // where it was.
    struct Case {
        const char* name;
        menu::Trigger trigger;
        std::uint8_t leftDown;
        std::uint8_t leftHeld;
        bool acts;
        bool highlights;
    };
    const Case cases[] = {
        {"pointer passing over", menu::Trigger::Pointer, 0, 0, false, true},
        {"button held since an earlier pass", menu::Trigger::Pointer, 1, 1, false, true},
        {"fresh click", menu::Trigger::Pointer, 1, 0, true, true},
        {"A key, pointer elsewhere", menu::Trigger::Key, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exit releases the catalogue: each case starts with its own.
        catalogue::releaseCatalogue();
        add({'C', 0, "\\WADS", "GONE.WAD", "", true});
        // Set anew for each case, because an exit through the error path clears it.
        core::menuKept.videoModeSet = true;
        // Starts on another field, so that both a move of the highlight and its absence can be
        // seen.
        menu::highlightedField = menu::FieldLevel;
        menu::mouseState.leftDown = c.leftDown;
        menu::mouseState.leftHeld = c.leftHeld;
        setStart(2, 5);
        const int exitCode = testsupport::exitCodeOf([&] { menu::onAutoSelect(c.trigger); });
        // -1 means that the handler returned without ending the run; 1 is the exit caused by
        // opening GONE.WAD.
        EXPECT_EQ(exitCode, c.acts ? 1 : -1);
        if (!c.acts) {
            EXPECT_EQ(core::settings.episode, 2);
            EXPECT_EQ(core::settings.level, 5);
        }
        // The fresh click is included although its read ends the run, so the highlight has to be
        // set before the disk is touched.
        if (c.highlights) {
            EXPECT_EQ(menu::highlightedField, menu::FieldAutoSelect);
            EXPECT_EQ(display.textAt(10, 1, 15), "[ AUTO SELECT ]");
            EXPECT_EQ(display.colourAt(10, 1), menu::ColourLightRed);
        } else {
            EXPECT_EQ(menu::highlightedField, menu::FieldLevel);
        }
    }
}

TEST_F(AutoSelect, PointerIsShownAgainWhenTheHandlerReturns) {
    testsupport::ScriptedInput mouse(true);
    // One scripted object serves as both input devices, and the pointer calls are counted on it.
    platform::installDevices(&display, &mouse, &mouse);
    core::menuKept.mousePresent = true;
    add({'C', 0, "\\WADS", "MAP.WAD", "E1M4 THINGS", true});
    menu::mouseState.leftDown = 1;
    menu::onAutoSelect(menu::Trigger::Pointer);
    EXPECT_EQ(core::settings.level, 4);
    // Zero means that hiding and showing the pointer cancel out. This call takes the path that
    // reads the disk; the next one, with the button held, takes the path that only highlights.
    EXPECT_EQ(mouse.pointerBalance(), 0);
    menu::mouseState.leftHeld = 1;
    menu::onAutoSelect(menu::Trigger::Pointer);
    EXPECT_EQ(mouse.pointerBalance(), 0);
}

TEST_F(AutoSelect, MarkedFileRemovedSinceTheStartEndsTheRunOnTheRestoredScreen) {
    // KEEP.WAD is readable and comes first in the catalogue, so the error has to name the second
    // file, not simply the first one marked.
    add({'C', 0, "\\WADS", "KEEP.WAD", "E1M2 THINGS", true});
    add({'C', 0, "\\WADS", "GONE.WAD", "E1M1 THINGS", true});
    std::filesystem::remove(tree.path("c/WADS/GONE.WAD"));
    // The display must be in its menu mode before the exit, or the restore count and the cleared
    // mode below would prove nothing.
    display.setMode();
    core::menuKept.videoModeSet = true;
    const int exitCode = testsupport::exitCodeOf([] { menu::onAutoSelect(menu::Trigger::Key); });
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(run.error, "ERROR - Error opening file GONE.WAD\n");
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_FALSE(display.modeSet);
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
    // The failing file lies in \WADS, so the error path too has to leave the start directory
    // current.
    EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES\\DOOM");
}

} // namespace

namespace {

using menutest::writeGameTree;

// Runs the whole program, from input to the written START.OPT, once by keyboard and once by mouse.
TEST(AutoSelectRun, TheKeyAndTheButtonWarpToTheFirstMapOfTheMarkedFiles) {
    struct Case {
        const char* name;
        bool mouse;
        void (*script)(testsupport::ScriptedInput&);
    };
    namespace key = testsupport::key;
    const Case cases[] = {
        {"keyboard: mark A1 and B2, A, Enter", false,
         [](testsupport::ScriptedInput& in) {
             in.press(key::Space).press(key::Down).press(key::Space).type("a").press(key::Enter);
         }},
        {"mouse: click A1 and B2, pass over and click the button, click START", true,
         [](testsupport::ScriptedInput& in) {
             // Mouse positions are column first and count rows from 0, unlike textAt: AUTO SELECT,
             // on row 10 there, is y 9 here, and START is the row above it. The pass at (3, 9)
             // comes before the click to show that it does no harm.
             in.click(0, 12).click(0, 13).moveTo(40, 1).moveTo(3, 9).click(3, 9).click(3, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so the START.OPT read below can only come from this run.
        DosTree tree;
        writeGameTree(tree);
        MemoryDisplay display;
        testsupport::ScriptedInput input(c.mouse);
        c.script(input);
        const auto result = testsupport::runProgram({}, &display, &input);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        const std::string options = tree.read("c/GAMES/START.OPT");
        // The options stand one to a line with DOS line ends, so the episode and the level follow
        // -WARP as separate lines: E1M7 is "1", then "7".
        EXPECT_NE(options.find("-WARP\r\n1\r\n7\r\n"), std::string::npos) << options;
        EXPECT_NE(options.find("A1.WAD"), std::string::npos) << options;
        EXPECT_NE(options.find("B2.WAD"), std::string::npos) << options;
        EXPECT_EQ(options.find("C3.WAD"), std::string::npos) << options;
    }
}

// Under NOSEARCH the WAD info file lists the files, so one deleted from the disk since it was
// written is still in the catalogue and can be marked.
TEST(AutoSelectRun, MarkedFileRemovedFromTheDiskEndsTheRunOnTheRestoredScreen) {
    namespace key = testsupport::key;
    DosTree tree;
    writeGameTree(tree);
    // Appended, so that the settings of the game tree stay in force.
    tree.write("c/GAMES/KESTREL.CFG", tree.read("c/GAMES/KESTREL.CFG") + "NOSEARCH\n");
    MemoryDisplay firstScreen;
    testsupport::ScriptedInput first(false);
    first.press(key::Enter);
    // This first run writes the WAD info file and a START.BAT. B2.WAD must still exist here and be
    // deleted afterwards, or it would not be listed for the second run.
    ASSERT_EQ(testsupport::runProgram({}, &firstScreen, &first).exitCode, 0);
    ASSERT_TRUE(tree.exists("c/GAMES/WADS.DSC"));
    std::filesystem::remove(tree.path("c/DOOM/WADS/B2.WAD"));
    const std::string batchBefore = tree.read("c/GAMES/START.BAT");

    // The second run has its own display, so the restore count below covers that run alone.
    MemoryDisplay display;
    testsupport::ScriptedInput input(false);
    // Down and Space mark B2 only. The run ends at A, so the Enter that would start the game is
    // not reached.
    input.press(key::Down).press(key::Space).type("A").press(key::Enter);
    const auto result = testsupport::runProgram({}, &display, &input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "ERROR - Error opening file B2.WAD\n");
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_FALSE(display.modeSet);
    // Still the batch file of the first run: the failure comes before anything is written over it.
    EXPECT_EQ(tree.read("c/GAMES/START.BAT"), batchBefore);
}

} // namespace

namespace {

// AUTO SELECT reads each marked file where the search found it. When that directory is gone,
// or the file's name there now names another file, it fails as the file's open would, and never
// reads a file of the same name elsewhere (here one that warps to E3M9).
TEST(AutoSelectRun, AMarkedFileThatIsNotWhereTheSearchFoundItIsNeverReadElsewhere) {
    namespace key = testsupport::key;
    struct Case {
        const char* name;
        void (*change)(const DosTree&);
    };
    const Case cases[] = {
        {"its directory removed, a file of its name in the start directory",
         [](const DosTree& t) {
             std::filesystem::remove_all(t.path("c/DOOM/WADS"));
             testsupport::writeWad(t.path("c/GAMES/A1.WAD"), "E3M9 THINGS LINEDEFS");
         }},
        {"its directory removed, a file of its name in the DOOM directory",
         [](const DosTree& t) {
             std::filesystem::remove_all(t.path("c/DOOM/WADS"));
             testsupport::writeWad(t.path("c/DOOM/A1.WAD"), "E3M9 THINGS LINEDEFS");
         }},
        {"moved away, another file put in its place",
         [](const DosTree& t) {
             // The directory has to exist before the rename, which does not create it. Moving the
             // old file instead of deleting it keeps it alive, so the new A1.WAD is certainly a
             // different file on the host.
             t.makeDirectory("c/AWAY");
             std::filesystem::rename(t.path("c/DOOM/WADS/A1.WAD"), t.path("c/AWAY/A1.WAD"));
             testsupport::writeWad(t.path("c/DOOM/WADS/A1.WAD"), "E3M9 THINGS LINEDEFS");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        menutest::writeGameTree(tree);
        testsupport::ScriptedInput script(false);
        script.press(key::Space).type("A").press(key::Enter);
        testsupport::HookedInput input(script);
        // The change has to fall between the Space that marks A1 and the A that reads it: earlier,
        // the search could see the changed disk; later, the read would already have succeeded.
        input.beforeKey(2, [&] { c.change(tree); });
        MemoryDisplay display;
        const auto result = testsupport::runProgramWith({}, display, input);
        EXPECT_EQ(result.exitCode, 1);
        // The same message as for a deleted file in all three cases, even where a readable A1.WAD
        // lies at the old path. Had the other file been read, the run would have gone on to warp
        // to E3M9.
        EXPECT_EQ(result.error, "ERROR - Error opening file A1.WAD\n");
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
    }
}

} // namespace
