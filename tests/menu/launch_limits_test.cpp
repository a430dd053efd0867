// The start command's check of what DOS, DOSBox and DOOM can take: each limit at and past its
// figure, in the order checked, and the dialog that names a breach while the menu goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "launch/launch_limits.h"
#include "menu/buttons.h"
#include "menu/event_loop.h"
#include "menu/input.h"
#include "menu/launch_limits.h"
#include "menu/screen.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "support/catalogue_builder.h"
#include "support/dos_tree.h"
#include "support/fault_injection.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"

namespace {

using launch::LaunchLimit;
using testsupport::DosTree;
using testsupport::EntryBuilder;
using testsupport::MemoryDisplay;
using testsupport::ScriptedInput;
namespace key = testsupport::key;

// A DOS directory of exactly length characters below the root, in components of up to eight
// ("\DDDDDDDD\DDDDDDDD\DD"), and its host form below a drive's folder.
std::string directoryOfLength(std::size_t length) {
    std::string directory;
    std::size_t left = length;
    while (left > 0) {
        std::size_t component = std::min<std::size_t>(8, left - 1);
        if (left - 1 - component == 1) {
            --component; // a lone backslash cannot end the path
        }
        directory += '\\' + std::string(component, 'D');
        left -= component + 1;
    }
    return directory;
}
std::string hostOf(char drive, const std::string& dosDirectory) {
    std::string host(1, drive);
    for (const char c : dosDirectory) {
        host += c == '\\' ? '/' : c;
    }
    return host;
}

// The start in C:\GAMES (or a directory given), D: mounted, no DOOMDIR.
struct LimitTree {
    DosTree tree;
    testsupport::InProcess run;

    LimitTree() {
        tree.mount('D');
        startIn("c/GAMES");
    }
    void startIn(const std::string& folder) {
        tree.startIn(folder);
        core::start.startDirectory = platform::currentDirectory();
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
        core::setup.doomDrive = 0;
        core::setup.doomDirectory = ".";
    }
    // A marked entry and its file on the disk (drive C unless told).
    void markedFile(const std::string& directory, const std::string& name, int drive = 0) const {
        const char letter = drive == 0 || drive == 3 ? 'c' : static_cast<char>('a' + drive - 1);
        const std::string folder = directory == "." ? "c/GAMES" : hostOf(letter, directory);
        tree.write(folder + "/" + name, "PWAD");
        EntryBuilder(name).drive(drive).directory(directory).selected().addToCatalogue();
    }
    void markedFiles(int count) const {
        for (int i = 1; i <= count; ++i) {
            markedFile("\\WADS", "F" + std::to_string(i) + ".WAD");
        }
    }
};

struct LimitCase {
    const char* name;
    std::function<void(LimitTree&)> setUp;
    LaunchLimit limit;
    std::size_t figure;
    const char* first; // the dialog's texts
    const char* second;
    std::string subject;
};

// "ECHO.| DOOM -FILE" and eight names of 12 characters make 121 characters with their blanks.
void eightLongNames(LimitTree& t) {
    core::settings.doomVersion = 2;
    for (int i = 0; i < 8; ++i) {
        t.markedFile(".", "LEVEL00" + std::to_string(i) + ".WAD");
    }
}

// "ECHO.| DOOM @C:\GAMES\START.OPT -FILE" makes 37 characters, six tilde names of 12 with
// their blanks 115: the files from the first tilde one on stand on this line.
void sixTildeNames(LimitTree& t) {
    core::settings.doomVersion = 5;
    for (int i = 1; i <= 6; ++i) {
        t.markedFile(".", "LONGNA~" + std::to_string(i) + ".WAD");
    }
}

TEST(LaunchLimits, EachLimitAtAndPastItsFigureInTheOrderChecked) {
    const std::string path79 = directoryOfLength(69); // C: + 69 + \MAP.WAD = 79
    const std::string path80 = directoryOfLength(70);
    // 63 and 64 characters after the root backslash.
    const std::string start63 = directoryOfLength(64);
    const std::string start64 = directoryOfLength(65);
    const LimitCase cases[] = {
        {"19 files: the launch is written",
         [](LimitTree& t) {
             core::settings.doomVersion = 5;
             t.markedFiles(19);
         },
         LaunchLimit::None, 0, "", "", ""},
        {"20 files",
         [](LimitTree& t) {
             core::settings.doomVersion = 5;
             t.markedFiles(20);
         },
         LaunchLimit::MarkedFiles, 20, "20 WAD files marked:", "DOOM takes 19", ""},
        {"the count comes before a file that is gone",
         [](LimitTree& t) {
             t.markedFiles(22);
             std::filesystem::remove(t.tree.path("c/WADS/F3.WAD"));
         },
         LaunchLimit::MarkedFiles, 22, "22 WAD files marked:", "DOOM takes 19", ""},
        {"a marked file removed after the start",
         [](LimitTree& t) {
             t.markedFiles(3);
             std::filesystem::remove(t.tree.path("c/WADS/F2.WAD"));
         },
         LaunchLimit::FileGone, 0, "A marked file is no longer there:", "", "C:\\WADS\\F2.WAD"},
        {"a marked file whose name is now a directory's",
         [](LimitTree& t) {
             t.markedFile(".", "F1.WAD");
             std::filesystem::remove(t.tree.path("c/GAMES/F1.WAD"));
             t.tree.makeDirectory("c/GAMES/F1.WAD");
         },
         LaunchLimit::FileGone, 0, "A marked file is no longer there:", "", "C:\\GAMES\\F1.WAD"},
        {"a marked file known by its identity whose DOS name another file holds now",
         [](LimitTree& t) {
             t.markedFile("\\WADS", "F1.WAD");
             platform::identityOf("C:\\WADS\\F1.WAD", catalogue::entries[0]->identity);
             t.tree.makeDirectory("c/AWAY");
             std::filesystem::rename(t.tree.path("c/WADS/F1.WAD"), t.tree.path("c/AWAY/F1.WAD"));
             t.tree.write("c/WADS/F1.WAD", "PWAD");
         },
         LaunchLimit::SharedDosName, 0, "A marked file shares its DOS name",
         "with another file:", "C:\\WADS\\F1.WAD"},
        {"a marked file known by its identity that is still there",
         [](LimitTree& t) {
             t.markedFile("\\WADS", "F1.WAD");
             ASSERT_TRUE(platform::identityOf("C:\\WADS\\F1.WAD", catalogue::entries[0]->identity));
         },
         LaunchLimit::None, 0, "", "", ""},
        {"a marked file known by its identity, removed",
         [](LimitTree& t) {
             t.markedFile("\\WADS", "F1.WAD");
             platform::identityOf("C:\\WADS\\F1.WAD", catalogue::entries[0]->identity);
             std::filesystem::remove(t.tree.path("c/WADS/F1.WAD"));
         },
         LaunchLimit::FileGone, 0, "A marked file is no longer there:", "", "C:\\WADS\\F1.WAD"},
        {"an unmarked file that is gone is no breach",
         [](LimitTree& t) {
             t.markedFiles(2);
             catalogue::entries[1]->selected = false;
             std::filesystem::remove(t.tree.path("c/WADS/F2.WAD"));
         },
         LaunchLimit::None, 0, "", "", ""},
        {"a \".\" file of another drive is looked for in that drive's current directory",
         [](LimitTree& t) {
             EntryBuilder("HERE.WAD").drive(4).directory(".").selected().addToCatalogue();
             t.tree.write("c/GAMES/HERE.WAD", "PWAD"); // the start directory's is another
         },
         LaunchLimit::FileGone, 0, "A marked file is no longer there:", "", "D:\\HERE.WAD"},
        {"a path of 79", [&](LimitTree& t) { t.markedFile(path79, "MAP.WAD"); }, LaunchLimit::None,
         0, "", "", ""},
        {"a path of 80, shown by its end", [&](LimitTree& t) { t.markedFile(path80, "MAP.WAD"); },
         LaunchLimit::PathLength, 80, "Path of 80 characters:", "DOS takes 79",
         "..." + ("C:" + path80 + "\\MAP.WAD").substr(80 - 32)},
        {"a start directory of 63", [&](LimitTree& t) { t.startIn(hostOf('c', start63)); },
         LaunchLimit::None, 0, "", "", ""},
        {"a start directory too deep for DOS",
         [&](LimitTree& t) { t.startIn(hostOf('c', start64)); }, LaunchLimit::StartDirectory, 64,
         "Start directory of 64 characters:", "DOS takes 63",
         "..." + ("C:" + start64).substr(67 - 32)},
        {"a DOOM directory too deep for DOS, relative to the start directory",
         [](LimitTree&) { core::setup.doomDirectory = directoryOfLength(59).substr(1); },
         LaunchLimit::DoomDirectory, 64, "DOOM directory of 64 characters:", "DOS takes 63",
         "..." + ("C:\\GAMES\\" + directoryOfLength(59).substr(1)).substr(67 - 32)},
        {"a DOOM directory of 63 on another drive",
         [&](LimitTree&) {
             core::setup.doomDrive = 4;
             core::setup.doomDirectory = start63;
         },
         LaunchLimit::None, 0, "", "", ""},
        {"command line of 127",
         [](LimitTree& t) {
             eightLongNames(t);
             t.markedFile(".", "A.WAD");
         },
         LaunchLimit::None, 0, "", "", ""},
        {"command line of 128",
         [](LimitTree& t) {
             eightLongNames(t);
             t.markedFile(".", "AB.WAD");
         },
         LaunchLimit::BatchLineLength, 128, "START.BAT line of 128 characters:", "DOS takes 127",
         "...LEVEL006.WAD LEVEL007.WAD AB.WAD"},
        {"the '@' line with tilde files at 127",
         [](LimitTree& t) {
             sixTildeNames(t);
             t.markedFile(".", "ABCDE~1.WAD");
         },
         LaunchLimit::None, 0, "", "", ""},
        {"the '@' line with tilde files at 128",
         [](LimitTree& t) {
             sixTildeNames(t);
             t.markedFile(".", "ABCDEF~1.WAD");
         },
         LaunchLimit::BatchLineLength, 128, "START.BAT line of 128 characters:", "DOS takes 127",
         "...~5.WAD LONGNA~6.WAD ABCDEF~1.WAD"},
        {"a tilde-free '@' line stays short whatever START.OPT holds",
         [](LimitTree& t) {
             core::settings.doomVersion = 5;
             for (int i = 0; i < 12; ++i) {
                 t.markedFile(".", "LEVEL0" + std::to_string(10 + i) + ".WAD");
             }
         },
         LaunchLimit::None, 0, "", "", ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LimitTree t;
        c.setUp(t);
        const launch::LimitBreach breach = launch::firstLimitBreach();
        EXPECT_EQ(breach.limit, c.limit);
        EXPECT_EQ(breach.figure, c.figure);
        const menu::LimitTexts texts = menu::limitTexts(breach);
        EXPECT_EQ(texts.first, c.first);
        EXPECT_EQ(texts.second, c.second);
        EXPECT_EQ(texts.subject, c.subject);
        EXPECT_LE(texts.subject.size(), 35u);
    }
}

// ---- The dialog in the menu ------------------------------------------------------------------

// The screens before the start command, while the dialog waits for its key, and after it.
struct Screens {
    std::string before;
    std::string dialog;
    std::string after;
};

class LaunchLimitsDialog : public ::testing::Test {
  protected:
    DosTree tree;
    MemoryDisplay display;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<testsupport::InProcess> run;

    // 22 marked files W11.WAD to W32.WAD in C:\\WADS, DOOM 1.5, skill 4.
    void setUp(testsupport::MouseKind mouse) {
        tree.startIn("c/GAMES");
        script = std::make_unique<ScriptedInput>(mouse);
        run = std::make_unique<testsupport::InProcess>(&display, script.get());
        core::start.startDirectory = platform::currentDirectory();
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
        core::menuKept.mousePresent = static_cast<std::uint8_t>(menu::resetMouse() & 0xFF);
        core::settings.doomVersion = 5;
        core::settings.skill = 4;
        for (int i = 1; i <= 22; ++i) {
            EntryBuilder("W" + std::to_string(10 + i) + ".WAD")
                .directory("\\WADS")
                .selected()
                .addToCatalogue();
        }
    }

    // Runs the menu over the script; hooks before the given keys take the screens. The run
    // must end in the abort of the last key (Esc): the dialog never ends the menu.
    Screens runTo(int beforeKey, int dialogKey, int afterKey) {
        Screens screens;
        testsupport::HookedInput hooked(*script);
        hooked.beforeKey(beforeKey, [&] { screens.before = display.dump(); });
        hooked.beforeKey(dialogKey, [&] { screens.dialog = display.dump(); });
        hooked.beforeKey(afterKey, [&] { screens.after = display.dump(); });
        platform::installDevices(&display, &hooked, &hooked);
        menu::paintFirstScreen();
        int exitCode = -1;
        try {
            menu::runMenu();
        } catch (const platform::ProcessExit& exit) {
            exitCode = exit.code;
        }
        EXPECT_EQ(exitCode, 1) << "the menu went on to the abort";
        EXPECT_EQ(run->error, "Program aborted - Thank you for using DOOM Kestrel\n");
        platform::installDevices(&display, script.get(), script.get());
        return screens;
    }

    // The dialog of 22 marked files in the deletion dialog's frame.
    static void expectDialog(const std::string& dump) {
        const auto row = [&dump](int r) {
            std::size_t at = 0;
            for (int i = 1; i < 2 * r - 1; ++i) {
                at = dump.find('\n', at) + 1;
            }
            return dump.substr(at + 3, 80);
        };
        EXPECT_EQ(row(15).substr(20, 39), std::string(39, ' '));
        EXPECT_EQ(row(16).substr(20, 39), " \xC9" + std::string(35, '\xCD') + "\xBB ");
        EXPECT_EQ(row(18).substr(20, 39), " \xBA" + std::string(7, ' ') + "22 WAD files marked:" +
                                              std::string(8, ' ') + "\xBA ");
        EXPECT_EQ(row(19).substr(33, 13), "DOOM takes 19");
        EXPECT_EQ(row(22).substr(33, 13), "PRESS ANY KEY");
        EXPECT_EQ(row(24).substr(20, 39), " \xC8" + std::string(35, '\xCD') + "\xBC ");
    }
};

TEST_F(LaunchLimitsDialog, EnterShowsTheBreachAndTheMenuGoesOnAsBefore) {
    setUp(testsupport::MouseKind::None);
    // The cursor goes down and back up to the first file, marked, so it shows light green;
    // then a key the menu ignores, so that the screen before Enter is taken as the player sees
    // it.
    script->press(key::Down).press(key::Up).press(key::of('Q'));
    script->press(key::Enter).press(key::of('X')).press(key::Esc);
    const Screens screens = runTo(4, 5, 6);
    expectDialog(screens.dialog);
    EXPECT_EQ(screens.after, screens.before) << "every field and the cursor as before";
    EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
    EXPECT_EQ(core::settings.skill, 4);
    EXPECT_EQ(core::menuKept.listCursor, 1);
}

TEST_F(LaunchLimitsDialog, TheStartButtonShowsTheBreachAndTheMenuGoesOnAsBefore) {
    setUp(testsupport::MouseKind::Driver);
    // The pointer comes to rest on START DOOM (row 9, columns 1-15), then the left button goes
    // down there. The event loop takes one key a pass before it acts on the pointer, so an
    // ignored key stands between the button and the key that the dialog takes.
    script->moveTo(4, 8).moveTo(4, 8).press(key::of('Q'));
    script->leftDown(4, 8).press(key::of('Q')).press(key::of('X')).moveTo(4, 8).moveTo(4, 8);
    script->press(key::Esc);
    const Screens screens = runTo(2, 3, 4);
    expectDialog(screens.dialog);
    EXPECT_EQ(screens.after, screens.before) << "START DOOM highlighted under the pointer";
    EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
}

TEST_F(LaunchLimitsDialog, WithAMouseEnterHandsTheHighlightBackToTheFieldUnderThePointer) {
    setUp(testsupport::MouseKind::Driver);
    // The pointer rests on "No (M)onsters" (row 9, columns 28-51); Enter, the dialog's key,
    // and a key the menu ignores once the pointer's cell was looked at again.
    script->moveTo(30, 8).moveTo(30, 8).press(key::of('Q')).press(key::Enter);
    script->press(key::of('X')).moveTo(30, 8).press(key::of('Q')).press(key::Esc);
    const Screens screens = runTo(1, 3, 4);
    expectDialog(screens.dialog);
    EXPECT_EQ(screens.after, screens.before) << "the check box highlighted under the pointer";
    EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
}

TEST_F(LaunchLimitsDialog, WithinTheLimitsTheStartEndsTheMenu) {
    setUp(testsupport::MouseKind::None);
    for (int i = 1; i < catalogue::entryCount; ++i) {
        catalogue::entries[i]->selected = false;
    }
    tree.write("c/WADS/W11.WAD", "PWAD");
    script->press(key::Enter);
    menu::paintFirstScreen();
    EXPECT_NO_THROW(menu::runMenu());
}

} // namespace
