// The menu screen's layout: the look-ups over its tables.
#include "menu/layout.h"

namespace menu {

bool pieceOffered(const PieceLayout& piece, core::DoomVersion version) {
    return piece.offered == nullptr || piece.offered(version);
}

bool inArea(const PieceLayout& piece, Place cell, core::DoomVersion version) {
    int rows = piece.areaRows;
    // The table's area holds the four skills without NIGHTMARE; with it the area covers rows 3 to
    // 7 instead of 3 to 6.
    if (piece.piece == Piece::Skills && NightmareOffered(version)) {
        ++rows;
    }
    return cell.row >= piece.place.row && cell.row < piece.place.row + rows &&
           cell.column >= piece.place.column &&
           cell.column < piece.place.column + piece.areaColumns;
}

const CheckBoxLayout* checkBoxOf(MenuField field) {
    for (const CheckBoxLayout& box : CheckBoxes) {
        if (layoutOf(box.piece).field == field) {
            return &box;
        }
    }
    return nullptr;
}

MenuField fieldOfFlag(bool core::LaunchSettings::*flag) {
    for (const CheckBoxLayout& box : CheckBoxes) {
        if (box.flag == flag) {
            return layoutOf(box.piece).field;
        }
    }
    return FieldNone;
}

int offeredSkills(core::DoomVersion version) {
    return NightmareOffered(version) ? SkillItems : SkillItems - 1;
}

int itemAtRow(Piece piece, int row) {
    // Nothing is clamped: for the play types, which start at row 3, row 6 gives 4, the value line,
    // and row 2 gives 0.
    return row - layoutOf(piece).place.row + 1;
}

Place slotPlace(int slot) {
    const Place list = layoutOf(Piece::FileList).place;
    // Slots count from 1: for slot 20, 19 % 18 and 19 / 18 are both 1, so its name starts at row
    // 14, column 28.
    return Place{(slot - 1) % SlotsPerColumn + list.row,
                 ((slot - 1) / SlotsPerColumn) * SlotColumnStride + list.column};
}

int slotAtNameCell(Place cell) {
    const Place list = layoutOf(Piece::FileList).place;
    for (int column = 0; column < SlotColumns; ++column) {
        const int nameColumn = column * SlotColumnStride + list.column;
        if (cell.column >= nameColumn && cell.column < nameColumn + NameWidth) {
            // The inverse of slotPlace: row 14, column 30 lies on the second column's names (28 to
            // 35) and gives 18 + 14 - 13 + 1 = 20. The row is not checked, so the caller must pass
            // one of the list's rows.
            return column * SlotsPerColumn + cell.row - list.row + 1;
        }
    }
    return 0;
}

} // namespace menu
