// A tmux server of its own with one pane running a plain shell, for driving the built program
// in a real terminal: keys and raw bytes in, the screen (text and colours) out.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a program (searched on PATH) with its arguments and returns its exit code and standard
// output; standard error is dropped.
CommandResult runCommand(const std::vector<std::string>& arguments);

// Waits until the condition holds or the deadline passes; returns the last answer.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// The SGR foreground colour code (30-37, 90-97, or 38;5;N as N+1000) in force at the first
// occurrence of text in a line captured with escapes; -1 when the text is not there.
int foregroundAt(const std::string& capturedLine, const std::string& text);
// The SGR background colour code (40-47, 100-107, or 48;5;N as N+1000) in force at the first
// occurrence of text from row (1-based) on, in a whole screen captured with escapes: tmux
// gives a colour once, where it starts, not again on every line.
int backgroundAt(const std::string& capturedScreen, int row, const std::string& text);

class TmuxSession {
  public:
    // A detached session of the given size whose pane runs bash without start-up files and
    // without line editing, in directory, with the prompt "PROMPT> ".
    TmuxSession(int columns, int rows, const std::filesystem::path& directory);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }

    // Types text literally, then presses Enter.
    void typeLine(const std::string& text);
    // Presses keys by tmux name: "Enter", "Escape", "C-l", "s".
    void press(const std::string& keyName);
    // Sends raw bytes to the pane as if the terminal had sent them.
    void sendBytes(const std::string& bytes);
    void resize(int columns, int rows);
    // A tmux format expanded for the pane, e.g. "#{mouse_sgr_flag}".
    std::string paneFormat(const std::string& format);
    // The pane's terminal modes that a program may change: alternate screen, cursor, keypad and
    // every mouse tracking mode and encoding.
    std::string paneModes();
    // The pane's terminal device, where output can be written behind the program's back.
    std::filesystem::path paneTerminal();
    // Closes the terminal as a closed window does: the server goes, and with it the pane's
    // terminal, whatever still runs in it.
    void closeTerminal();

    // The visible pane, one line per row; with colours, as SGR escapes.
    std::string screen(bool withColours = false);
    // Line row (1-based) of the visible pane.
    std::string screenLine(int row, bool withColours = false);
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds deadline = std::chrono::seconds(10));

  private:
    CommandResult tmux(std::vector<std::string> arguments);
    std::string socket_;
    std::string socketPath_;
    bool started_ = false;
    bool closed_ = false;
};

// Mouse reports as a terminal sends them: SGR (mode 1006) and X10 (mode 1000). column and row
// count from 0; button 0 left, 2 right, 35 motion without a button.
std::string sgrReport(int button, int column, int row, bool release);
std::string x10Report(int button, int column, int row);

} // namespace e2e
