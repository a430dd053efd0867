// Scripted keyboard and mouse of the tests.
#include "support/scripted_input.h"

#include <cctype>
#include <cstring>

namespace testsupport {

namespace key {

// Scan codes of the US layout for letters and digits.
std::uint16_t of(char character) {
    // A key's place in its row is added to the scan code of the row's first key. For 'd', D is at
    // index 2 of Row3, so the scan code is 0x1E + 2 = 0x20 and the key word is 0x2064; the low
    // byte keeps the case that was given.
    static constexpr const char* Row1 = "1234567890";
    static constexpr const char* Row2 = "QWERTYUIOP";
    static constexpr const char* Row3 = "ASDFGHJKL";
    static constexpr const char* Row4 = "ZXCVBNM";
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    int scan = 0;
    // strchr also finds the terminating zero, so '\0' is ruled out by hand. A character in none of
    // the rows keeps scan code 0.
    if (const char* p = std::strchr(Row1, upper); p != nullptr && upper != '\0') {
        scan = 0x02 + static_cast<int>(p - Row1);
    } else if (const char* q = std::strchr(Row2, upper); q != nullptr && upper != '\0') {
        scan = 0x10 + static_cast<int>(q - Row2);
    } else if (const char* r = std::strchr(Row3, upper); r != nullptr && upper != '\0') {
        scan = 0x1E + static_cast<int>(r - Row3);
    } else if (const char* s = std::strchr(Row4, upper); s != nullptr && upper != '\0') {
        scan = 0x2C + static_cast<int>(s - Row4);
    }
    return static_cast<std::uint16_t>((scan << 8) | static_cast<unsigned char>(character));
}

} // namespace key

ScriptedInput& ScriptedInput::press(std::uint16_t keyWord) {
    Event event;
    event.isKey = true;
    event.key = keyWord;
    events_.push_back(event);
    // A script that is extended after running dry gets its full allowance of idle polls again.
    idlePolls_ = 0;
    return *this;
}

ScriptedInput& ScriptedInput::type(const char* letters) {
    for (const char* p = letters; *p != '\0'; ++p) {
        press(key::of(*p));
    }
    return *this;
}

ScriptedInput& ScriptedInput::mouseAt(int x, int y, int buttons) {
    Event event;
    event.mouse = platform::MouseReading{x, y, buttons};
    events_.push_back(event);
    idlePolls_ = 0;
    return *this;
}

ScriptedInput& ScriptedInput::wheel(int column, int row, int steps) {
    mouseAt(column * 8, row * 16, 0);
    // mouseAt has just appended the event, so back() is the one to give the steps to. A cell is 8
    // by 16 pixels: column 10, row 5 becomes x 80, y 80.
    events_.back().mouse.wheel = steps;
    return *this;
}

ScriptedInput& ScriptedInput::moveTo(int column, int row) {
    return mouseAt(column * 8, row * 16, 0);
}

ScriptedInput& ScriptedInput::leftDown(int column, int row) {
    return mouseAt(column * 8, row * 16, 1);
}

ScriptedInput& ScriptedInput::click(int column, int row) {
    // Three separate events, so the program gets a reading with the button up both before and
    // after the press.
    moveTo(column, row);
    leftDown(column, row);
    return moveTo(column, row);
}

ScriptedInput& ScriptedInput::rightClick(int column, int row) {
    moveTo(column, row);
    return mouseAt(column * 8, row * 16, 2);
}

void ScriptedInput::idle() {
    // Polls count only once the script is empty, and keyboard and mouse polls share the count. The
    // allowance lets the program go on polling for a while after the last event; the poll after
    // 100000 idle ones throws.
    if (events_.empty() && ++idlePolls_ > 100000) {
        throw ScriptExhausted();
    }
}

void ScriptedInput::takeFirstReport() {
    // Happens at most once per script, and only when a mouse event is next; a key in front of it
    // must be taken first.
    if (kind_ == MouseKind::FirstReport && !reportArrived_ && !events_.empty() &&
        !events_.front().isKey) {
        current_ = events_.front().mouse;
        events_.pop_front();
        reportArrived_ = true;
    }
}

bool ScriptedInput::keyReady() {
    takeFirstReport();
    // Checked after the first report may have been taken, so a key right behind that report is
    // ready in this same poll.
    if (!events_.empty() && events_.front().isKey) {
        return true;
    }
    // Without a mouse nothing else takes events off the script: a mouse event in a keyboard
    // script is passed over.
    if (kind_ == MouseKind::None) {
        while (!events_.empty() && !events_.front().isKey) {
            events_.pop_front();
        }
        if (!events_.empty()) {
            return true;
        }
    }
    // With a mouse, an event of it may still be at the front here. It stays there, and keys behind
    // it are not ready until read takes it.
    idle();
    return false;
}

std::uint16_t ScriptedInput::readKey() {
    // A blocking read passes over mouse events, as a real keyboard wait would.
    takeFirstReport();
    // The mouse events dropped here never reach current_, so the pointer stays at its last
    // reading.
    while (!events_.empty() && !events_.front().isKey) {
        events_.pop_front();
    }
    if (events_.empty()) {
        throw ScriptExhausted();
    }
    const std::uint16_t keyWord = events_.front().key;
    events_.pop_front();
    return keyWord;
}

platform::MouseReading ScriptedInput::read() {
    ++mouseReads;
    if (!events_.empty() && !events_.front().isKey) {
        // Wheel steps of a first report that a keyboard poll took are read with this reading.
        const int pendingWheel = current_.wheel;
        current_ = events_.front().mouse;
        // Added rather than replaced: 1 pending step and an event of -3 are read as -2.
        current_.wheel += pendingWheel;
        events_.pop_front();
    } else {
        // With a key next or the script empty, the last position and buttons are reported again;
        // only the empty script counts as idle.
        idle();
    }
    const platform::MouseReading reading = current_;
    // Cleared after the copy, so the steps are reported once while position and buttons persist.
    current_.wheel = 0;
    return reading;
}

} // namespace testsupport
