// The menu's event loop: one key and one look at the mouse per pass, each handed to the handler
// of its field by the key table and the mouse areas, until the player starts DOOM or aborts.
#include "menu/event_loop.h"

#include <cstdint>

#include "catalogue/catalogue_records.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "menu/buttons.h"
#include "menu/auto_select.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "menu/buttons.h"
#include "menu/option_fields.h"
#include "menu/screen.h"
#include "menu/wad_deletion.h"

namespace menu {
namespace {


constexpr std::uint8_t GoOn = 1;
constexpr std::uint8_t Stop = 0;

[[noreturn]] void abortMenu() { core::fatalError(1, core::msg::Aborted); }

// A handler of the key table; its result is the loop's goOn.
using KeyAction = std::uint8_t (*)(std::uint16_t key);

enum class KeyTest : std::uint8_t {
    Scan,            // the scan code (high byte)
    ScanWithoutMouse, // the scan code, only when there is no mouse
    Character,       // the character code after upper-casing
};

struct KeyRow {
    KeyTest test;
    std::uint8_t code;
    KeyAction action;
};

std::uint8_t toFileList(std::uint16_t key) {
    onFileList(static_cast<std::uint16_t>(key & 0xFF00));
    return GoOn;
}

// Scan codes first, then characters: keypad keys act by their scan codes, control characters by
// their codes (Ctrl+M is Enter, Ctrl+[ is Esc). The first row that matches decides.
constexpr KeyRow KeyTable[] = {
    {KeyTest::Scan, 0x49, [](std::uint16_t) { onPrevPage(1); return GoOn; }},
    {KeyTest::Scan, 0x51, [](std::uint16_t) { onNextPage(1); return GoOn; }},
    {KeyTest::ScanWithoutMouse, 0x4B, toFileList},
    {KeyTest::ScanWithoutMouse, 0x4D, toFileList},
    {KeyTest::ScanWithoutMouse, 0x48, toFileList},
    {KeyTest::ScanWithoutMouse, 0x50, toFileList},
    {KeyTest::ScanWithoutMouse, 0x39, toFileList},
    {KeyTest::Scan, 0x53, [](std::uint16_t) { onDelete(); return GoOn; }},
    {KeyTest::Character, 13, [](std::uint16_t) { return static_cast<std::uint8_t>(onStart(1)); }},
    {KeyTest::Character, 27, [](std::uint16_t) -> std::uint8_t { abortMenu(); }},
    {KeyTest::Character, 'A', [](std::uint16_t) { onAutoSelect(1); return GoOn; }},
    {KeyTest::Character, 'C', [](std::uint16_t) { onPlayType(1, 'C'); return GoOn; }},
    {KeyTest::Character, 'D', [](std::uint16_t) { onDeathmatch(1); return GoOn; }},
    {KeyTest::Character, 'E', [](std::uint16_t) { onEpisode(1); return GoOn; }},
    {KeyTest::Character, 'F', [](std::uint16_t) { onFastMonsters(1); return GoOn; }},
    {KeyTest::Character, 'L', [](std::uint16_t) { onLevel(1); return GoOn; }},
    {KeyTest::Character, 'M', [](std::uint16_t) { onNoMonsters(1); return GoOn; }},
    {KeyTest::Character, 'N', [](std::uint16_t) { onPlayType(1, 'N'); return GoOn; }},
    {KeyTest::Character, 'P', [](std::uint16_t) { onRespawn(1); return GoOn; }},
    {KeyTest::Character, 'R', [](std::uint16_t) { onReadPrevious(1); return GoOn; }},
    {KeyTest::Character, 'S', [](std::uint16_t) { onSkill(1); return GoOn; }},
    {KeyTest::Character, 'T', [](std::uint16_t) { onPlayType(1, 'T'); return GoOn; }},
    {KeyTest::Character, 'V', [](std::uint16_t) { onAltDeath(1); return GoOn; }},
};

bool keyMatches(const KeyRow& row, std::uint16_t key) {
    const auto scanCode = static_cast<std::uint8_t>(key >> 8);
    switch (row.test) {
    case KeyTest::Scan:
        return scanCode == row.code;
    case KeyTest::ScanWithoutMouse:
        return core::menuKept.mousePresent == 0 && scanCode == row.code;
    case KeyTest::Character:
        return upperCaseKey(key) == row.code;
    }
    return false;
}

std::uint8_t actOnKey(std::uint16_t key) {
    for (const KeyRow& row : KeyTable) {
        if (keyMatches(row, key)) {
            return row.action(key);
        }
    }
    return GoOn;
}

// A mouse area in text rows and columns (from 1); the skill list reaches one row further from
// DOOM version 2 on, where NIGHTMARE is offered.
struct MouseArea {
    int firstRow;
    int lastRow;
    int lastRowFromVersion2;
    int firstColumn;
    int lastColumn;
    std::uint8_t (*action)();
};

constexpr MouseArea MouseAreas[] = {
    {13, 30, 30, 1, 80, [] { onFileList(0); return GoOn; }},
    {3, 5, 5, 1, 25, [] { onEpisode(0); return GoOn; }},
    {3, 6, 7, 28, 51, [] { onSkill(0); return GoOn; }},
    {3, 6, 6, 56, 80, [] { onPlayType(0, 0); return GoOn; }},
    {8, 8, 8, 56, 80, [] { onDeathmatch(0); return GoOn; }},
    {9, 9, 9, 56, 80, [] { onAltDeath(0); return GoOn; }},
    {9, 9, 9, 28, 51, [] { onNoMonsters(0); return GoOn; }},
    {10, 10, 10, 28, 51, [] { onRespawn(0); return GoOn; }},
    {11, 11, 11, 28, 51, [] { onFastMonsters(0); return GoOn; }},
    {7, 7, 7, 1, 25, [] { onLevel(0); return GoOn; }},
    {11, 11, 11, 78, 80, [] { onNextPage(0); return GoOn; }},
    {11, 11, 11, 69, 71, [] { onPrevPage(0); return GoOn; }},
    {9, 9, 9, 1, 15, [] { return static_cast<std::uint8_t>(onStart(0)); }},
    {10, 10, 10, 1, 15, [] { onAutoSelect(0); return GoOn; }},
    {11, 11, 11, 1, 15, [] { onReadPrevious(0); return GoOn; }},
};

bool pointerIn(const MouseArea& area) {
    const int row = mouseState.row + 1;
    const int column = mouseState.column + 1;
    const int lastRow = core::settings.doomVersion >= 2 ? area.lastRowFromVersion2 : area.lastRow;
    return row >= area.firstRow && row <= lastRow && column >= area.firstColumn &&
           column <= area.lastColumn;
}

// Off every field: the highlight goes.
void leaveFields() {
    if (highlightedField != FieldNone) {
        hidePointer();
        unhighlightField(FieldNone);
        showPointer();
        highlightedField = FieldNone;
    }
}

std::uint8_t actOnPointer() {
    for (const MouseArea& area : MouseAreas) {
        if (pointerIn(area)) {
            return area.action();
        }
    }
    leaveFields();
    return GoOn;
}

void startWithMouse() {
    showPointer();
    readMouse();
    mouseState.lastColumn = mouseState.column;
    mouseState.lastRow = mouseState.row;
    mouseState.moved = 1; // the first pass handles whatever lies under the pointer
    mouseState.leftHeld = 0;
    highlightedField = FieldNone;
}

void startWithoutMouse() {
    highlightedField = FieldFileList;
    core::menuKept.listCursor = 1;
    if (catalogue::entryCount > 0) {
        printAt(-1, slotRow(1), slotColumn(1), ColourLightRed, "%-8.8s",
                catalogue::entries[0]->displayName.c_str());
    }
}

} // namespace

void runMenu() {
    const bool withMouse = core::menuKept.mousePresent != 0;
    if (withMouse) {
        startWithMouse();
    } else {
        startWithoutMouse();
    }
    for (;;) {
        // keyReady may idle for a few milliseconds, which keeps the polling loop off the CPU.
        if (keyReady() && actOnKey(readKey()) == Stop) {
            return;
        }
        if (withMouse && (mouseState.moved == 1 || mouseState.leftDown != 0)) {
            const std::uint8_t goOn = actOnPointer();
            mouseState.lastColumn = mouseState.column;
            mouseState.lastRow = mouseState.row;
            if (goOn == Stop) {
                return;
            }
        }
        if (withMouse) {
            readMouse();
            if (mouseState.rightDown != 0) {
                hidePointer();
                abortMenu();
            }
        }
    }
}

} // namespace menu
