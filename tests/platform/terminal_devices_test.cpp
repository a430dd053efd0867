// The terminal devices on a pseudo-terminal of their own, driven byte by byte: what the keyboard
// gives once the terminal is gone, how escape sequences that ncurses does not know are taken,
// and the mouse that is there from its first report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/devices.h"
#include "platform/host/terminal.h"

namespace {

// Runs body in a child process whose standard input and output are an 80x30 pseudo-terminal
// (TERM=xterm-256color); script drives the terminal's other end once the child says it is
// ready. The child's answer is a line of text (its findings, empty when all is well).
struct PtyRun {
    std::string answer;
    bool finished = false;
};

// In the child: tells the parent that the display is up.
int readyPipe = -1;
void tellReady() {
    const char ready = 'R';
    if (write(readyPipe, &ready, 1) != 1) {
        _exit(90);
    }
}

// What the script may do to the terminal besides writing to it: hang it up, as a closed window
// does.
using HangUp = std::function<void()>;

PtyRun runOnPty(const std::function<std::string()>& body,
                const std::function<void(int master, const HangUp& hangUp)>& script) {
    PtyRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    const std::string slaveName = ptsname(master);
    int ready[2];
    int answer[2];
    if (pipe(ready) != 0 || pipe(answer) != 0) {
        ADD_FAILURE() << "no pipe";
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        close(ready[0]);
        close(answer[0]);
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 80;
        ioctl(slave, TIOCSWINSZ, &size);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        setenv("TERM", "xterm-256color", 1);
        // As under nohup: the closed terminal must not end the child by itself.
        std::signal(SIGHUP, SIG_IGN);
        // A child that hangs ends here.
        alarm(5);
        readyPipe = ready[1];
        platform::installTerminalDevices();
        const std::string found = body();
        platform::restoreTerminal();
        if (write(answer[1], found.data(), found.size()) < 0) {
            _exit(91);
        }
        _exit(0);
    }
    close(ready[1]);
    close(answer[1]);
    // The child's screen output is taken away as it comes, so that it never waits on a full
    // terminal.
    std::atomic<bool> masterOpen{true};
    std::thread drain([&] {
        char buffer[4096];
        pollfd poller{master, POLLIN, 0};
        while (masterOpen.load() && poll(&poller, 1, 20) >= 0) {
            if ((poller.revents & POLLIN) != 0 && read(master, buffer, sizeof buffer) <= 0) {
                break;
            }
        }
    });
    bool hungUp = false;
    const HangUp hangUp = [&] {
        masterOpen.store(false);
        drain.join();
        close(master);
        hungUp = true;
    };
    char byte = 0;
    if (read(ready[0], &byte, 1) == 1) {
        script(master, hangUp);
    }
    char buffer[512];
    for (ssize_t got = 0; (got = read(answer[0], buffer, sizeof buffer)) > 0;) {
        run.answer.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!hungUp) {
        hangUp();
    }
    close(ready[0]);
    close(answer[0]);
    return run;
}

void send(int master, const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string hex(std::uint16_t key) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", key);
    return text;
}

// Waits for the next key the way the menu does: keyReady until it says yes, then readKey.
std::uint16_t nextKey() {
    while (!platform::keyboardKeyReady()) {
    }
    return platform::keyboardReadKey();
}

// A closed terminal (its window gone while SIGHUP is ignored) gives Esc for every key asked
// for, at once: a dialog's wait gets its "no" and the menu after it its abort.
TEST(TerminalDevices, AClosedTerminalGivesEscForEveryKey) {
    const PtyRun run = runOnPty(
        [] {
            if (!platform::displaySetMode()) {
                return std::string("no display");
            }
            tellReady();
            std::string found;
            for (int i = 0; i < 3; ++i) {
                const std::uint16_t key = nextKey();
                if (key != 0x011B) {
                    found += "key " + hex(key) + " ";
                }
            }
            return found;
        },
        [](int, const HangUp& hangUp) { hangUp(); });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.answer, "");
}

// ESC with more bytes at once is a sequence ncurses does not know: read to its end and dropped,
// the key after it intact. ESC alone is the Esc key.
TEST(TerminalDevices, UnknownSequencesAreDroppedAndALoneEscIsEsc) {
    const PtyRun run = runOnPty(
        [] {
            if (!platform::displaySetMode()) {
                return std::string("no display");
            }
            tellReady();
            std::string found;
            for (const std::uint16_t expected : {0x2D78, 0x1265, 0x011B, 0x1071}) {
                const std::uint16_t key = nextKey();
                if (key != expected) {
                    found += "key " + hex(key) + " for " + hex(expected) + " ";
                }
            }
            return found;
        },
        [](int master, const HangUp&) {
            send(master, "\033[1~x");               // tmux's Home, then x
            send(master, "\033]11;rgb:0/0/0\007e"); // a colour answer, then e
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            send(master, "\033");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            send(master, "q");
        });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.answer, "");
}

// Reset answers "no mouse"; the first report turns mouseReportArrived on for good, and the
// report itself is there for the next reading.
TEST(TerminalDevices, TheMouseIsThereFromItsFirstReport) {
    const PtyRun run = runOnPty(
        [] {
            platform::setMouseFromFirstReport(true);
            std::string found;
            if (platform::mouseReset() != 0) {
                found += "reset says a mouse is there; ";
            }
            if (!platform::displaySetMode()) {
                return std::string("no display");
            }
            if (platform::mouseReportArrived()) {
                found += "a report before any came; ";
            }
            tellReady();
            while (!platform::mouseReportArrived()) {
                platform::keyboardKeyReady();
            }
            const platform::MouseReading reading = platform::mouseRead();
            if (reading.x != 8 * 10 || reading.y != 16 * 5 || reading.buttons != 0) {
                found += "reading " + std::to_string(reading.x) + "," + std::to_string(reading.y) +
                         " buttons " + std::to_string(reading.buttons) + "; ";
            }
            const std::uint16_t key = nextKey();
            if (key != 0x1071) {
                found += "key " + hex(key) + "; ";
            }
            if (!platform::mouseReportArrived()) {
                found += "the mouse went again; ";
            }
            return found;
        },
        [](int master, const HangUp&) {
            send(master, "\033[<35;11;6M"); // motion to column 10, row 5 (from 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            send(master, "q");
        });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.answer, "");
}

} // namespace
