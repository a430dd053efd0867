// The bytes that bring the terminal's screen to the layer's copy of the cells: only the cells
// that changed, the colour set only where it changes and never reset between updates, the
// cursor moved only over gaps, glyphs as UTF-8 or through the terminal's line-drawing set.
#include <string>

#include "platform/host/terminal.h"
#include "platform/host/terminal_host.h"

namespace platform::host {
namespace {

void appendUtf8(char32_t character, std::string& out) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

void setLineDrawing(bool on, OutputState& state, const OutputStrings& strings, std::string& out) {
    if (state.lineDrawing == (on ? 1 : 0)) {
        return;
    }
    out += on ? strings.lineDrawingOn : strings.lineDrawingOff;
    state.lineDrawing = on ? 1 : 0;
}

void appendColour(int colour, OutputState& state, const OutputStrings& strings, std::string& out) {
    if (!strings.colours) {
        return;
    }
    const bool wantBold = strings.brightByBold && colour >= 8;
    if (state.bold && !wantBold) {
        // Bold has no end of its own: the reset ends it, with the colours and maybe the
        // line-drawing set.
        out += strings.resetAttributes;
        state.bold = false;
        state.colour = -1;
        state.backgroundSet = false;
        state.lineDrawing = -1;
    }
    if (!state.backgroundSet) {
        out += strings.blackBackground;
        state.backgroundSet = true;
    }
    if (wantBold && !state.bold) {
        out += strings.bold;
        state.bold = true;
    }
    if (state.colour != colour) {
        out += strings.foreground[static_cast<std::size_t>(colour & 0x0F)];
        state.colour = colour;
    }
}

void appendGlyph(unsigned char cp437, OutputState& state, const OutputStrings& strings,
                 std::string& out) {
    if (strings.utf8) {
        appendUtf8(unicodeOfCp437(cp437), out);
        return;
    }
    const NarrowGlyph glyph = narrowGlyphOfCp437(cp437);
    if (!glyph.lineDrawing) {
        setLineDrawing(false, state, strings, out);
        out += glyph.character;
        return;
    }
    const auto letter = static_cast<std::size_t>(glyph.character & 0x7F);
    setLineDrawing(strings.lineDrawingInSet[letter], state, strings, out);
    out += strings.lineDrawingBytes[letter];
}

// The cell one to the left of the cursor's column is known and would look the same sent again
// in the colour and set in force: one byte instead of a cursor move.
bool sendsAsOneByte(const SentCells& sent, const OutputState& state, const OutputStrings& strings,
                    int row, int column) {
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t c = static_cast<std::size_t>(column);
    if (!sent.known[r][c] || (strings.colours && sent.cells[r][c].colour != state.colour)) {
        return false;
    }
    const unsigned char character = sent.cells[r][c].character;
    if (character < 0x20 || character > 0x7E) {
        return false;
    }
    return strings.utf8 || state.lineDrawing == 0;
}

void moveCursor(int row, int column, const SentCells& sent, OutputState& state,
                const OutputStrings& strings, std::string& out) {
    if (state.row == row && state.column == column) {
        return;
    }
    if (state.row == row && state.column >= 0 && column == state.column + 1 &&
        sendsAsOneByte(sent, state, strings, row, state.column)) {
        out += static_cast<char>(
            sent.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(state.column)]
                .character);
    } else {
        std::string move = strings.cursorAddress(row, column);
        if (state.row == row && state.column >= 0 && strings.columnAddress) {
            std::string across = strings.columnAddress(column);
            if (across.size() < move.size()) {
                move = std::move(across);
            }
        }
        out += move;
    }
    state.row = row;
    state.column = column;
}

} // namespace

void appendScreenChanges(const ScreenCopy& wanted, SentCells& sent, OutputState& state,
                         const OutputStrings& strings, int visibleRows, int visibleColumns,
                         std::string& out) {
    const int rows = visibleRows < ScreenRows ? visibleRows : ScreenRows;
    const int columns = visibleColumns < ScreenColumns ? visibleColumns : ScreenColumns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t r = static_cast<std::size_t>(row);
            const std::size_t c = static_cast<std::size_t>(column);
            const ScreenCell& cell = wanted.cells[r][c];
            if (sent.known[r][c] && sent.cells[r][c].character == cell.character &&
                sent.cells[r][c].colour == cell.colour) {
                continue;
            }
            const bool lastCell = row == visibleRows - 1 && column == visibleColumns - 1;
            if (lastCell && strings.lastCellScrolls) {
                // Writing it would scroll the whole screen up by a row.
                continue;
            }
            moveCursor(row, column, sent, state, strings, out);
            appendColour(cell.colour, state, strings, out);
            appendGlyph(cell.character, state, strings, out);
            sent.cells[r][c] = cell;
            sent.known[r][c] = true;
            if (++state.column >= visibleColumns) {
                // At the right margin the terminal wraps now or at the next character.
                state.row = -1;
                state.column = -1;
            }
        }
    }
}

void appendNormalAttributes(OutputState& state, const OutputStrings& strings, std::string& out) {
    if (!strings.utf8 && state.lineDrawing != 0) {
        out += strings.lineDrawingOff;
    }
    out += strings.resetAttributes;
    state.colour = -1;
    state.bold = false;
    state.backgroundSet = false;
    state.lineDrawing = 0;
}

} // namespace platform::host
