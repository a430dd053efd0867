// The terminal implementation of the display, the BIOS keyboard and the mouse driver, and the
// pure tables it is built on (CP437 glyphs, palette order, key words).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Installs the terminal display, keyboard and mouse as the program's devices. Nothing touches
// the terminal until the display mode is set.
void installTerminalDevices();

struct Display;
struct Keyboard;
struct Mouse;

// The terminal devices themselves, for wrappers that watch what passes through them
// (benchmarks).
Display& terminalDisplay();
Keyboard& terminalKeyboard();
Mouse& terminalMouse();

// How many input events (keys, mouse reports, resizes) have been taken from the terminal.
long terminalInputEvents();

// Puts the terminal back as it was before the display mode was set, if it is not already; safe
// to call at any time (exit hooks, atexit).
void restoreTerminal();

// With true, the mouse reset answers "no mouse" and the program learns of the mouse from its
// first report (mouseReportArrived); with false (the default) the reset answers 0xFFFF
// whenever the terminal description names mouse reports.
void setMouseFromFirstReport(bool enabled);

// Called each time the terminal devices are about to sleep until input or a signal comes: by
// then the program has acted on all input taken and the screen has been sent (benchmarks).
// nullptr removes it.
void setTerminalIdleHook(void (*hook)());

} // namespace platform

namespace platform::host {

// The Unicode character that shows a CP437 byte (0x00 as a blank).
char32_t unicodeOfCp437(unsigned char cp437);

// The CP437 byte that shows a Unicode character, or -1 when CP437 has none.
int cp437OfUnicode(char32_t character);

// Text of the host (UTF-8) as CP437 bytes for the screen: each character as the byte that
// shows it, '?' for a character that CP437 lacks, a control character (below 0x20, 0x7F) or a
// byte that does not belong to a UTF-8 sequence.
std::string cp437OfUtf8(std::string_view text);

// The terminal colour number (0-15, ANSI order: 1 red, 4 blue, 9-15 bright) of a VGA palette
// index (0-15, VGA order: 1 blue, 4 red).
int terminalColourOf(int paletteIndex);

// The xterm-256 colour (16-255) nearest to the VGA's own colour of a palette index (0-15): on a
// terminal of 256 colours the screen shows the VGA's colours whatever the terminal's theme.
// Entries 0-15 are left out, as each terminal sets them as its theme has them.
int xterm256ColourOf(int paletteIndex);

// The BIOS key word of a character typed on a US keyboard: scan code in the high byte, the
// character in the low byte. Characters outside ASCII that CP437 shows come with scan code 0;
// any other character gives 0 (no key).
std::uint16_t biosKeyOfCharacter(char32_t character);

// The BIOS key word of an ncurses function key code (KEY_UP, KEY_F(1), ...), or 0 for a key
// that the BIOS keyboard does not have.
std::uint16_t biosKeyOfCursesKey(int cursesKey);

// How a CP437 byte is drawn on a terminal whose character set is not UTF-8: a line-drawing or
// block character through the terminal's own line-drawing set (character is then the ncurses
// ACS letter, as 'q' for the horizontal line), anything else as its nearest printable ASCII
// character. Never a byte outside 0x20-0x7E.
struct NarrowGlyph {
    bool lineDrawing = false;
    char character = ' ';
};
NarrowGlyph narrowGlyphOfCp437(unsigned char cp437);

// The rest of an escape sequence that ncurses did not decode, byte by byte after its ESC: a
// control sequence (ESC [ ... final byte, an X10 mouse report's three bytes included), ESC O
// and one byte, a string (ESC ] P _ ^ X ... ended by BEL or ESC \), or ESC and one byte (Alt
// with a key). take answers whether the sequence goes on after the byte.
class EscapeTail {
  public:
    bool take(char32_t byte);

  private:
    enum class Part : std::uint8_t { First, Control, X10, Ss3, String, StringEscape };
    Part part_ = Part::First;
    int x10Left_ = 0;
};

// Why the terminal display could not be set up.
enum class RefusalCause : std::uint8_t {
    None,
    NotATerminal, // standard input or output is not a terminal
    TerminalType, // TERM unset, unknown, or without cursor addressing or 8 colours
    TooSmall,     // fewer than 80 columns or 30 rows
};

// The line that follows the VGA message and says what to change, newline included; empty for
// RefusalCause::None. term is the TERM variable (nullptr when unset); width and height the
// measured size in characters.
std::string refusalHint(RefusalCause cause, const char* term, int width, int height);

} // namespace platform::host
