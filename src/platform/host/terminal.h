// The terminal implementation of the display, the BIOS keyboard and the mouse driver, and the
// pure tables it is built on (CP437 glyphs, palette order, key words).
#pragma once

#include <cstdint>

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

} // namespace platform

namespace platform::host {

// The Unicode character that shows a CP437 byte (0x00 as a blank).
char32_t unicodeOfCp437(unsigned char cp437);

// The CP437 byte that shows a Unicode character, or -1 when CP437 has none.
int cp437OfUnicode(char32_t character);

// The terminal colour number (0-15, ANSI order: 1 red, 4 blue, 9-15 bright) of a VGA palette
// index (0-15, VGA order: 1 blue, 4 red).
int terminalColourOf(int paletteIndex);

// The BIOS key word of a character typed on a US keyboard: scan code in the high byte, the
// character in the low byte. Characters outside ASCII that CP437 shows come with scan code 0;
// any other character gives 0 (no key).
std::uint16_t biosKeyOfCharacter(char32_t character);

// The BIOS key word of an ncurses function key code (KEY_UP, KEY_F(1), ...), or 0 for a key
// that the BIOS keyboard does not have.
std::uint16_t biosKeyOfCursesKey(int cursesKey);

} // namespace platform::host
