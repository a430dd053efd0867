// The tmux harness of the end-to-end tests.
#include "tmux_session.h"

#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

// Forks, sends the child's standard output into a pipe and collects it here until the pipe closes.
// The exit code stays -1 when the pipe or the fork fails or a signal ends the child, so a caller
// that tests for 0 or for non-zero sees those as failures.
CommandResult runCommand(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDERR_FILENO);
        dup2(null, STDIN_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and the flush of buffers that the fork copied from the
        // test process; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // The parent's copy of the write end must go before the loop, or read would never see the end
    // of the output.
    close(pipeEnds[1]);
    CommandResult result;
    char buffer[4096];
    ssize_t got = 0;
    // Reading comes before waiting: a child that writes more than the pipe holds would block, and
    // waitpid would never return.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // A failed fork leaves child at -1, which waitpid would take as "any child".
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            // One last look, since the condition may have come true between the check and the
            // clock reading.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

namespace {

// The SGR colour (foreground or background) in force at each plain character of a line
// captured with escapes: base 30 for the foreground (30-37, 90-97, 38;5;N as N+1000), 40 for
// the background (40-47, 100-107, 48;5;N as N+1000); the default is base + 9.
int colourAt(const std::string& line, const std::string& text, int base, int fromRow = 1) {
    // 38 and 39 for the foreground, 48 and 49 for the background: the extended colour and the
    // default.
    const int extended = base + 8;
    int colour = base + 9;
    std::string plain;
    std::vector<int> colours; // the colour of each plain character
    // Escapes are cut out, and plain and colours grow together byte by byte, so an offset found in
    // plain also indexes colours, even after multi-byte characters.
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
            const std::size_t end = line.find('m', i);
            if (end == std::string::npos) {
                break;
            }
            std::istringstream parameters(line.substr(i + 2, end - i - 2));
            std::vector<int> codes;
            for (std::string code; std::getline(parameters, code, ';');) {
                codes.push_back(code.empty() ? 0 : std::stoi(code));
            }
            for (std::size_t c = 0; c < codes.size(); ++c) {
                const int code = codes[c];
                // Both extended forms are consumed whichever base is asked for. Otherwise 48;5;31
                // would let its index 31 pass for a red foreground.
                if ((code == 38 || code == 48) && c + 2 < codes.size() && codes[c + 1] == 5) {
                    if (code == extended) {
                        colour = 1000 + codes[c + 2];
                    }
                    c += 2;
                } else if (code == 0 || code == base + 9) {
                    colour = base + 9;
                } else if ((code >= base && code <= base + 7) ||
                           (code >= base + 60 && code <= base + 67)) {
                    colour = code;
                }
            }
            i = end + 1;
            continue;
        }
        plain += line[i];
        colours.push_back(colour);
        ++i;
    }
    std::size_t rowStart = 0;
    // The scan above covered the rows before fromRow too, so a colour that began there still
    // counts. A capture with too few rows ends in -1.
    for (int row = 1; row < fromRow && rowStart != std::string::npos; ++row) {
        rowStart = plain.find('\n', rowStart);
        rowStart = rowStart == std::string::npos ? rowStart : rowStart + 1;
    }
    const std::size_t at = rowStart == std::string::npos ? rowStart : plain.find(text, rowStart);
    return at == std::string::npos ? -1 : colours[at];
}

} // namespace

int foregroundAt(const std::string& line, const std::string& text) {
    return colourAt(line, text, 30);
}

int backgroundAt(const std::string& capturedScreen, int row, const std::string& text) {
    return colourAt(capturedScreen, text, 40, row);
}

namespace {

std::string uniqueSocketName() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart, the counter the sessions within one.
    return "kestrel-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

} // namespace

TmuxSession::TmuxSession(int columns, int rows, const std::filesystem::path& directory)
    : socket_(uniqueSocketName()) {
    const CommandResult result =
        tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(columns), "-y",
              std::to_string(rows), "-c", directory.string(),
              "env 'PS1=PROMPT> ' LC_ALL=C.UTF-8 bash --norc --noprofile --noediting"});
    started_ = result.exitCode == 0;
    if (started_) {
        // The pane keeps the size asked for, whatever clients there are.
        tmux({"set-option", "-g", "window-size", "manual"});
        // Keys are typed only once the shell has shown its prompt.
        started_ = waitForText("PROMPT>");
        // Asked while the server lives, because the destructor needs the path after the server is
        // gone.
        socketPath_ = paneFormat("#{socket_path}");
    }
}

void TmuxSession::closeTerminal() {
    // The destructor calls this again after a test has closed the terminal itself.
    if (closed_) {
        return;
    }
    closed_ = true;
    tmux({"kill-server"});
    // list-sessions fails once no server answers on the socket.
    waitUntil([&] { return tmux({"list-sessions"}).exitCode != 0; }, std::chrono::seconds(5));
}

// The server goes, and its socket file with it (tmux leaves the file behind).
TmuxSession::~TmuxSession() {
    closeTerminal();
    if (!socketPath_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove(socketPath_, error);
    }
}

CommandResult TmuxSession::tmux(std::vector<std::string> arguments) {
    // The private socket name on each call keeps these commands away from any other tmux server of
    // the user.
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
    return runCommand(arguments);
}

void TmuxSession::typeLine(const std::string& text) {
    // With -l a text that happens to be a key name is typed as letters, so Enter needs a call of
    // its own.
    tmux({"send-keys", "-l", text});
    press("Enter");
}

void TmuxSession::press(const std::string& keyName) {
    tmux({"send-keys", keyName});
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::vector<std::string> arguments = {"send-keys", "-H"};
    char hex[4];
    for (const char byte : bytes) {
        // "\033[1~" goes out as 1b 5b 31 7e. Without the cast a byte such as 0x9b could be
        // sign-extended to ffffff9b and be cut short in the buffer.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
        arguments.emplace_back(hex);
    }
    tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::paneFormat(const std::string& format) {
    std::string value = tmux({"display-message", "-p", format}).output;
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

std::string TmuxSession::paneModes() {
    // The layout has to stay the same as that of ShellModes in terminal_run.h.
    return paneFormat("alternate #{alternate_on}, cursor #{cursor_flag}, keypad "
                      "#{keypad_cursor_flag}#{keypad_flag}, mouse #{mouse_any_flag}"
                      "#{mouse_standard_flag}#{mouse_button_flag}#{mouse_all_flag}, encoding "
                      "#{mouse_sgr_flag}#{mouse_utf8_flag}");
}

std::filesystem::path TmuxSession::paneTerminal() {
    return paneFormat("#{pane_tty}");
}

std::string TmuxSession::screen(bool withColours) {
    std::vector<std::string> arguments = {"capture-pane", "-p"};
    if (withColours) {
        arguments.emplace_back("-e");
    }
    return tmux(arguments).output;
}

// Takes a fresh capture each time; a row below 1 or past the end gives an empty string.
std::string TmuxSession::screenLine(int row, bool withColours) {
    std::istringstream lines(screen(withColours));
    std::string line;
    for (int r = 1; r <= row && std::getline(lines, line); ++r) {
        if (r == row) {
            return line;
        }
    }
    return {};
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds deadline) {
    // Rows are separated by newlines in the capture, so a text that wraps onto the next row is not
    // found.
    return waitUntil([&] { return screen().find(text) != std::string::npos; }, deadline);
}

std::string sgrReport(int button, int column, int row, bool release) {
    // The report counts from 1: button 35 at column 2, row 13 becomes "\033[<35;3;14M". A final m
    // instead of M marks a release.
    return "\033[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
           std::to_string(row + 1) + (release ? "m" : "M");
}

std::string x10Report(int button, int column, int row) {
    std::string report = "\033[M";
    // Each value is one byte offset by 32, and the positions also count from 1: button 0 at column
    // 5, row 5 gives the bytes 32, 38, 38. Columns and rows above 222 do not fit.
    report += static_cast<char>(32 + button);
    report += static_cast<char>(33 + column);
    report += static_cast<char>(33 + row);
    return report;
}

} // namespace e2e
