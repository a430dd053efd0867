// A menu on the memory display with scripted keyboard and mouse, over a catalogue filled by the
// test itself: the fixture of the screen, event-loop, option and file-list tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "menu/event_loop.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/process.h"
#include "support/catalogue_builder.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"

namespace menutest {

using testsupport::MemoryDisplay;
using testsupport::MouseKind;
using testsupport::ScriptedInput;
namespace key = testsupport::key;

// How a scripted run of the menu ended.
struct MenuEnd {
    bool started = false; // runMenu returned (Enter or a click on START DOOM)
    int exitCode = -1;    // the run ended through the process exit
    bool scriptRanOut = false;
};

// The number of test entry n in at least three digits: 001, 002, ...
inline std::string entryNumber(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    return digits;
}

// File name of test entry n (from 1): W001.WAD, W002.WAD, ...
inline std::string wadName(int number) {
    return "W" + entryNumber(number) + ".WAD";
}

// Display name and summary text of test entry n, as the list shows them.
inline std::string displayNameOfEntry(int number) {
    return catalogue::displayNameOf(wadName(number));
}
inline std::string infoTextOfEntry(int number) {
    return "SUMMARY OF W" + entryNumber(number) + " ";
}

class MenuTest : public ::testing::Test {
  protected:
    MemoryDisplay display;
    std::unique_ptr<ScriptedInput> input;
    std::unique_ptr<testsupport::InProcess> run;

    // Fresh program state and devices: with or without a mouse (a driver's), the DOOM version,
    // and a catalogue of entryCount entries W001.WAD... of which none is selected.
    void setUp(bool mouse, int doomVersion, int entryCount) {
        setUp(mouse ? MouseKind::Driver : MouseKind::None, doomVersion, entryCount);
    }

    void setUp(MouseKind mouse, int doomVersion, int entryCount) {
        run.reset();
        input = std::make_unique<ScriptedInput>(mouse);
        run = std::make_unique<testsupport::InProcess>(&display, input.get());
        core::menuKept.mousePresent = static_cast<std::uint8_t>(menu::resetMouse() & 0xFF);
        // The entries lie on the start drive, C:, which the status line names.
        core::start.startDrive = 3;
        core::start.startDirectory = "C:\\GAMES";
        core::settings.doomVersion = static_cast<std::int16_t>(doomVersion);
        for (int n = 1; n <= entryCount; ++n) {
            testsupport::EntryBuilder(wadName(n))
                .directory("\\WADS")
                .infoText(infoTextOfEntry(n))
                .addToCatalogue();
        }
    }

    void TearDown() override {
        run.reset();
        input.reset();
    }

    ScriptedInput& script() { return *input; }

    static bool selected(int number) { return catalogue::entries[number - 1]->selected; }
    static void select(int number) { catalogue::entries[number - 1]->selected = true; }

    // The first screen, then the menu on the script until it starts, exits or runs out.
    MenuEnd runMenu() {
        menu::paintFirstScreen();
        return continueMenu();
    }

    // The menu on the script, on the screen as it is. A script that has run out once ends the
    // next run as soon as it is empty again, before the pass that would handle its last mouse
    // reading: a test that continues ends its script with a key or a repeated reading.
    static MenuEnd continueMenu() {
        MenuEnd end;
        try {
            menu::runMenu();
            end.started = true;
        } catch (const platform::ProcessExit& exit) {
            end.exitCode = exit.code;
        } catch (const testsupport::ScriptExhausted&) {
            end.scriptRanOut = true;
        }
        return end;
    }

    // Characters and colours of a stretch of a row, for readable comparisons.
    std::string textAt(int row, int column, int count) const {
        return display.textAt(row, column, count);
    }
    std::string coloursAt(int row, int column, int count) const {
        return display.rowColours(row).substr(static_cast<std::size_t>(column - 1),
                                              static_cast<std::size_t>(count));
    }
    // The colour of every cell of the stretch when they all agree, else -1.
    int colourOf(int row, int column, int count) const {
        const int first = display.colourAt(row, column);
        for (int c = column; c < column + count; ++c) {
            if (display.colourAt(row, c) != first) {
                return -1;
            }
        }
        return first;
    }
};

} // namespace menutest
