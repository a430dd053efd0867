// The menu's event loop: one key and one look at the mouse per pass, each handed to the handler
// of its field by the key table and the mouse areas, the wheel to the pages, and the status line
// brought up to date, until the player starts DOOM or aborts.
#include "menu/event_loop.h"

#include <cstdint>

#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "menu/auto_select.h"
#include "menu/buttons.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/option_fields.h"
#include "menu/screen.h"
#include "menu/status_line.h"
#include "menu/wad_deletion.h"

namespace menu {
namespace {

constexpr std::uint8_t GoOn = 1;
constexpr std::uint8_t Stop = 0;

constexpr Trigger Key = Trigger::Key;
constexpr Trigger Pointer = Trigger::Pointer;

[[noreturn]] void abortMenu() {
    core::fatalError(1, core::msg::Aborted);
}

// A handler of the key table; its result is the loop's goOn.
using KeyAction = std::uint8_t (*)(std::uint16_t key);

enum class KeyTest : std::uint8_t {
    Scan,      // the scan code (high byte)
    Character, // the character code after upper-casing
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
// their codes (Ctrl+M is Enter, Ctrl+[ is Esc). The first row that matches decides. The cursor
// keys and Space work the file list with a mouse or without. Ctrl+C, the terminal's interrupt
// character, which raw mode delivers as a key, is the way out as Esc is.
// clang-format off
constexpr KeyRow KeyTable[] = {
    {KeyTest::Scan, 0x49, [](std::uint16_t) { onPrevPage(Key); return GoOn; }},
    {KeyTest::Scan, 0x51, [](std::uint16_t) { onNextPage(Key); return GoOn; }},
    {KeyTest::Scan, 0x4B, toFileList},
    {KeyTest::Scan, 0x4D, toFileList},
    {KeyTest::Scan, 0x48, toFileList},
    {KeyTest::Scan, 0x50, toFileList},
    {KeyTest::Scan, 0x39, toFileList},
    {KeyTest::Scan, 0x53, [](std::uint16_t) { onDelete(); return GoOn; }},
    {KeyTest::Character, 13, [](std::uint16_t) { return static_cast<std::uint8_t>(onStart(Key)); }},
    {KeyTest::Character, 27, [](std::uint16_t) -> std::uint8_t { abortMenu(); }},
    {KeyTest::Character, 3, [](std::uint16_t) -> std::uint8_t { abortMenu(); }},
    {KeyTest::Character, 'A', [](std::uint16_t) { onAutoSelect(Key); return GoOn; }},
    {KeyTest::Character, 'C', [](std::uint16_t) { onPlayType(Key, 'C'); return GoOn; }},
    {KeyTest::Character, 'E', [](std::uint16_t) { onEpisode(Key); return GoOn; }},
    {KeyTest::Character, 'L', [](std::uint16_t) { onLevel(Key); return GoOn; }},
    {KeyTest::Character, 'N', [](std::uint16_t) { onPlayType(Key, 'N'); return GoOn; }},
    {KeyTest::Character, 'R', [](std::uint16_t) { onReadPrevious(Key); return GoOn; }},
    {KeyTest::Character, 'S', [](std::uint16_t) { onSkill(Key); return GoOn; }},
    {KeyTest::Character, 'T', [](std::uint16_t) { onPlayType(Key, 'T'); return GoOn; }},
};
// clang-format on

bool keyMatches(const KeyRow& row, std::uint16_t key) {
    const auto scanCode = static_cast<std::uint8_t>(key >> 8);
    switch (row.test) {
    case KeyTest::Scan:
        return scanCode == row.code;
    case KeyTest::Character:
        return upperCaseKey(key) == row.code;
    }
    return false;
}

// The key table first, then the check boxes' letters from the layout (no row of the table has
// one of them).
std::uint8_t actOnKey(std::uint16_t key) {
    for (const KeyRow& row : KeyTable) {
        if (keyMatches(row, key)) {
            return row.action(key);
        }
    }
    for (const CheckBoxLayout& box : CheckBoxes) {
        if (upperCaseKey(key) == static_cast<std::uint8_t>(box.key)) {
            onCheckBox(Key, layoutOf(box.piece).field);
            return GoOn;
        }
    }
    return GoOn;
}

// The handler of each piece of the screen that the pointer reaches other than the check boxes,
// which the layout's check-box table names; the pieces' places are the layout's.
struct MouseArea {
    Piece piece;
    std::uint8_t (*action)();
};

constexpr MouseArea MouseAreas[] = {
    {Piece::FileList,
     [] {
         onFileList(0);
         return GoOn;
     }},
    {Piece::Episodes,
     [] {
         onEpisode(Pointer);
         return GoOn;
     }},
    {Piece::Skills,
     [] {
         onSkill(Pointer);
         return GoOn;
     }},
    {Piece::PlayTypes,
     [] {
         onPlayType(Pointer, 0);
         return GoOn;
     }},
    {Piece::Level,
     [] {
         onLevel(Pointer);
         return GoOn;
     }},
    {Piece::NextPage,
     [] {
         onNextPage(Pointer);
         return GoOn;
     }},
    {Piece::PrevPage,
     [] {
         onPrevPage(Pointer);
         return GoOn;
     }},
    {Piece::Start, [] { return static_cast<std::uint8_t>(onStart(Pointer)); }},
    {Piece::AutoSelect,
     [] {
         onAutoSelect(Pointer);
         return GoOn;
     }},
    {Piece::ReadPrevious,
     [] {
         onReadPrevious(Pointer);
         return GoOn;
     }},
};

// The handler of the piece under the pointer, the pieces looked up in the layout's order.
std::uint8_t actOnPiece(const PieceLayout& piece) {
    if (checkBoxOf(piece.field) != nullptr) {
        onCheckBox(Pointer, piece.field);
        return GoOn;
    }
    for (const MouseArea& area : MouseAreas) {
        if (area.piece == piece.piece) {
            return area.action();
        }
    }
    return GoOn;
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
    const Place cell{mouseState.row + 1, mouseState.column + 1};
    for (const PieceLayout& piece : Layout) {
        if (inArea(piece, cell, core::settings.doomVersion)) {
            return actOnPiece(piece);
        }
    }
    leaveFields();
    return GoOn;
}

// The keys start from entry 1 until the pointer rests on an entry.
void startWithMouse() {
    if (core::menuKept.listCursor == 0) {
        core::menuKept.listCursor = 1;
    }
    showPointer();
    readMouse();
    mouseState.lastColumn = mouseState.column;
    mouseState.lastRow = mouseState.row;
    mouseState.moved = 1; // the first pass handles whatever lies under the pointer
    mouseState.leftHeld = 0;
    highlightedField = FieldNone;
}

// The keyboard cursor on entry 1, in its mark's colour.
void startWithoutMouse() {
    highlightedField = FieldFileList;
    core::menuKept.listCursor = 1;
    paintListEntry(1, true);
}

// The wheel turns the page, a page a step: up as PgUp, down as PgDn.
void turnPagesByWheel() {
    for (; mouseState.wheel < 0; ++mouseState.wheel) {
        onPrevPage(Key);
    }
    for (; mouseState.wheel > 0; --mouseState.wheel) {
        onNextPage(Key);
    }
}

// The first report of a mouse that the reset did not announce: from now on the menu is worked
// as with a mouse, as if its driver had been loaded at this moment. The highlighted field (the
// cursor entry) goes back to its normal colour, and the start for a mouse takes the report.
void takeMouseOn() {
    unhighlightField(FieldNone);
    core::menuKept.mousePresent = true;
    startWithMouse();
}

} // namespace

void runMenu() {
    bool withMouse = core::menuKept.mousePresent;
    if (withMouse) {
        startWithMouse();
    } else {
        startWithoutMouse();
    }
    paintStatusLine();
    for (;;) {
        // Whether this pass did anything that the status line may show: a key, the pointer on
        // another cell or a fresh click, the wheel.
        bool acted = false;
        // keyReady may idle for a few milliseconds, which keeps the polling loop off the CPU.
        if (keyReady()) {
            if (actOnKey(readKey()) == Stop) {
                return;
            }
            acted = true;
        }
        if (!withMouse && mouseReportArrived()) {
            takeMouseOn();
            withMouse = true;
        }
        if (withMouse && (mouseState.moved == 1 || mouseState.leftDown != 0)) {
            acted = acted || mouseState.moved == 1 || freshClick();
            const std::uint8_t goOn = actOnPointer();
            mouseState.lastColumn = mouseState.column;
            mouseState.lastRow = mouseState.row;
            if (goOn == Stop) {
                return;
            }
        }
        if (withMouse && mouseState.wheel != 0) {
            turnPagesByWheel();
            acted = true;
        }
        if (acted) {
            paintStatusLine();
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
