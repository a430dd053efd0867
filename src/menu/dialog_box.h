// The dialog box over the file list that the deletion and the launch-limits dialogs share: rows
// 15 to 25, columns 21 to 59, a yellow double-line frame (code page 437) inside a black margin
// of one cell. While a dialog is shown the event loop waits inside its handler: the mouse is
// not read and the pointer stays hidden.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/layout.h"

namespace menu {

constexpr int DialogColumn = 21;
constexpr int DialogWidth = 39;
constexpr int DialogInnerWidth = 35;
constexpr int DialogCentreColumn = 40;

// Hides the pointer and takes the highlight from every field (the cursor entry goes back to its
// normal colour); the event loop looks at the pointer's cell again once the dialog is gone.
void beginDialog();

// The margin rows and the frame, empty inside.
void drawDialogBox();

// A text of at most 35 characters centred on column 40: its first character stands at column
// 40 - length / 2.
void printDialogLine(int row, Colour colour, std::string_view text);

// Waits for one key and takes it, then erases the frame rows 16 to 24; the caller repaints the
// file list, which restores what the box covered.
std::uint16_t takeDialogKey();

// The catalogue index of the entry at the keyboard cursor (core::menuKept.listCursor) on the
// shown page, or -1 when that slot holds no entry.
int entryAtCursor();

// After a dialog: the file list repainted, the keyboard cursor on an entry (the last of the page
// when its slot has none, slot 1 of an empty page) and, without a mouse, shown again there; the
// pointer shown.
void endDialog();

} // namespace menu
