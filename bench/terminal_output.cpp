// What the terminal costs: the bytes sent to the terminal for a replay of 1,000 pointer moves
// and clicks over every field of the menu, against the cells that changed on the screen; and
// the processor time of the idle menu in tmux.
//
// The replay runs the whole program in a child process on a pseudo-terminal of 80x30, with
// the terminal devices watched: after each mouse report has been taken and acted on and the
// screen has been sent, the child reports how many cells of its screen changed; the parent
// counts the bytes that came out of the terminal meanwhile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/main_flow.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/host/terminal.h"
#include "platform/host/terminal_host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ReplayEvents = 1000;
constexpr int IdleSeconds = 10;

// ---- The generated tree -----------------------------------------------------------------

struct Tree {
    fs::path root;
    fs::path doomDirectory() const { return root / "c" / "DOOM"; }
};

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A DOOM directory with 60 WAD files (two pages of the list), drive C: mapped onto the tree.
Tree makeTree() {
    std::string pattern = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Tree tree{pattern};
    writeFile(tree.doomDirectory() / "KESTREL.CFG",
              "DOOMDIR C:\\DOOM\r\nDOOMVERSION 1.666\r\nWADDIR C:\\DOOM\\WADS\r\n");
    const std::string emptyWad("PWAD\0\0\0\0\x0c\0\0\0", 12);
    for (int i = 0; i < 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ADDON%02d.WAD", i);
        writeFile(tree.doomDirectory() / "WADS" / name, emptyWad);
    }
    writeFile(tree.root / "config" / "kestrel" / "drives",
              "C: " + (tree.root / "c").string() + "\n");
    return tree;
}

// ---- The child: the program with watched devices ------------------------------------------

struct Report {
    long events = 0;       // input events taken so far
    long changedCells = 0; // cells whose character or colour changed since the last report
};

int reportPipe = -1;

struct WatchedScreen {
    platform::host::ScreenCopy lastReported;

    long changedCells() {
        long changed = 0;
        const auto& now = platform::host::screenCopy.cells;
        for (int row = 0; row < platform::host::ScreenRows; ++row) {
            for (int column = 0; column < platform::host::ScreenColumns; ++column) {
                const auto& before = lastReported.cells[row][column];
                const auto& after = now[row][column];
                changed += (before.character != after.character || before.colour != after.colour);
            }
        }
        lastReported.cells = now;
        return changed;
    }
};

WatchedScreen watchedScreen;

// Reports each time the terminal devices go to sleep until input comes: by then the menu has
// acted on every event taken and the screen has been sent.
void reportAtIdle() {
    const Report report{platform::terminalInputEvents(), watchedScreen.changedCells()};
    if (write(reportPipe, &report, sizeof report) != sizeof report) {
        _exit(3);
    }
}

[[noreturn]] void runChild(const Tree& tree, int slave) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    setenv("TERM", "xterm-256color", 1);
    setenv("HOME", tree.root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tree.root / "config").c_str(), 1);
    fs::current_path(tree.doomDirectory());

    platform::resetDrives();
    platform::loadUserDriveTable();
    platform::setStartFromWorkingDirectory(fs::current_path());
    platform::installTerminalDevices();
    platform::setTerminalIdleHook(reportAtIdle);
    const char* const arguments[] = {"kestrel", nullptr};
    frame::kestrelMain(1, arguments);
    std::exit(0);
}

// ---- The parent: the replay ---------------------------------------------------------------

// A cell of every field and of the places between them (column, row from 0), and whether a
// click there is part of the replay (START DOOM would end it, the right button is never used).
struct Target {
    int column;
    int row;
    bool click;
};

constexpr Target Targets[] = {
    {5, 2, true},   {5, 3, true},   {5, 4, true},  {30, 2, true},  {30, 3, true},   {30, 4, true},
    {30, 5, true},  {30, 6, true},  {60, 2, true}, {60, 3, true},  {60, 4, true},   {60, 5, true},
    {5, 6, true},   {60, 7, true},  {60, 8, true}, {30, 8, true},  {30, 9, true},   {30, 10, true},
    {78, 10, true}, {69, 10, true}, {5, 8, false}, {5, 9, true},   {5, 10, true},   {2, 12, true},
    {30, 15, true}, {57, 20, true}, {2, 29, true}, {40, 1, false}, {40, 11, false}, {60, 0, false},
    {75, 5, false}, {52, 9, false},
};

std::string sgr(int button, int column, int row, char final) {
    char report[32];
    std::snprintf(report, sizeof report, "\033[<%d;%d;%d%c", button, column + 1, row + 1, final);
    return report;
}

// The replay: to a field, one or two further moves inside it, and on most fields a click.
std::vector<std::string> replayScript() {
    std::vector<std::string> events;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    while (events.size() < ReplayEvents) {
        const Target& target = Targets[next(sizeof Targets / sizeof Targets[0])];
        events.push_back(sgr(35, target.column, target.row, 'M'));
        for (unsigned step = next(3); step > 0; --step) {
            events.push_back(sgr(35, target.column + 1 + static_cast<int>(step), target.row, 'M'));
        }
        if (target.click && next(3) != 0) {
            events.push_back(sgr(0, target.column, target.row, 'M'));
            events.push_back(sgr(0, target.column, target.row, 'm'));
        }
    }
    events.resize(ReplayEvents);
    return events;
}

// What came out of the terminal: the display's bytes, and the bells that the file list rings
// on the standard output at its ends (not a change of the screen).
struct Output {
    long bytes = 0;
    long bells = 0;

    void take(const char* data, ssize_t length) {
        for (ssize_t i = 0; i < length; ++i) {
            ++(data[i] == '\a' ? bells : bytes);
        }
    }
};

void drain(int master, int quietMs, Output& output) {
    char buffer[8192];
    pollfd poller{master, POLLIN, 0};
    while (poll(&poller, 1, quietMs) > 0) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.take(buffer, got);
    }
}

// Waits for the child's next report while taking the terminal's output; false at the deadline.
bool awaitReport(int master, int reports, long minimumEvents, Report& report, Output& output) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    pollfd pollers[2] = {{master, POLLIN, 0}, {reports, POLLIN, 0}};
    char buffer[8192];
    while (Clock::now() < deadline) {
        if (poll(pollers, 2, 100) <= 0) {
            continue;
        }
        if ((pollers[0].revents & POLLIN) != 0) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            output.take(buffer, got);
        }
        if ((pollers[1].revents & POLLIN) != 0) {
            if (read(reports, &report, sizeof report) != sizeof report) {
                return false;
            }
            if (report.events >= minimumEvents) {
                // Output written before the report may still be on its way through the pty.
                drain(master, 2, output);
                return true;
            }
        }
        if ((pollers[0].revents & (POLLHUP | POLLERR)) != 0) {
            return false;
        }
    }
    return false;
}

struct ReplayResult {
    bool complete = false;
    long bytes = 0;
    long bells = 0;
    long changedCells = 0;
    int eventsWithChange = 0;
    int eventsWithoutChange = 0;
    int silentEventsThatSent = 0; // events without a changed cell that sent bytes
    double worstBytesPerCell = 0;
};

ReplayResult replay(const Tree& tree) {
    ReplayResult result;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("posix_openpt");
        return result;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return result;
    }
    // The parent holds the terminal open too, so that the master never sees it hang up while
    // the child starts or ends.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::perror("open pty");
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        close(pipeEnds[0]);
        reportPipe = pipeEnds[1];
        runChild(tree, slave);
    }
    close(pipeEnds[1]);
    const int reports = pipeEnds[0];

    Report report;
    Output firstScreen;
    // The first screen, drawn whole.
    if (!awaitReport(master, reports, 0, report, firstScreen)) {
        std::fprintf(stderr, "the menu did not start\n");
        close(slave);
        close(master);
        waitpid(child, nullptr, 0);
        return result;
    }
    const std::vector<std::string> script = replayScript();
    result.complete = true;
    for (const std::string& event : script) {
        const long eventsBefore = report.events;
        Output output;
        if (write(master, event.data(), event.size()) != static_cast<ssize_t>(event.size()) ||
            !awaitReport(master, reports, eventsBefore + 1, report, output)) {
            std::fprintf(stderr, "the menu stopped answering\n");
            result.complete = false;
            break;
        }
        result.bytes += output.bytes;
        result.bells += output.bells;
        result.changedCells += report.changedCells;
        if (report.changedCells == 0) {
            ++result.eventsWithoutChange;
            result.silentEventsThatSent += output.bytes > 0;
        } else {
            ++result.eventsWithChange;
            const double perCell = static_cast<double>(output.bytes) / report.changedCells;
            result.worstBytesPerCell = std::max(result.worstBytesPerCell, perCell);
        }
    }
    // Esc ends the menu; closing the terminal ends the child if it did not.
    if (write(master, "\033", 1) == 1) {
        Output rest;
        drain(master, 200, rest);
    }
    close(slave);
    close(master);
    close(reports);
    waitpid(child, nullptr, 0);
    return result;
}

// ---- The idle menu in tmux ----------------------------------------------------------------

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}

// utime + stime of a process, in clock ticks; -1 when it is gone.
long processTicks(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::stol(field);
        } else if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// The floor: a process that sleeps in poll until input comes, as the idle menu should.
[[noreturn]] void idleFloor() {
    pollfd poller{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        poll(&poller, 1, -1);
    }
}

// Percent of one core that a command in a tmux pane of 80x30 takes over IdleSeconds, once the
// pane shows readyText; a negative value when it could not be watched.
double idleProcessorPercent(const std::string& command, const std::string& readyText) {
    static int sessions = 0;
    const std::string socket =
        "kestrel-bench-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
    const std::string tmux = "tmux -L " + socket + " ";
    if (std::system((tmux + "-f /dev/null new-session -d -x 80 -y 30 '" + command + "'").c_str()) !=
        0) {
        return -1;
    }
    double percent = -1;
    long pid = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        pid = std::atol(commandOutput(tmux + "display-message -p '#{pane_pid}'").c_str());
        if (pid > 0 &&
            commandOutput(tmux + "capture-pane -p").find(readyText) != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const long before = pid > 0 ? processTicks(pid) : -1;
    if (before >= 0) {
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
        const long after = processTicks(pid);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (after >= 0) {
            percent = 100.0 * static_cast<double>(after - before) /
                      static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        }
    }
    const std::string socketPath = commandOutput(tmux + "display-message -p '#{socket_path}'");
    std::system((tmux + "kill-server 2>/dev/null").c_str());
    if (!socketPath.empty()) {
        std::error_code error;
        fs::remove(socketPath.substr(0, socketPath.find('\n')), error);
    }
    return percent;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--idle-floor") {
        std::printf("idle floor\n");
        std::fflush(stdout);
        idleFloor();
    }
    const Tree tree = makeTree();
    const ReplayResult result = replay(tree);
    int status = 0;
    if (result.complete && result.changedCells > 0) {
        std::printf("replay: %d moves and clicks over every field, %d of them changed the "
                    "screen, %ld cells changed, %ld bytes sent, %ld bells\n",
                    ReplayEvents, result.eventsWithChange, result.changedCells, result.bytes,
                    result.bells);
        std::printf("terminal bytes per changed cell: %.2f (goal about 2 or below)\n",
                    static_cast<double>(result.bytes) / static_cast<double>(result.changedCells));
        std::printf("events without a changed cell that sent bytes: %d of %d (goal 0)\n",
                    result.silentEventsThatSent, result.eventsWithoutChange);
        std::printf("worst single event, bytes per changed cell: %.2f (goal under 33: a change "
                    "of one cell carries a cursor move and its colours, no attribute reset)\n",
                    result.worstBytesPerCell);
    } else {
        std::printf("terminal bytes per changed cell: not measured (the replay failed)\n");
        status = 1;
    }
    const std::string root = tree.root.string();
    const double idle = idleProcessorPercent(
        "cd " + tree.doomDirectory().string() + " && exec env TERM=tmux-256color HOME=" + root +
            " XDG_CONFIG_HOME=" + root + "/config " + KESTREL_BINARY,
        "DOOM Kestrel");
    const double floor = idleProcessorPercent(
        "exec " + fs::canonical("/proc/self/exe").string() + " --idle-floor", "idle floor");
    if (idle >= 0 && floor >= 0) {
        std::printf("idle menu processor time in tmux: %.2f%% of one core over %d s (goal under "
                    "0.05%%)\n",
                    idle, IdleSeconds);
        std::printf("idle floor (a process that sleeps in poll until input comes): "
                    "%.2f%% of one core\n",
                    floor);
    } else {
        std::printf("idle menu processor time in tmux: not measured (tmux did not run the menu)\n");
        status = 1;
    }
    std::error_code error;
    fs::remove_all(tree.root, error);
    return status;
}
