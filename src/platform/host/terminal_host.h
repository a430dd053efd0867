// Internals shared by the terminal devices: the layer's copy of the screen, the session with
// ncurses, and the input pump that feeds keys and mouse from one stream.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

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
    int wheel = 0;                 // wheel steps not read yet: negative up, positive down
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
    bool screenChanged = false; // cells drawn since the screen was last sent
    bool utf8 = true;           // the locale's character set is UTF-8: glyphs go as Unicode
    bool lost = false;          // the terminal is gone (end of file or an error on its input)
};

// Why the display mode could not be set, and the size measured when it was too small.
struct Refusal {
    RefusalCause cause = RefusalCause::None;
    int width = 0;  // columns
    int height = 0; // rows
};

// The strings that draw cells on the terminal in use, taken from its description when the
// session starts (tests make their own).
struct OutputStrings {
    bool utf8 = true;             // glyphs as UTF-8; otherwise the line-drawing set and ASCII
    bool colours = true;          // the terminal shows colours
    bool brightByBold = false;    // fewer than 16 colours: bright forms drawn bold
    bool lastCellScrolls = false; // automatic margins without the newline glitch
    std::string resetAttributes;  // sgr0
    std::string blackBackground;  // setab 0
    std::string bold;
    std::array<std::string, 16> foreground; // by palette index
    std::string lineDrawingOn;              // smacs
    std::string lineDrawingOff;             // rmacs
    // By ACS letter: the byte that the line-drawing set shows it with, and whether that byte is
    // sent inside the set (false: an ASCII stand-in, outside it).
    std::array<char, 128> lineDrawingBytes{};
    std::array<bool, 128> lineDrawingInSet{};
    std::function<std::string(int row, int column)> cursorAddress; // from 0
    std::function<std::string(int column)> columnAddress;          // empty when there is none
};

// What the terminal is known to be in after the output sent so far; -1 is unknown.
struct OutputState {
    int row = -1;
    int column = -1;
    int colour = -1;
    bool bold = false;
    bool backgroundSet = false;
    int lineDrawing = -1; // 0 off, 1 on
};

// The cells as the terminal shows them, and which of them are known.
struct SentCells {
    std::array<std::array<ScreenCell, ScreenColumns>, ScreenRows> cells{};
    std::array<std::array<bool, ScreenColumns>, ScreenRows> known{};
};

// Appends to out what brings the terminal from sent to wanted over the visible part (rows and
// columns from 0, up to 30x80), and records it in sent and state. Cells that did not change
// cost nothing; the colour is set only where it changes and never reset between cells; the
// cursor moves only over gaps.
void appendScreenChanges(const ScreenCopy& wanted, SentCells& sent, OutputState& state,
                         const OutputStrings& strings, int visibleRows, int visibleColumns,
                         std::string& out);

// Puts the attributes and the character set back to the terminal's normal ones.
void appendNormalAttributes(OutputState& state, const OutputStrings& strings, std::string& out);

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

// Marks a cell of the copy as drawn; the terminal gets it at the next sendScreen.
void drawCell(int row, int column);
// Sends the cells that changed since the screen was last sent.
void sendScreen();
// Clears the terminal's screen and sends every cell again.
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
// Whether the program has been continued after a stop since the last call.
bool takeContinued();
// After a stop: the terminal modes of the session again (mouse reports) and the whole screen.
void resumeScreen();
// Keeps the signals that end the program waiting while the terminal is being restored.
void holdEndingSignals(bool hold);
void saveTerminalModes();
void restoreTerminalModes();

} // namespace platform::host
