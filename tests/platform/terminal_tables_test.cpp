// The terminal's tables: CP437 glyphs, the VGA palette in terminal colours, and key words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/host/terminal.h"

namespace {

using platform::host::biosKeyOfCharacter;
using platform::host::biosKeyOfCursesKey;
using platform::host::cp437OfUnicode;
using platform::host::cp437OfUtf8;
using platform::host::narrowGlyphOfCp437;
using platform::host::terminalColourOf;
using platform::host::unicodeOfCp437;
using platform::host::xterm256ColourOf;

TEST(TerminalCp437, KnownGlyphsShowAsTheirUnicodeCharacters) {
    struct Case {
        unsigned char cp437;
        char32_t unicode;
    };
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x1A, U'\u2192'}, {0x41, U'A'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'},
        {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xBB, U'\u2557'}, {0xBC, U'\u255D'},
        {0xC4, U'\u2500'}, {0xC8, U'\u255A'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'},
        {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cp437));
        EXPECT_EQ(unicodeOfCp437(c.cp437), c.unicode);
    }
}

// Every byte from 0x20 up has a character of its own, so a key typed as Unicode comes back as
// the byte that shows it.
TEST(TerminalCp437, PrintableBytesAreDistinctAndReversible) {
    std::set<char32_t> seen;
    for (int byte = 0x20; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char32_t character = unicodeOfCp437(static_cast<unsigned char>(byte));
        EXPECT_TRUE(seen.insert(character).second);
        EXPECT_EQ(cp437OfUnicode(character), byte);
    }
    EXPECT_EQ(cp437OfUnicode(U'\u20AC'), -1); // the euro sign is not in CP437
}

// On a terminal that is not UTF-8 every byte becomes one printable ASCII byte, either itself
// (0x20-0x7E), an ACS letter of the line-drawing set, or the nearest ASCII character: never a
// byte from 0x80 up, which such a terminal could take for a C1 control.
TEST(TerminalCp437, WithoutUtf8EveryByteIsDrawnInSevenBits) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const auto glyph = narrowGlyphOfCp437(static_cast<unsigned char>(byte));
        EXPECT_GE(glyph.character, 0x20);
        EXPECT_LE(glyph.character, 0x7E);
        if (byte >= 0x20 && byte <= 0x7E) {
            EXPECT_FALSE(glyph.lineDrawing);
            EXPECT_EQ(glyph.character, byte);
        }
        if (glyph.lineDrawing) {
            // The ACS letters that ncurses maps: lines, corners, tees, cross, shades, block.
            EXPECT_NE(std::string("lkmjtuvwqxnah0").find(glyph.character), std::string::npos);
        }
    }
}

TEST(TerminalCp437, WithoutUtf8LinesAndLettersKeepTheirShape) {
    struct Case {
        unsigned char cp437;
        bool lineDrawing;
        char character;
    };
    // clang-format off
    const Case cases[] = {
        // Single lines and their corners, tees and cross.
        {0xDA, true, 'l'}, {0xBF, true, 'k'}, {0xC0, true, 'm'}, {0xD9, true, 'j'},
        {0xC4, true, 'q'}, {0xB3, true, 'x'}, {0xC3, true, 't'}, {0xB4, true, 'u'},
        {0xC2, true, 'w'}, {0xC1, true, 'v'}, {0xC5, true, 'n'},
        // Double lines, the dialog's frame, drawn as the single ones.
        {0xC9, true, 'l'}, {0xBB, true, 'k'}, {0xC8, true, 'm'}, {0xBC, true, 'j'},
        {0xCD, true, 'q'}, {0xBA, true, 'x'}, {0xCC, true, 't'}, {0xB9, true, 'u'},
        {0xCB, true, 'w'}, {0xCA, true, 'v'}, {0xCE, true, 'n'},
        // Mixed lines.
        {0xD5, true, 'l'}, {0xB7, true, 'k'}, {0xD3, true, 'm'}, {0xBE, true, 'j'},
        // Shades and blocks.
        {0xB0, true, 'h'}, {0xB1, true, 'a'}, {0xB2, true, 'a'}, {0xDB, true, '0'},
        {0xDF, true, '0'},
        // Letters without their accents, symbols as their nearest ASCII.
        {0x80, false, 'C'}, {0x81, false, 'u'}, {0x82, false, 'e'}, {0x8E, false, 'A'},
        {0x9A, false, 'U'}, {0x9C, false, 'L'}, {0xA4, false, 'n'}, {0xA8, false, '?'},
        {0xAE, false, '<'}, {0xAF, false, '>'}, {0xE1, false, 'B'}, {0xE3, false, 'p'},
        {0xF1, false, '+'}, {0xF8, false, 'o'}, {0xFA, false, '.'}, {0xFE, false, '#'},
        {0x10, false, '>'}, {0x11, false, '<'}, {0x18, false, '^'}, {0x19, false, 'v'},
        {0x00, false, ' '}, {0xFF, false, ' '}, {0x7F, false, '^'},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cp437));
        const auto glyph = narrowGlyphOfCp437(c.cp437);
        EXPECT_EQ(glyph.lineDrawing, c.lineDrawing);
        EXPECT_EQ(glyph.character, c.character);
    }
}

TEST(TerminalColours, VgaOrderMapsOntoTheTerminalsOrder) {
    // VGA: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 light grey, 8-15 bright.
    // Terminal: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white, 8-15 bright.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(terminalColourOf(index), expected[index]);
    }
    EXPECT_EQ(terminalColourOf(0x1C), 9); // only the low four bits count
}

// On 256 colours each palette index is the nearest entry of the cube (16-231) or the grey ramp
// (232-255) to the VGA's own colour; entries 0-15 are the terminal's theme and never taken.
TEST(TerminalColours, TheVgaColoursAsTheirNearestXterm256Entries) {
    struct Case {
        int index;
        const char* vga;
        int entry;
    };
    const Case cases[] = {
        {0, "000000", 16},   {1, "0000AA", 19},   {2, "00AA00", 34},   {3, "00AAAA", 37},
        {4, "AA0000", 124},  {5, "AA00AA", 127},  {6, "AA5500", 130},  {7, "AAAAAA", 248},
        {8, "555555", 240},  {9, "5555FF", 63},   {10, "55FF55", 83},  {11, "55FFFF", 87},
        {12, "FF5555", 203}, {13, "FF55FF", 207}, {14, "FFFF55", 227}, {15, "FFFFFF", 231},
    };
    std::set<int> entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.vga);
        EXPECT_EQ(xterm256ColourOf(c.index), c.entry);
        entries.insert(xterm256ColourOf(c.index));
    }
    EXPECT_EQ(entries.size(), 16u) << "every index keeps a colour of its own";
    EXPECT_EQ(xterm256ColourOf(0x1C), 203); // only the low four bits count
}

// A host name shown in CP437: characters that CP437 has as their bytes, anything else '?'.
TEST(TerminalCp437, HostTextShowsAsCp437) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"ASCII", "My Long Name Pack.wad", "My Long Name Pack.wad"},
        {"Latin letters",
         "caf\xC3\xA9 \xC3\x9C"
         "ber.wad",
         "caf\x82 \x9A"
         "ber.wad"},
        {"a character CP437 lacks", "\xE2\x82\xAC.wad", "?.wad"},
        {"control characters", std::string("a\nb\x7F\x01", 5), "a?b??"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"a sequence cut short", "ab\xC3", "ab?"},
        {"a lead byte before ASCII",
         "\xC3"
         "a",
         "?a"},
        {"an overlong form", "\xC0\xAF", "??"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"a four-byte character", "\xF0\x9F\x98\x80!", "?!"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp437OfUtf8(c.text), c.shown);
    }
}

// Control characters carry the scan code of their letter; outside ASCII a character comes as its
// CP437 byte with scan code 0, or as no key at all when CP437 lacks it.
TEST(TerminalKeys, CharactersCarryTheirUsKeyboardScanCodes) {
    struct Case {
        char32_t character;
        std::uint16_t key;
    };
    const Case cases[] = {
        {U'a', 0x1E61},    {U'A', 0x1E41},      {U'y', 0x1579},      {U'Y', 0x1559},
        {U'z', 0x2C7A},    {U'q', 0x1071},      {U'm', 0x326D},      {U'1', 0x0231},
        {U'!', 0x0221},    {U'0', 0x0B30},      {U')', 0x0B29},      {U'-', 0x0C2D},
        {U'_', 0x0C5F},    {U'=', 0x0D3D},      {U'[', 0x1A5B},      {U';', 0x273B},
        {U'\'', 0x2827},   {U'`', 0x2960},      {U'\\', 0x2B5C},     {U',', 0x332C},
        {U'/', 0x352F},    {U' ', 0x3920},      {U'\r', 0x1C0D},     {U'\n', 0x1C0A},
        {U'\x1b', 0x011B}, {U'\t', 0x0F09},     {U'\b', 0x0E08},     {0x7F, 0x0E08},
        {0x01, 0x1E01},    {0x03, 0x2E03},      {0x13, 0x1F13},      {0x1A, 0x2C1A},
        {0x00, 0x0300},    {U'\u00E9', 0x0082}, {U'\u00DF', 0x00E1}, {U'\u20AC', 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        EXPECT_EQ(biosKeyOfCharacter(c.character), c.key);
    }
}

// ncurses' own key numbers (curses.h), written out because only the host layer includes it.
constexpr int CursesDown = 0402;
constexpr int CursesUp = 0403;
constexpr int CursesLeft = 0404;
constexpr int CursesRight = 0405;
constexpr int CursesHome = 0406;
constexpr int CursesBackspace = 0407;
constexpr int CursesF0 = 0410;
constexpr int CursesDelete = 0512;
constexpr int CursesInsert = 0513;
constexpr int CursesPageDown = 0522;
constexpr int CursesPageUp = 0523;
constexpr int CursesEnter = 0527;
constexpr int CursesKeypadHome = 0534;     // KEY_A1
constexpr int CursesKeypadPageDown = 0540; // KEY_C3
constexpr int CursesEnd = 0550;
constexpr int CursesMouse = 0631;
constexpr int CursesResize = 0632;

// Events and keys that the BIOS keyboard does not have are no keys (0).
TEST(TerminalKeys, FunctionKeysCarryTheirBiosWords) {
    struct Case {
        int cursesKey;
        std::uint16_t key;
    };
    const Case cases[] = {
        {CursesUp, 0x4800},         {CursesDown, 0x5000},
        {CursesLeft, 0x4B00},       {CursesRight, 0x4D00},
        {CursesPageUp, 0x4900},     {CursesPageDown, 0x5100},
        {CursesHome, 0x4700},       {CursesEnd, 0x4F00},
        {CursesInsert, 0x5200},     {CursesDelete, 0x5300},
        {CursesBackspace, 0x0E08},  {CursesEnter, 0x1C0D},
        {CursesKeypadHome, 0x4700}, {CursesKeypadPageDown, 0x5100},
        {CursesF0 + 1, 0x3B00},     {CursesF0 + 2, 0x3C00},
        {CursesF0 + 9, 0x4300},     {CursesF0 + 10, 0x4400},
        {CursesF0 + 12, 0x8600},    {CursesMouse, 0},
        {CursesResize, 0},          {CursesF0 + 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursesKey);
        EXPECT_EQ(biosKeyOfCursesKey(c.cursesKey), c.key);
    }
}

} // namespace
