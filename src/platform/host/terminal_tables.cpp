// The tables of the terminal devices: the CP437 glyphs as Unicode and, for terminals that are
// not UTF-8, as line-drawing letters and ASCII; the VGA palette order in terminal colours; and
// the US keyboard's scan codes of characters and function keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <curses.h>

#include "platform/host/terminal.h"

namespace platform::host {
namespace {

// CP437 as the VGA character generator draws it: 0x00 is blank, 0x01-0x1F and 0x7F are the
// graphic symbols, not control characters.
// clang-format off
constexpr std::array<char32_t, 256> Cp437Unicode = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// CP437 on a terminal that is not UTF-8: '\0' marks a byte that the terminal's line-drawing set
// shows (LineDrawing below), anything else is the nearest ASCII character. The double and mixed
// lines have no form of their own in that set and are drawn as the single ones.
// clang-format off
constexpr char NarrowCp437[257] =
    // 0x00: blank, faces, suits, bullets, gender signs, notes, sun
    " oo*****#oomfdd*"
    // 0x10: pointers, arrows, double exclamation, pilcrow, section, bar
    "><|!PS-|^v><L-^v"
    // 0x20-0x7E as themselves, 0x7F (the house) as a caret
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    // 0x80: accented letters, currencies
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    // 0xA0: accented letters, ordinals, inverted question mark, not signs, fractions, quotes
    "aiounNao?--//!<>"
    // 0xB0-0xDF: shades, lines, blocks
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
    // 0xE0: Greek letters, infinity, intersection
    "aBGpSsutFOOd8fen"
    // 0xF0: identity, plus-minus, comparisons, integral halves, division, degree, dots, root,
    // powers, square, no-break space
    "=+><()/~o..vn2# ";
// clang-format on
static_assert(sizeof NarrowCp437 == 257);

// The ncurses ACS letters of 0xB0-0xDF.
// clang-format off
constexpr char LineDrawing[49] =
    // 0xB0 shades, vertical line, right tees, top right corners
    "haaxuuukkuxkjjjk"
    // 0xC0 bottom left corner, tees, horizontal line, cross, left tees, corners, tees, lines
    "mvwtqnttmlvwtqnv"
    // 0xD0 tees, corners, crosses, corners, blocks
    "vwwmmllnnjl00000";
// clang-format on

// VGA palette index -> terminal colour. The VGA order puts blue at 1 and red at 4, the
// terminal's (ANSI) order the other way round; the bright forms follow the same swap.
// clang-format off
constexpr std::array<int, 16> TerminalColours = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (the terminal's dark yellow)
    7,  // light grey
    8,  // dark grey
    12, // light blue
    10, // light green
    14, // light cyan
    9,  // light red
    13, // light magenta
    11, // yellow
    15, // white
};
// clang-format on

// Scan codes of the US keyboard for every ASCII character, shifted or not. Control characters
// carry the scan code of the key that Ctrl is held with.
// clang-format off
constexpr std::array<std::uint8_t, 128> AsciiScanCodes = {
    // NUL (Ctrl+2), Ctrl+A .. Ctrl+O; 0x08 Backspace, 0x09 Tab, 0x0D Enter
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x0E, 0x0F, 0x1C, 0x25, 0x26, 0x1C, 0x31, 0x18,
    // Ctrl+P .. Ctrl+Z, Esc, Ctrl+\, Ctrl+], Ctrl+^, Ctrl+_
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,
    // space ! " # $ % & ' ( ) * + , - . /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0 1 2 3 4 5 6 7 8 9 : ; < = > ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // @ A B C D E F G H I J K L M N O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // P Q R S T U V W X Y Z [ \ ] ^ _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    // ` a b c d e f g h i j k l m n o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // p q r s t u v w x y z { | } ~ DEL (the Backspace key of most terminals)
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E,
};
// clang-format on

struct CursesKey {
    int code;
    std::uint16_t biosKey;
};

// Function keys as ncurses decodes them, the keypad's own codes included.
// clang-format off
constexpr CursesKey CursesKeys[] = {
    {KEY_UP, 0x4800},        {KEY_DOWN, 0x5000},      {KEY_LEFT, 0x4B00},
    {KEY_RIGHT, 0x4D00},     {KEY_PPAGE, 0x4900},     {KEY_NPAGE, 0x5100},
    {KEY_HOME, 0x4700},      {KEY_END, 0x4F00},       {KEY_IC, 0x5200},
    {KEY_DC, 0x5300},        {KEY_BACKSPACE, 0x0E08}, {KEY_ENTER, 0x1C0D},
    {KEY_BTAB, 0x0F00},      {KEY_A1, 0x4700},        {KEY_A3, 0x4900},
    {KEY_B2, 0x4C00},        {KEY_C1, 0x4F00},        {KEY_C3, 0x5100},
    {KEY_F(1), 0x3B00},      {KEY_F(2), 0x3C00},      {KEY_F(3), 0x3D00},
    {KEY_F(4), 0x3E00},      {KEY_F(5), 0x3F00},      {KEY_F(6), 0x4000},
    {KEY_F(7), 0x4100},      {KEY_F(8), 0x4200},      {KEY_F(9), 0x4300},
    {KEY_F(10), 0x4400},     {KEY_F(11), 0x8500},     {KEY_F(12), 0x8600},
};
// clang-format on

} // namespace

char32_t unicodeOfCp437(unsigned char cp437) {
    return Cp437Unicode[cp437];
}

int cp437OfUnicode(char32_t character) {
    for (int byte = 0x20; byte < 256; ++byte) {
        if (Cp437Unicode[static_cast<std::size_t>(byte)] == character) {
            return byte;
        }
    }
    return -1;
}

namespace {

// The character of one UTF-8 sequence from text[at], and its length; U+FFFD with length 1 for a
// byte that starts no valid sequence (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a value past U+10FFFF).
char32_t decodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
    constexpr char32_t Invalid = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    int more = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return Invalid;
    }
    if (at + static_cast<std::size_t>(more) >= text.size()) {
        return Invalid;
    }
    for (int i = 1; i <= more; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return Invalid;
        }
        character = (character << 6) | (next & 0x3F);
    }
    if (character < smallest || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
        return Invalid;
    }
    length = static_cast<std::size_t>(more) + 1;
    return character;
}

} // namespace

std::string cp437OfUtf8(std::string_view text) {
    std::string shown;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        const char32_t character = decodeUtf8(text, at, length);
        at += length;
        const int byte = character < 0x20 || character == 0x7F ? -1 : cp437OfUnicode(character);
        shown += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return shown;
}

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

// The VGA's 16 colours by palette index, as its DAC sets them at the mode set.
constexpr std::array<Rgb, 16> VgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The xterm-256 colours from 16 on, whose values every terminal shares: a 6x6x6 cube of these
// levels (16 + 36 r + 6 g + b), then 24 greys 8, 18, ... 238 (232-255). Entries 0-15 are the
// terminal's theme and are never chosen.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

Rgb xterm256Rgb(int entry) {
    if (entry >= 232) {
        const int grey = 8 + 10 * (entry - 232);
        return {grey, grey, grey};
    }
    const int cube = entry - 16;
    return {CubeLevels[static_cast<std::size_t>(cube / 36)],
            CubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
            CubeLevels[static_cast<std::size_t>(cube % 6)]};
}

int squaredDistance(const Rgb& a, const Rgb& b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

} // namespace

int xterm256ColourOf(int paletteIndex) {
    const Rgb& wanted = VgaColours[static_cast<std::size_t>(paletteIndex & 0x0F)];
    int nearest = 16;
    for (int entry = 17; entry < 256; ++entry) {
        if (squaredDistance(xterm256Rgb(entry), wanted) <
            squaredDistance(xterm256Rgb(nearest), wanted)) {
            nearest = entry;
        }
    }
    return nearest;
}

int terminalColourOf(int paletteIndex) {
    return TerminalColours[static_cast<std::size_t>(paletteIndex & 0x0F)];
}

NarrowGlyph narrowGlyphOfCp437(unsigned char cp437) {
    if (cp437 >= 0xB0 && cp437 <= 0xDF) {
        return NarrowGlyph{true, LineDrawing[cp437 - 0xB0]};
    }
    return NarrowGlyph{false, NarrowCp437[cp437]};
}

std::uint16_t biosKeyOfCharacter(char32_t character) {
    if (character < 0x80) {
        const auto byte = static_cast<std::uint8_t>(character == 0x7F ? 0x08 : character);
        return static_cast<std::uint16_t>(AsciiScanCodes[character] << 8 | byte);
    }
    const int cp437 = cp437OfUnicode(character);
    return cp437 < 0 ? 0 : static_cast<std::uint16_t>(cp437);
}

std::uint16_t biosKeyOfCursesKey(int cursesKey) {
    for (const CursesKey& key : CursesKeys) {
        if (key.code == cursesKey) {
            return key.biosKey;
        }
    }
    return 0;
}

} // namespace platform::host
