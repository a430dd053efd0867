// The layout table: the mouse areas lie on the screen and never overlap, so the order of the
// look-up decides nothing; every slot's name cell leads back to its slot; every check box has
// its own field and piece.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menu/layout.h"

namespace {

using namespace menu;

// Tries each of the 80 by 30 cells against the whole table and counts the pieces that claim it; 0
// is fine, 2 is an overlap. This is repeated per version because inArea takes the version into
// account.
TEST(Layout, MouseAreasLieOnTheScreenAndNeverOverlap) {
    for (const core::DoomVersion version : {0, 1, 2, 5, 666}) {
        SCOPED_TRACE(version);
        for (int row = 1; row <= 30; ++row) {
            for (int column = 1; column <= 80; ++column) {
                int owners = 0;
                for (const PieceLayout& piece : Layout) {
                    owners += inArea(piece, Place{row, column}, version) ? 1 : 0;
                }
                EXPECT_LE(owners, 1) << "cell " << row << "," << column;
            }
        }
        for (const PieceLayout& piece : Layout) {
            // Skills is measured one row taller than its areaRows, so the row below its listed
            // area must also fit on the screen.
            const int rows = piece.areaRows + (piece.piece == Piece::Skills ? 1 : 0);
            EXPECT_GE(piece.place.row, 1);
            EXPECT_GE(piece.place.column, 1);
            // The place is itself the first cell, hence the minus 1: 21 columns from column 60 end
            // at 80 and still fit.
            EXPECT_LE(piece.place.row + rows - 1, 30);
            EXPECT_LE(piece.place.column + piece.areaColumns - 1, 80);
        }
    }
}

// Ties each enumerator's value to its table index, so a piece added or moved in only one of the
// two fails here.
TEST(Layout, PiecesStandInTheOrderOfTheirNames) {
    for (std::size_t i = 0; i < std::size(Layout); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(Layout[i].piece), i);
    }
}

TEST(Layout, EverySlotsNameCellsLeadBackToItsSlot) {
    std::set<std::pair<int, int>> places;
    for (int slot = 1; slot <= SlotsPerPage; ++slot) {
        SCOPED_TRACE(slot);
        const Place name = slotPlace(slot);
        places.insert({name.row, name.column});
        EXPECT_TRUE(inArea(layoutOf(Piece::FileList), name, 0));
        for (int offset = 0; offset < NameWidth; ++offset) {
            EXPECT_EQ(slotAtNameCell(Place{name.row, name.column + offset}), slot);
        }
        // Slots count from 1, which leaves 0 free to mean no slot.
        EXPECT_EQ(slotAtNameCell(Place{name.row, name.column + NameWidth}), 0) << "the gap";
    }
    // The set drops duplicates, so two slots sharing a cell would leave fewer places than slots.
    EXPECT_EQ(places.size(), static_cast<std::size_t>(SlotsPerPage));
}

TEST(Layout, EachCheckBoxHasItsOwnFieldAndAVersionRule) {
    std::set<MenuField> fields;
    for (const CheckBoxLayout& box : CheckBoxes) {
        const PieceLayout& piece = layoutOf(box.piece);
        fields.insert(piece.field);
        // Compares addresses, so box must stay a reference; a copy would never match.
        EXPECT_EQ(checkBoxOf(piece.field), &box);
        EXPECT_NE(piece.offered, nullptr) << box.text;
    }
    EXPECT_EQ(fields.size(), std::size(CheckBoxes));
    EXPECT_EQ(checkBoxOf(FieldLevel), nullptr);
}

TEST(Layout, EachCheckBoxKeyIsTheBracketedLetterOfItsTextAndItsOwn) {
    std::set<char> keys;
    for (const CheckBoxLayout& box : CheckBoxes) {
        SCOPED_TRACE(box.text);
        // The match is case-sensitive: key 'M' needs "(M)" in the text.
        EXPECT_NE(std::string(box.text).find(std::string("(") + box.key + ")"), std::string::npos);
        EXPECT_EQ(std::string(box.text).size(), 21u);
        keys.insert(box.key);
    }
    EXPECT_EQ(keys.size(), std::size(CheckBoxes));
}

} // namespace
