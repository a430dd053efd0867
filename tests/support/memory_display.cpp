// The memory display of the tests.
#include "support/memory_display.h"

namespace testsupport {

// Keeps the screen as an array of characters with colours, so that a test can read back what was
// drawn. Writing works from a shared text position and colour: the setters choose them, and
// writeText fills cells from there and moves the position on. Rows and columns count from 1 for
// callers and are turned into indexes from 0 at each access. The reading methods build their
// strings from the cells and change nothing.
bool MemoryDisplay::setMode() {
    if (failMode) {
        return false;
    }
    modeSet = true;
    ++modeSetCount;
    return true;
}

void MemoryDisplay::restoreMode() {
    modeSet = false;
    ++restoreCount;
}

void MemoryDisplay::clear() {
    // Cells go back to blanks of colour 0, but the current text colour is kept for the next write.
    for (auto& row : cells_) {
        row.fill(Cell{});
    }
    row_ = 1;
    column_ = 1;
}

void MemoryDisplay::setTextPosition(int row, int column) {
    row_ = row;
    column_ = column;
}

void MemoryDisplay::setTextColour(int colour) {
    // Four bits are kept, so each colour fits the single hex digit of rowColours: 0x1F becomes
    // 0x0F.
    colour_ = colour & 0x0F;
}

void MemoryDisplay::writeText(std::string_view cp437) {
    for (const char c : cp437) {
        // Text outside the grid is dropped and not counted, yet still moves the position: a write
        // starting in column 0 shows its second character in column 1.
        if (row_ >= 1 && row_ <= Rows && column_ >= 1 && column_ <= Columns) {
            cells_[row_ - 1][column_ - 1] = Cell{static_cast<unsigned char>(c), colour_};
            ++cellsWritten;
        }
        // The text position advances along the row and wraps to the next one, as the BIOS
        // teletype output does.
        if (++column_ > Columns) {
            // Nothing scrolls: after column 80 of row 30 the position is row 31, and further text
            // is dropped until the position is set again.
            column_ = 1;
            ++row_;
        }
    }
}

const Cell& MemoryDisplay::cell(int row, int column) const {
    // The indexes are not checked, so row must be 1 to 30 and column 1 to 80.
    return cells_[row - 1][column - 1];
}

std::string MemoryDisplay::rowText(int row) const {
    return textAt(row, 1, Columns);
}

std::string MemoryDisplay::textAt(int row, int column, int count) const {
    std::string text;
    // Cut at the right edge: 10 cells from column 78 give three characters.
    for (int c = column; c < column + count && c <= Columns; ++c) {
        text += static_cast<char>(cell(row, c).character);
    }
    return text;
}

std::string MemoryDisplay::rowColours(int row) const {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string colours;
    for (int c = 1; c <= Columns; ++c) {
        colours += Hex[cell(row, c).colour & 0x0F];
    }
    return colours;
}

int MemoryDisplay::colourAt(int row, int column) const {
    return cell(row, column).colour;
}

std::string MemoryDisplay::dump() const {
    std::string text;
    char label[8];
    for (int r = 1; r <= Rows; ++r) {
        std::snprintf(label, sizeof label, "%02d", r);
        text += label + std::string("|") + rowText(r) + "|\n";
        text += "  |" + rowColours(r) + "|\n";
    }
    return text;
}

} // namespace testsupport
