// Internals shared by the terminal devices: the layer's copy of the screen, the session with
// ncurses, and the input pump that feeds keys and mouse from one stream.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/host/terminal.h"

namespace platform::host {

constexpr int ScreenRows = 30;
constexpr int ScreenColumns = 80;

struct ScreenCell {
    unsigned char character = ' ';
    std::uint8_t colour = 0;
};

// The 80x30 cells as the program wrote them: what a resize or Ctrl+L draws again.
struct ScreenCopy {
    std::array<std::array<ScreenCell, ScreenColumns>, ScreenRows> cells{};
    int row = 1;    // text position, 1-30
    int column = 1; // 1-80
    std::uint8_t colour = 7;
};

// The mouse as the driver reports it, plus the memory of a button change not yet read.
struct PointerState {
    int column = 0;                // cell from 0, 0-79
    int row = 0;                   // 0-29
    int buttonBits = 0;            // bit 0 left, bit 1 right, bit 2 middle
    bool changeUnread = false;     // a button went down or up since the last reading
    int pollsWithChangeUnread = 0; // keyboard polls that found the change still unread
    int releaseAfterClick = 0;     // buttons of a click event, released at the next pump
    int showLevel = -1;            // the driver's pointer counter: shown at 0, hidden below
    bool reportArrived = false;    // a mouse report has come from the terminal in this run
    // The last reading told the program something new (the pointer moved, a button changed, or
    // it is the first reading since the reset): the next keyboard poll answers at once, so the
    // program acts on it before the layer waits for input again.
    bool readingNew = false;
    bool nextReadingNew = true; // set by a reset
    int readColumn = -1;        // the cell and buttons of the last reading
    int readRow = -1;
    int readButtons = 0;
};

struct TerminalSession {
    bool active = false;        // the display mode is set
    bool mouseEnabled = false;  // the terminal reports mouse events
    bool pairsReady = false;    // colours can be shown
    bool brightByBold = false;  // fewer than 16 colours: bright forms drawn bold
    bool screenChanged = false; // cells drawn since the screen was last sent
    bool utf8 = true;           // the locale's character set is UTF-8: glyphs go as Unicode
    bool lost = false;          // the terminal is gone (end of file or an error on its input)
};

// Why the display mode could not be set, and the size measured when it was too small.
struct Refusal {
    RefusalCause cause = RefusalCause::None;
    int width = 0; // columns
    int height = 0; // rows
};

extern ScreenCopy screenCopy;
extern PointerState pointer;
extern TerminalSession session;
extern std::deque<std::uint16_t> pendingKeys;
extern long inputEventsTaken;
extern Refusal refusal;
// Called each time the input pump is about to sleep until input or a signal comes.
extern void (*idleHook)();

// Enters the terminal mode (alternate screen, raw, no echo, no cursor, mouse reports); false,
// with the cause in refusal, when the standard streams are not a terminal, its type cannot
// address the cursor or show 8 colours, or it is smaller than 80x30.
bool enterTerminal();
// Leaves it again; nothing when it is not entered.
void leaveTerminal();

// Draws one cell of the copy on the terminal's screen (sent at the next refresh).
void drawCell(int row, int column);
// Draws every cell again and has the terminal's screen repainted whole.
void redrawScreen();

// Whether the terminal description names a mouse and both standard streams are terminals;
// looked up without entering the terminal mode.
bool terminalHasMouse();

// Waiting times of the input pump.
constexpr int NoWait = 0;
constexpr int WaitForInput = -1; // until input or a signal comes: no system call meanwhile

// Takes input from the terminal, waiting up to waitMs (or WaitForInput) for the first event:
// mouse events update the pointer, resizes and Ctrl+L redraw, a key is queued and ends the
// pump. A button change ends it too, so that every press and release is seen by one reading.
// An escape sequence that ncurses does not decode is read to its end and dropped. End of file
// or an error on the input marks the session lost. Sends the screen's changes first.
void pumpInput(int waitMs);

// The pieces that the emergency restore writes, recorded while the terminal mode is entered.
void recordEmergencyRestore();
void installSignalHandlers();
void removeSignalHandlers();
// Keeps the signals that end the program waiting while the terminal is being restored.
void holdEndingSignals(bool hold);
void saveTerminalModes();
void restoreTerminalModes();

} // namespace platform::host
