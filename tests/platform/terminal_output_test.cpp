// The bytes that bring a terminal's screen to the layer's copy, with readable stand-ins for the
// terminal's strings: only changed cells, colours set where they change and never reset, the
// cursor moved only over gaps, glyphs as UTF-8 or through the line-drawing set.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal_host.h"

namespace {

using platform::host::appendNormalAttributes;
using platform::host::appendScreenChanges;
using platform::host::OutputState;
using platform::host::OutputStrings;
using platform::host::ScreenCell;
using platform::host::ScreenCopy;
using platform::host::SentCells;

OutputStrings fakeStrings(bool utf8, bool brightByBold) {
    OutputStrings strings;
    strings.utf8 = utf8;
    strings.brightByBold = brightByBold;
    strings.resetAttributes = "<0>";
    strings.blackBackground = "<bg>";
    strings.bold = "<b>";
    for (int index = 0; index < 16; ++index) {
        strings.foreground[static_cast<std::size_t>(index)] =
            "<fg" + std::to_string(brightByBold ? (index & 7) : index) + ">";
    }
    strings.lineDrawingOn = "<acs>";
    strings.lineDrawingOff = "</acs>";
    for (const char letter : std::string("lkmjtuvwqxna0")) {
        strings.lineDrawingBytes[static_cast<std::size_t>(letter)] = letter;
        strings.lineDrawingInSet[static_cast<std::size_t>(letter)] = true;
    }
    // A set without the shade: its ASCII stand-in, outside the set.
    strings.lineDrawingBytes['h'] = '#';
    strings.lineDrawingInSet['h'] = false;
    strings.cursorAddress = [](int row, int column) {
        return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
    };
    strings.columnAddress = [](int column) { return "<" + std::to_string(column) + ">"; };
    return strings;
}

// A screen drawn whole once (blank, colour 7), the terminal in a known state after it.
struct Terminal {
    OutputStrings strings;
    ScreenCopy screen;
    SentCells sent;
    OutputState state;

    explicit Terminal(bool utf8 = true, bool brightByBold = false)
        : strings(fakeStrings(utf8, brightByBold)) {
        for (auto& row : screen.cells) {
            row.fill(ScreenCell{' ', 7});
        }
        send();
    }

    void put(int row, int column, const std::string& text, int colour) {
        for (const char byte : text) {
            screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column++)] =
                ScreenCell{static_cast<unsigned char>(byte), static_cast<std::uint8_t>(colour)};
        }
    }

    std::string send(int rows = 30, int columns = 80) {
        std::string out;
        appendScreenChanges(screen, sent, state, strings, rows, columns, out);
        return out;
    }
};

TEST(TerminalOutput, TheFirstScreenIsSentWholeOnceAndThenNothing) {
    Terminal terminal;
    EXPECT_EQ(terminal.send(), "");
    OutputStrings strings = fakeStrings(true, false);
    ScreenCopy screen;
    SentCells sent;
    OutputState state;
    std::string out;
    appendScreenChanges(screen, sent, state, strings, 30, 80, out);
    // One move, the background and one colour, then 2400 blanks in a row: the right margin
    // makes the cursor unknown, so each row starts with a move.
    EXPECT_EQ(out.substr(0, 15), "<0,0><bg><fg0> ");
    EXPECT_EQ(out.size(), std::string("<0,0><bg><fg0>").size() + 9 * std::string("<1,0>").size() +
                              20 * std::string("<10,0>").size() + 2400);
}

// The hover cases: a field changes colour, a check box changes its mark.
TEST(TerminalOutput, OnlyChangedCellsAreSentWithTheirColourWhereItChanges) {
    struct Case {
        const char* name;
        int row;
        int column;
        std::string text;
        int colour;
        std::string bytes;
    };
    const Case cases[] = {
        {"one cell", 9, 28, "X", 12, "<9,28><fg12>X"},
        {"a field in one colour", 13, 0, "BETA", 12, "<13,0><fg12>BETA"},
        {"a field in the colour in force", 3, 10, "ab", 7, "<3,10>ab"},
        {"the last column", 4, 79, ">", 13, "<4,79><fg13>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        terminal.put(c.row, c.column, c.text, c.colour);
        EXPECT_EQ(terminal.send(), c.bytes);
        EXPECT_EQ(terminal.send(), "");
    }
}

TEST(TerminalOutput, TheColourIsNeverResetBetweenUpdates) {
    Terminal terminal;
    terminal.put(2, 0, "[X]", 13);
    EXPECT_EQ(terminal.send(), "<2,0><fg13>[X]");
    // The next update in the same colour sets none; one in another colour sets only that.
    terminal.put(3, 1, "X", 13);
    EXPECT_EQ(terminal.send(), "<3,1>X");
    terminal.put(3, 5, "Y", 10);
    EXPECT_EQ(terminal.send(), "<5><fg10>Y");
}

TEST(TerminalOutput, GapsAreCrossedByTheCheapestWay) {
    struct Case {
        const char* name;
        int secondColumn;
        int gapColour; // of the cell skipped, as sent before
        std::string bytes;
    };
    const Case cases[] = {
        // The skipped cell is sent again: one byte instead of a move.
        {"one cell, same colour", 13, 12, "<5,10><fg12>ab a"},
        {"one cell, another colour", 13, 7, "<5,10><fg12>ab<13>a"},
        {"two cells", 14, 12, "<5,10><fg12>ab<14>a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        terminal.put(5, 12, " ", c.gapColour);
        terminal.put(5, 13, " ", c.gapColour);
        terminal.send();
        terminal.state = OutputState{};
        terminal.state.backgroundSet = true;
        terminal.state.lineDrawing = 0;
        terminal.put(5, 10, "ab", 12);
        terminal.put(5, c.secondColumn, "a", 12);
        // The first move is from an unknown place.
        EXPECT_EQ(terminal.send(), c.bytes);
    }
}

// Under 8 colours the bright forms are bold; bold ends only with the reset, after which the
// background is set again.
TEST(TerminalOutput, BrightColoursByBoldEndWithAResetOnlyWhenNeeded) {
    Terminal terminal(true, true);
    terminal.put(0, 0, "A", 15);
    EXPECT_EQ(terminal.send(), "<0,0><b><fg7>A");
    terminal.put(0, 1, "B", 12);
    EXPECT_EQ(terminal.send(), "<fg4>B");
    terminal.put(0, 2, "C", 4);
    EXPECT_EQ(terminal.send(), "<0><bg><fg4>C");
}

TEST(TerminalOutput, GlyphsAsUtf8OrThroughTheLineDrawingSet) {
    struct Case {
        const char* name;
        bool utf8;
        std::string cp437;
        std::string bytes;
    };
    const Case cases[] = {
        {"double frame as UTF-8", true, "\xC9\xCD\xBB", "\u2554\u2550\u2557"},
        {"letters and symbols as UTF-8", true, "\x82\x9C\xFE", "\u00E9\u00A3\u25A0"},
        {"double frame through the set", false, "\xC9\xCD\xBB", "<acs>lqk"},
        {"a line, text, a line", false,
         "\xB3"
         "a\xB3",
         "<acs>x</acs>a<acs>x"},
        {"accents and symbols as ASCII", false, "\x82\x9C\xFE", "eL#"},
        {"a shade the set lacks", false, "\xB0\xDB", "#<acs>0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal(c.utf8);
        terminal.state.lineDrawing = 0;
        terminal.put(20, 30, c.cp437, 7);
        EXPECT_EQ(terminal.send(), "<20,30>" + c.bytes);
    }
}

TEST(TerminalOutput, NoByteFrom0x80To0x9FLeavesWithoutUtf8) {
    Terminal terminal(false);
    for (int byte = 0; byte < 256; ++byte) {
        terminal.put(byte / 80, byte % 80, std::string(1, static_cast<char>(byte)), byte & 15);
    }
    const std::string out = terminal.send();
    ASSERT_FALSE(out.empty());
    for (const char byte : out) {
        const auto value = static_cast<unsigned char>(byte);
        EXPECT_TRUE(value < 0x80 || value > 0x9F) << static_cast<int>(value);
    }
}

// The terminal's own limits: a smaller terminal gets only what it shows (the rest is sent when
// it grows), and a last cell that would scroll the screen is left out.
TEST(TerminalOutput, OnlyTheVisiblePartIsSent) {
    Terminal terminal;
    terminal.put(15, 0, "GAMMA", 12);
    terminal.put(2, 70, "0123456789", 12);
    EXPECT_EQ(terminal.send(12, 60), "");
    EXPECT_EQ(terminal.send(), "<2,70><fg12>0123456789<15,0>GAMMA");

    Terminal scrolling;
    scrolling.strings.lastCellScrolls = true;
    scrolling.put(29, 78, "ab", 12);
    EXPECT_EQ(scrolling.send(), "<29,78><fg12>a");
}

TEST(TerminalOutput, LeavingPutsTheNormalAttributesBack) {
    Terminal terminal(false);
    terminal.put(1, 1, "\xC4", 12);
    terminal.send();
    std::string out;
    appendNormalAttributes(terminal.state, terminal.strings, out);
    EXPECT_EQ(out, "</acs><0>");
}

} // namespace
