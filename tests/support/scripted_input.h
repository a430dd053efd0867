// Scripted keyboard and mouse: one list of events, taken in order. A key event is ready for the
// keyboard when it is next; a mouse event becomes the pointer's reading when the mouse is read.
// A script that has run out ends the test with ScriptExhausted instead of hanging the loop.
// The mouse is one of three: none, a driver that its reset announces, or a terminal's mouse
// that the reset does not announce and that shows itself by its first report.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>

#include "platform/devices.h"

namespace testsupport {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("input script ran out") {}
};

namespace key {
constexpr std::uint16_t Enter = 0x1C0D, Esc = 0x011B, Space = 0x3920, Up = 0x4800, Down = 0x5000,
                        Left = 0x4B00, Right = 0x4D00, PgUp = 0x4900, PgDn = 0x5100,
                        Delete = 0x5300;
// A letter or digit key as a PC keyboard sends it (scan code and character).
std::uint16_t of(char character);
} // namespace key

enum class MouseKind : std::uint8_t {
    None,        // mouse events in the script are passed over
    Driver,      // the reset answers 0xFFFF
    FirstReport, // the reset answers 0; the first mouse event is the first report
};

class ScriptedInput final : public platform::Keyboard, public platform::Mouse {
  public:
    explicit ScriptedInput(bool mousePresent = false)
        : kind_(mousePresent ? MouseKind::Driver : MouseKind::None) {}
    explicit ScriptedInput(MouseKind kind) : kind_(kind) {}

    // Script building; cell coordinates from 0 (column 0-79, row 0-29).
    ScriptedInput& press(std::uint16_t keyWord);
    ScriptedInput& type(const char* letters);
    ScriptedInput& moveTo(int column, int row);   // buttons up
    ScriptedInput& leftDown(int column, int row); // left button held there
    ScriptedInput& click(int column, int row);    // move, press, release
    ScriptedInput& rightClick(int column, int row);
    ScriptedInput& mouseAt(int x, int y, int buttons); // raw pixel reading
    // Wheel steps with the pointer on the cell, buttons up: negative up, positive down. The
    // reading that takes them reports them once.
    ScriptedInput& wheel(int column, int row, int steps);

    bool keyReady() override;
    std::uint16_t readKey() override;

    std::uint16_t reset() override { return kind_ == MouseKind::Driver ? 0xFFFF : 0; }
    void show() override { ++shown_; }
    void hide() override { --shown_; }
    platform::MouseReading read() override;
    // A first-report mouse: a keyboard poll or wait that meets a mouse event before any report
    // arrived takes it as the terminal does (the pointer moves there, the report has arrived);
    // from then on mouse events wait for the mouse to be read, as with a driver.
    bool reportArrived() override { return reportArrived_; }

    // Show count minus hide count: 0 or more means the pointer is in its start state or shown.
    int pointerBalance() const { return shown_; }
    bool finished() const { return events_.empty(); }
    int mouseReads = 0;

  private:
    struct Event {
        bool isKey = false;
        std::uint16_t key = 0;
        platform::MouseReading mouse;
    };
    void idle();
    // Takes the mouse event at the front as the first report of a first-report mouse.
    void takeFirstReport();

    std::deque<Event> events_;
    platform::MouseReading current_;
    MouseKind kind_;
    bool reportArrived_ = false;
    int shown_ = 0;
    long idlePolls_ = 0;
};

} // namespace testsupport
