// Deletion of the highlighted WAD file: the dialog, the answer, the file on disk, the catalogue
// closing up and the cursor afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/entry_files.h"
#include "core/launch_settings.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "menu/wad_deletion.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "support/catalogue_builder.h"
#include "support/dos_tree.h"
#include "support/fault_injection.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"

namespace {

using testsupport::DosTree;
using testsupport::MemoryDisplay;
using testsupport::ScriptedInput;
namespace key = testsupport::key;

constexpr std::uint16_t CtrlY = 0x1519;

// A keyboard that hands out one key and keeps the screen as it was when the key was taken.
struct SnapshotKeyboard final : platform::Keyboard {
    MemoryDisplay* display = nullptr;
    std::uint16_t answer = 0;
    std::string screenAtKey;
    int keysTaken = 0;
    bool keyReady() override { return true; }
    std::uint16_t readKey() override {
        screenAtKey = display->dump();
        ++keysTaken;
        return answer;
    }
};

std::string wadName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "W%03d.WAD", number);
    return name;
}

// Start directory C:\GAMES, WAD files W001.WAD, W002.WAD, ... in C:\WADS, entries in that order,
// keyboard only unless a test installs a mouse.
class WadDeletion : public ::testing::Test {
  protected:
    DosTree tree;
    MemoryDisplay display;
    ScriptedInput keys{false};
    testsupport::InProcess run{&display, &keys};

    WadDeletion() { startIn("c/GAMES"); }

    void startIn(const std::string& relative) {
        tree.startIn(relative);
        core::start.startDirectory = platform::currentDirectory();
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    }

    void addEntry(int drive, const std::string& directory, const std::string& fileName) {
        testsupport::EntryBuilder(fileName)
            .drive(drive)
            .directory(directory)
            .infoText("SUMMARY " + fileName.substr(0, 8))
            .addToCatalogue();
    }

    void addWads(int count) {
        for (int number = 1; number <= count; ++number) {
            tree.write("c/WADS/" + wadName(number), "PWAD");
            addEntry(0, "\\WADS", wadName(number));
        }
    }

    // The list as the event loop leaves it with the keyboard cursor on a slot.
    void showList(int page, int cursor) {
        menu::listPage = static_cast<std::uint8_t>(page);
        core::menuKept.listCursor = static_cast<std::uint8_t>(cursor);
        menu::highlightedField = menu::FieldFileList;
        menu::paintFileList();
    }

    static std::vector<std::string> catalogueNames() {
        std::vector<std::string> names;
        for (int i = 0; i < catalogue::entryCount; ++i) {
            names.push_back(catalogue::entries[i]->fileName);
        }
        return names;
    }

    static std::vector<std::string> namesWithout(int count, int number) {
        std::vector<std::string> names;
        for (int n = 1; n <= count; ++n) {
            if (n != number) {
                names.push_back(wadName(n));
            }
        }
        return names;
    }

    std::string slotName(int slot) const {
        return display.textAt(menu::slotRow(slot), menu::slotColumn(slot), 8);
    }
};

std::string goldenText(const char* name) {
    std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/tests/menu/golden/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 80 characters or colour digits of a row in a MemoryDisplay dump.
std::string dumpLine(const std::string& dump, int row, bool colours) {
    std::istringstream lines(dump);
    std::string line;
    for (int i = 0; i <= 2 * (row - 1) + (colours ? 1 : 0); ++i) {
        std::getline(lines, line);
    }
    return line.substr(3, 80);
}

TEST_F(WadDeletion, DialogIsDrawnOverTheListAndErasedAfterTheKey) {
    // A screen of dots below row 12 shows exactly which cells the dialog covers.
    for (int row = 13; row <= MemoryDisplay::Rows; ++row) {
        display.setTextPosition(row, 1);
        display.setTextColour(menu::ColourLightGrey);
        display.writeText(std::string(MemoryDisplay::Columns, '.'));
    }
    addEntry(0, "\\WADS", "MYMAP.WAD");
    SnapshotKeyboard keyboard;
    keyboard.display = &display;
    keyboard.answer = key::of('n');
    platform::installDevices(&display, &keyboard, nullptr);

    EXPECT_FALSE(menu::confirmDelete(0));
    EXPECT_EQ(keyboard.keysTaken, 1);
    EXPECT_EQ(keyboard.screenAtKey, goldenText("delete_dialog.txt"));
    for (int row = 13; row <= MemoryDisplay::Rows; ++row) {
        SCOPED_TRACE(row);
        const bool underDialog = row >= 15 && row <= 25;
        EXPECT_EQ(display.textAt(row, 1, 20), std::string(20, '.'));
        EXPECT_EQ(display.textAt(row, 21, 39), std::string(39, underDialog ? ' ' : '.'));
        EXPECT_EQ(display.textAt(row, 60, 21), std::string(21, '.'));
        if (underDialog) {
            EXPECT_EQ(display.rowColours(row).substr(20, 39), std::string(39, '0'));
        }
    }
}

TEST_F(WadDeletion, NameIsCentredWithoutItsExtension) {
    struct Case {
        const char* fileName;
        int column;
    };
    const Case cases[] = {{"A.WAD", 40}, {"AB.WAD", 39}, {"MYMAP.WAD", 38}, {"ABCDEFGH.WAD", 36}};
    SnapshotKeyboard keyboard;
    keyboard.display = &display;
    keyboard.answer = key::Esc;
    platform::installDevices(&display, &keyboard, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        catalogue::releaseCatalogue();
        addEntry(0, "\\WADS", c.fileName);
        menu::confirmDelete(0);
        const std::string text = dumpLine(keyboard.screenAtKey, 20, false);
        const std::string colours = dumpLine(keyboard.screenAtKey, 20, true);
        EXPECT_EQ(text.substr(c.column - 1, 8), catalogue::displayNameOf(c.fileName));
        EXPECT_EQ(colours.substr(c.column - 1, 8), std::string(8, 'C'));
        EXPECT_EQ(text[c.column - 2], ' ');
        EXPECT_EQ(colours[c.column - 2], 'E');
    }
}

TEST_F(WadDeletion, OnlyYConfirms) {
    struct Case {
        const char* name;
        std::uint16_t key;
        bool confirms;
    };
    const Case cases[] = {
        {"Y", key::of('Y'), true},    {"y", key::of('y'), true}, {"N", key::of('N'), false},
        {"n", key::of('n'), false},   {"Esc", key::Esc, false},  {"Enter", key::Enter, false},
        {"Space", key::Space, false}, {"Ctrl+Y", CtrlY, false},  {"Delete", key::Delete, false},
        {"Ctrl+C", 0x2E03, false},
    };
    addEntry(0, "\\WADS", "MYMAP.WAD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys.press(c.key);
        EXPECT_EQ(menu::confirmDelete(0), c.confirms);
        EXPECT_TRUE(keys.finished());
    }
}

TEST_F(WadDeletion, AnswerOtherThanYKeepsTheFileAndTheCatalogue) {
    const std::uint16_t answers[] = {key::of('N'), key::Esc, key::Enter, key::of('x'), 0x2E03};
    addWads(60);
    for (const std::uint16_t answer : answers) {
        SCOPED_TRACE(answer);
        showList(0, 22);
        keys.press(answer);
        menu::onDelete();
        EXPECT_TRUE(keys.finished());
        EXPECT_TRUE(tree.exists("c/WADS/W022.WAD"));
        EXPECT_EQ(catalogueNames(), namesWithout(60, 0));
        // The second column, under the dialog, is drawn again.
        for (int slot = 21; slot <= 29; ++slot) {
            EXPECT_EQ(slotName(slot), catalogue::displayNameOf(wadName(slot)));
        }
        EXPECT_EQ(run.error, "");
    }
}

TEST_F(WadDeletion, YDeletesAReadOnlyFileAndTheListClosesUp) {
    addWads(60);
    std::filesystem::permissions(tree.path("c/WADS/W003.WAD"),
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    showList(0, 3);
    keys.press(key::of('y'));
    menu::onDelete();

    EXPECT_FALSE(tree.exists("c/WADS/W003.WAD"));
    EXPECT_TRUE(tree.exists("c/WADS/W004.WAD"));
    EXPECT_EQ(catalogueNames(), namesWithout(60, 3));
    EXPECT_EQ(catalogue::entryCount, 59);
    EXPECT_EQ(catalogue::entries[59], nullptr);
    EXPECT_EQ(menu::listPage, 0);
    EXPECT_EQ(core::menuKept.listCursor, 3);
    // Slot 3 shows the entry that was in slot 4, the last slot the first entry of page 1.
    EXPECT_EQ(slotName(2), "W002    ");
    EXPECT_EQ(slotName(3), "W004    ");
    EXPECT_EQ(slotName(4), "W005    ");
    EXPECT_EQ(slotName(54), "W055    ");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "");
}

TEST_F(WadDeletion, OnlyEntryOfTheLastPageLeavesThatPageEmpty) {
    addWads(55);
    showList(1, 1);
    keys.press(key::of('Y')).press(key::of('Y'));
    menu::onDelete();

    EXPECT_FALSE(tree.exists("c/WADS/W055.WAD"));
    EXPECT_EQ(catalogue::entryCount, 54);
    EXPECT_EQ(menu::listPage, 1);
    EXPECT_EQ(core::menuKept.listCursor, 1);
    for (int row = 13; row <= 30; ++row) {
        EXPECT_EQ(display.rowText(row), std::string(80, ' ')) << "row " << row;
    }
    // The cursor now rests on an empty slot: Delete does nothing and takes no key.
    menu::onDelete();
    EXPECT_FALSE(keys.finished());
    EXPECT_EQ(catalogue::entryCount, 54);
}

TEST_F(WadDeletion, FileIsFoundByItsDriveAndDirectory) {
    struct Case {
        const char* name;
        const char* start;
        int drive;
        const char* directory;
        const char* dosPath;
        const char* hostFile;
    };
    const Case cases[] = {
        {"the start directory", "c/GAMES/DOOM", 0, ".", "C:\\GAMES\\DOOM\\HERE.WAD",
         "c/GAMES/DOOM/HERE.WAD"},
        {"the start directory at the root", "c", 0, ".", "C:\\HERE.WAD", "c/HERE.WAD"},
        {"the start directory on D:", "d/PLAY", 0, ".", "D:\\PLAY\\HERE.WAD", "d/PLAY/HERE.WAD"},
        {"a directory of the start drive", "c/GAMES", 0, "\\WADS", "C:\\WADS\\HERE.WAD",
         "c/WADS/HERE.WAD"},
        {"the root of another drive", "c/GAMES", 4, "\\", "D:\\HERE.WAD", "d/HERE.WAD"},
        {"a directory of another drive", "c/GAMES", 4, "\\PWADS\\NEW", "D:\\PWADS\\NEW\\HERE.WAD",
         "d/PWADS/NEW/HERE.WAD"},
    };
    tree.mount('D');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name in every place, so that the wrong path deletes the wrong file.
        for (const Case& other : cases) {
            tree.write(other.hostFile, "PWAD");
        }
        startIn(c.start);
        catalogue::releaseCatalogue();
        addEntry(c.drive, c.directory, "HERE.WAD");
        EXPECT_EQ(catalogue::entryDosPath(*catalogue::entries[0]), c.dosPath);
        showList(0, 1);
        keys.press(key::of('y'));
        menu::onDelete();
        EXPECT_EQ(catalogue::entryCount, 0);
        for (const Case& other : cases) {
            EXPECT_EQ(tree.exists(other.hostFile), std::string_view(other.hostFile) != c.hostFile)
                << other.hostFile;
        }
    }
}

TEST_F(WadDeletion, FileTheSystemKeepsIsLeftAloneSilently) {
    struct Case {
        const char* name;
        void (*prepare)(const DosTree&);
    };
    const Case cases[] = {
        {"gone from the disk",
         [](const DosTree& t) { std::filesystem::remove(t.path("c/WADS/W002.WAD")); }},
        {"a directory by that name",
         [](const DosTree& t) {
             std::filesystem::remove(t.path("c/WADS/W002.WAD"));
             t.makeDirectory("c/WADS/W002.WAD");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue::releaseCatalogue();
        std::filesystem::remove_all(tree.path("c/WADS"));
        addWads(3);
        c.prepare(tree);
        showList(0, 2);
        keys.press(key::of('y'));
        menu::onDelete();
        EXPECT_EQ(catalogueNames(), namesWithout(3, 0));
        EXPECT_EQ(slotName(2), "W002    ");
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
    }
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("c/WADS/W002.WAD")));
}

// With a mouse the file list is the highlighted field only while the pointer rests on a name.
TEST_F(WadDeletion, WithAMouseDeleteActsOnlyOnTheNameUnderThePointer) {
    struct Case {
        const char* name;
        std::uint8_t field;
        bool deletes;
    };
    const Case cases[] = {
        {"pointer off every field", menu::FieldNone, false},
        {"pointer on a button", menu::FieldAutoSelect, false},
        {"pointer on the name", menu::FieldFileList, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue::releaseCatalogue();
        addWads(5);
        ScriptedInput mouse(true);
        mouse.press(key::of('y'));
        platform::installDevices(&display, &mouse, &mouse);
        core::menuKept.mousePresent = true;
        menu::listPage = 0;
        core::menuKept.listCursor = 5;
        menu::highlightedField = c.field;
        menu::mouseState.moved = 0;

        menu::onDelete();
        EXPECT_EQ(mouse.finished(), c.deletes);
        EXPECT_EQ(tree.exists("c/WADS/W005.WAD"), !c.deletes);
        EXPECT_EQ(mouse.mouseReads, 0);
        EXPECT_EQ(mouse.pointerBalance(), 0);
        if (c.deletes) {
            EXPECT_EQ(catalogueNames(), namesWithout(5, 5));
            // Nothing is highlighted until the event loop has looked at the pointer again.
            EXPECT_EQ(menu::highlightedField, menu::FieldNone);
            EXPECT_EQ(menu::mouseState.moved, 1);
            // The keys go on from the page's last entry, as without a mouse.
            EXPECT_EQ(core::menuKept.listCursor, 4);
            EXPECT_EQ(display.textAt(menu::slotRow(5), 1, 25), std::string(25, ' '));
        } else {
            EXPECT_EQ(menu::highlightedField, c.field);
            EXPECT_EQ(catalogue::entryCount, 5);
        }
        platform::installDevices(&display, &keys, &keys);
        core::menuKept.mousePresent = false;
    }
}

// Without a mouse the cursor stays on its slot when an entry moved into it, goes to the last
// entry of the page when the slot became empty, and is drawn highlighted either way.
TEST_F(WadDeletion, KeyboardCursorLandsOnAnEntryAndIsShown) {
    struct Case {
        const char* name;
        int entries;
        int page;
        int cursor;
        std::uint16_t answer;
        int cursorAfter;
        const char* nameAtCursor;
    };
    const Case cases[] = {
        {"next entry moves into the slot", 5, 0, 2, 'y', 2, "W003    "},
        {"last entry of the catalogue", 5, 0, 5, 'y', 4, "W004    "},
        {"last entry of a later page", 60, 1, 6, 'y', 5, "W059    "},
        {"answer no", 5, 0, 5, 'n', 5, "W005    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue::releaseCatalogue();
        std::filesystem::remove_all(tree.path("c/WADS"));
        addWads(c.entries);
        showList(c.page, c.cursor);
        keys.press(key::of(static_cast<char>(c.answer)));
        menu::onDelete();
        EXPECT_EQ(core::menuKept.listCursor, c.cursorAfter);
        EXPECT_EQ(menu::highlightedField, menu::FieldFileList);
        const int row = menu::slotRow(c.cursorAfter);
        const int column = menu::slotColumn(c.cursorAfter);
        EXPECT_EQ(display.textAt(row, column, 8), c.nameAtCursor);
        EXPECT_EQ(display.colourAt(row, column), menu::ColourLightRed);
    }
}

TEST_F(WadDeletion, SelectedEntryUnderTheKeyboardCursorIsLightGreen) {
    addWads(4);
    catalogue::entries[2]->selected = true;
    showList(0, 4);
    keys.press(key::of('y'));
    menu::onDelete();
    EXPECT_EQ(core::menuKept.listCursor, 3);
    EXPECT_EQ(display.textAt(menu::slotRow(3), 1, 8), "W003    ");
    EXPECT_EQ(display.colourAt(menu::slotRow(3), 1), menu::ColourLightGreen);
}

} // namespace

namespace {

// Whole runs: C:\GAMES with KESTREL.CFG, DOOM in C:\DOOM, count WAD files W001.WAD... in
// C:\DOOM\WADS.
void writeGameTree(const DosTree& tree, int count) {
    tree.write("c/GAMES/KESTREL.CFG",
               "DOOMDIR C:\\DOOM\nDOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS\n");
    tree.write("c/DOOM/DOOM.EXE", "MZ");
    for (int number = 1; number <= count; ++number) {
        tree.write("c/DOOM/WADS/" + wadName(number), std::string("PWAD\0\0\0\0\x0c\0\0\0", 12));
    }
    tree.startIn("c/GAMES");
}

std::string launchFiles(const DosTree& tree) {
    return tree.read("c/GAMES/START.BAT") + tree.read("c/GAMES/START.OPT");
}

TEST(WadDeletionRun, DeletedFileLeavesTheDiskTheListAndTheLaunchFiles) {
    DosTree tree;
    writeGameTree(tree, 3);
    MemoryDisplay display;
    ScriptedInput input(false);
    // Mark W001 and W002, delete W002; the cursor then rests on W003, which Space marks.
    input.press(key::Space).press(key::Down).press(key::Space).press(key::Delete);
    input.type("Y").press(key::Space).press(key::Enter);
    const auto result = testsupport::runProgram({}, &display, &input);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_FALSE(tree.exists("c/DOOM/WADS/W002.WAD"));
    const std::string launch = launchFiles(tree);
    EXPECT_NE(launch.find("W001.WAD"), std::string::npos) << launch;
    EXPECT_EQ(launch.find("W002.WAD"), std::string::npos) << launch;
    EXPECT_NE(launch.find("W003.WAD"), std::string::npos) << launch;
    EXPECT_EQ(display.textAt(14, 1, 8), "W003    ");
    EXPECT_EQ(display.textAt(15, 1, 25), std::string(25, ' '));
}

TEST(WadDeletionRun, KeyboardKeepsDeletingAfterTheLastPageWasEmptied) {
    DosTree tree;
    writeGameTree(tree, 55);
    MemoryDisplay display;
    ScriptedInput input(false);
    // Page 1 holds W055 alone; after it is deleted Delete finds nothing there, and PgUp brings
    // back page 0 with the cursor on slot 1.
    input.press(key::PgDn).press(key::Delete).type("y").press(key::Delete);
    input.press(key::PgUp).press(key::Delete).type("y").press(key::Enter);
    const auto result = testsupport::runProgram({}, &display, &input);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_FALSE(tree.exists("c/DOOM/WADS/W055.WAD"));
    EXPECT_FALSE(tree.exists("c/DOOM/WADS/W001.WAD"));
    EXPECT_TRUE(tree.exists("c/DOOM/WADS/W002.WAD"));
    EXPECT_EQ(display.textAt(13, 1, 8), "W002    ");
    EXPECT_EQ(display.textAt(30, 55, 25), std::string(25, ' '));
}

TEST(WadDeletionRun, WithAMouseDeleteTakesTheNameUnderThePointer) {
    struct Case {
        const char* name;
        int column; // the pointer's cell, from 0, on the row of W002
        bool deletes;
    };
    const Case cases[] = {
        {"on the name", 3, true},
        {"on the summary text", 12, false},
        {"between the columns", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree, 3);
        MemoryDisplay display;
        ScriptedInput input(true);
        // The second reading lets one pass of the loop handle the pointer before the key. Y is
        // no key of the menu: when no dialog takes it, it does nothing. Esc ends the run without
        // a repaint, so the screen shows what the deletion left.
        input.moveTo(c.column, 13).moveTo(c.column, 13).press(key::Delete).type("y");
        input.press(key::Esc);
        const auto result = testsupport::runProgram({}, &display, &input);
        ASSERT_EQ(result.error, "Program aborted - Thank you for using DOOM Kestrel\n");
        EXPECT_EQ(tree.exists("c/DOOM/WADS/W002.WAD"), !c.deletes);
        if (c.deletes) {
            // The event loop looks at the pointer again: W003 now lies under it.
            EXPECT_EQ(display.textAt(14, 1, 8), "W003    ");
            EXPECT_EQ(display.colourAt(14, 1), menu::ColourLightRed);
        }
    }
}

// Whole runs over a tree of the case's own: Delete and Y on the first entry (as many times as
// the case says), then Esc. Each deletes exactly the confirmed listed files, or nothing.
TEST(WadDeletionRun, DeletesExactlyTheListedFileOrNothing) {
    const std::string wad("PWAD\0\0\0\0\x0c\0\0\0", 12);
    using Change = std::function<void(const DosTree&)>;
    struct Case {
        const char* name;
        const char* config;
        std::vector<std::string> files; // host files made before the start
        Change beforeStart;             // more of the tree before the start
        Change afterStart;              // the tree changed under the menu
        int deletions;
        // The listed entries to be deleted, by their DOS paths at the start: their host files
        // must be gone, every other file of the tree stays.
        std::vector<std::string> deleted;
    };
    const Case cases[] = {
        {"WADDIR D:. lists D:'s current directory, not the start directory's path on D:",
         "WADDIR D:.\n",
         {"d/X.WAD", "d/GAMES/X.WAD"},
         nullptr,
         nullptr,
         1,
         {"D:\\X.WAD"}},
        {"a second deletion in a directory of aliases takes the entry's new name",
         "WADDIR C:\\WADS\n",
         {"c/WADS/longname1.wad", "c/WADS/longname2.wad", "c/WADS/longname3.wad"},
         nullptr,
         nullptr,
         2,
         {"C:\\WADS\\LONGNA~1.WAD", "C:\\WADS\\LONGNA~2.WAD"}},
        {"a case twin added after the start is not the listed file",
         "WADDIR C:\\WADS\n",
         {"c/WADS/a.wad"},
         nullptr,
         [wad](const DosTree& t) { t.write("c/WADS/A.WAD", wad); },
         1,
         {"C:\\WADS\\A.WAD"}},
        {"a file put in the place of the listed one, moved away, is not deleted",
         "WADDIR C:\\WADS\n",
         {"c/WADS/X.WAD"},
         nullptr,
         [wad](const DosTree& t) {
             t.makeDirectory("c/AWAY");
             std::filesystem::rename(t.path("c/WADS/X.WAD"), t.path("c/AWAY/X.WAD"));
             t.write("c/WADS/X.WAD", wad);
         },
         1,
         {}},
        {"an info-file line naming KESTREL.CFG under NOSEARCH deletes nothing",
         "NOSEARCH\nWADINFOFILE LIST.DSC\n",
         {"c/GAMES/OTHER.WAD"},
         [](const DosTree& t) {
             t.write("c/GAMES/LIST.DSC", "0 . KESTREL.CFG                 \r\n"
                                         "0 . OTHER.WAD                   \r\n");
         },
         nullptr,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        tree.mount('D');
        tree.write("c/GAMES/KESTREL.CFG", c.config);
        for (const std::string& file : c.files) {
            tree.write(file, wad);
        }
        if (c.beforeStart) {
            c.beforeStart(tree);
        }
        tree.startIn("c/GAMES");
        ScriptedInput script(false);
        for (int i = 0; i < c.deletions; ++i) {
            script.press(key::Delete).type("Y");
        }
        script.press(key::Esc);
        testsupport::HookedInput input(script);
        std::vector<std::filesystem::path> deleted;
        input.beforeKey(1, [&] {
            for (const std::string& dosPath : c.deleted) {
                deleted.push_back(platform::hostPathOf(dosPath));
                ASSERT_FALSE(deleted.back().empty()) << dosPath;
            }
            if (c.afterStart) {
                c.afterStart(tree);
            }
        });
        MemoryDisplay display;
        const auto result = testsupport::runProgramWith({}, display, input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, "Program aborted - Thank you for using DOOM Kestrel\n");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root())) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(std::find(deleted.begin(), deleted.end(), entry.path()), deleted.end())
                    << entry.path() << " is still there";
            }
        }
        for (const std::string& file : c.files) {
            const bool listedForDeletion =
                std::find(deleted.begin(), deleted.end(), tree.path(file)) != deleted.end();
            EXPECT_EQ(tree.exists(file), !listedForDeletion) << file;
        }
        EXPECT_TRUE(tree.exists("c/GAMES/KESTREL.CFG"));
    }
}

} // namespace

namespace {

// After a deletion the directory's later aliases are numbered again; the entries take their new
// names, so the list and the launch files name the files a DOSBox started now would open.
TEST(WadDeletionRun, EntriesOfTheDirectoryTakeTheirNewNamesAfterADeletion) {
    const std::string wad("PWAD\0\0\0\0\x0c\0\0\0", 12);
    DosTree tree;
    tree.write("c/GAMES/KESTREL.CFG", "DOOMVERSION 1.666\nWADDIR C:\\WADS\n");
    for (const char* name : {"longname1.wad", "longname2.wad", "longname3.wad"}) {
        tree.write(std::string("c/WADS/") + name, wad);
    }
    tree.startIn("c/GAMES");
    ScriptedInput script(false);
    // Delete the first entry, then mark the two that are left and start.
    script.press(key::Delete).type("Y").press(key::Space).press(key::Down).press(key::Space);
    script.press(key::Enter);
    testsupport::HookedInput input(script);
    std::filesystem::path second;
    std::filesystem::path third;
    input.beforeKey(1, [&] {
        second = platform::hostPathOf("C:\\WADS\\LONGNA~2.WAD");
        third = platform::hostPathOf("C:\\WADS\\LONGNA~3.WAD");
    });
    MemoryDisplay display;
    const auto result = testsupport::runProgramWith({}, display, input);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // Tilde names follow the response file on the DOOM line: "... -FILE \\WADS\\X \\WADS\\Y".
    const std::string bat = tree.read("c/GAMES/START.BAT");
    const std::size_t list = bat.find(" -FILE ");
    ASSERT_NE(list, std::string::npos) << bat;
    const std::size_t split = bat.find(' ', list + 7);
    const std::string first = bat.substr(list + 7, split - list - 7);
    const std::string next = bat.substr(split + 1, bat.find("\r\n", split) - split - 1);
    EXPECT_EQ(display.textAt(13, 1, 8), first.substr(first.rfind('\\') + 1, 8));
    EXPECT_EQ(platform::hostPathOf("C:" + first), second) << bat;
    EXPECT_EQ(platform::hostPathOf("C:" + next), third) << bat;
}

} // namespace
