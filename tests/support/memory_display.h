// The display as 80x30 cells in memory, readable as text and colour rows.
#pragma once

#include <array>
#include <string>

#include "platform/devices.h"

namespace testsupport {

struct Cell {
    unsigned char character = ' ';
    int colour = 0;
};

class MemoryDisplay final : public platform::Display {
  public:
    static constexpr int Rows = 30;
    static constexpr int Columns = 80;

    bool setMode() override;
    void restoreMode() override;
    void clear() override;
    void setTextPosition(int row, int column) override;
    void setTextColour(int colour) override;
    void writeText(std::string_view cp437) override;

    // Row 1-30 as its 80 characters (CP437 bytes).
    std::string rowText(int row) const;
    // Row 1-30 as 80 hex digits, one per cell's colour.
    std::string rowColours(int row) const;
    // Characters of a row from column (1-based), count cells.
    std::string textAt(int row, int column, int count) const;
    // Colour of one cell.
    int colourAt(int row, int column) const;
    // The whole screen: for each row "TT|text|" then "CC|colours|", as kept in golden files.
    std::string dump() const;

    const Cell& cell(int row, int column) const;

    bool failMode = false; // setMode fails (no VGA)
    bool modeSet = false;  // the VGA mode is on
    int modeSetCount = 0;
    int restoreCount = 0;
    long cellsWritten = 0; // every cell written since the last resetCount
    void resetCount() { cellsWritten = 0; }

  private:
    std::array<std::array<Cell, Columns>, Rows> cells_{};
    int row_ = 1;
    int column_ = 1;
    int colour_ = 7;
};

} // namespace testsupport
