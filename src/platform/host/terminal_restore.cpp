// Putting the terminal back on every way out: the saved terminal modes, the signals that end
// the program, and the emergency restore that runs inside a signal handler.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/terminal_host.h"

namespace platform::host {
namespace {

struct SavedModes {
    int descriptor = -1;
    bool saved = false;
    termios modes{};
};

// Standard input and output, saved separately in case they are different terminals.
SavedModes savedModes[2] = {{STDIN_FILENO}, {STDOUT_FILENO}};

// The bytes that undo the terminal mode, written by the emergency restore. Recorded while the
// terminal mode is entered, because a signal handler can neither allocate nor ask terminfo.
char emergencyBytes[512];
std::size_t emergencyLength = 0;

// Set while the terminal is in the program's mode: whoever clears it restores the terminal.
std::atomic<bool> restorePending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Signals whose default action ends the process, and the faults: the terminal is restored,
// then the signal is delivered again with the action it had before (the process's own, then
// the default), so the shell sees how the program ended. SIGXFSZ is ignored by the process.
constexpr int AsynchronousSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT,   SIGPIPE,
                                       SIGALRM, SIGUSR1,   SIGUSR2, SIGVTALRM, SIGPROF,
                                       SIGXCPU, SIGSTKFLT, SIGIO,   SIGPWR};
constexpr int FaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

struct InstalledHandler {
    bool installed = false;
    struct sigaction previous {};
};
// By signal number, the real-time signals included.
InstalledHandler handlers[NSIG];

// Every signal that the handler covers, in the order they are installed.
template <typename Action> void forEachEndingSignal(Action action) {
    for (const int signal : AsynchronousSignals) {
        action(signal);
    }
    for (const int signal : FaultSignals) {
        action(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        action(signal);
    }
}

// Signals that ncurses takes over for itself (stop and resize); they get back what they had
// once the terminal is restored, so no handler of a finished ncurses session stays behind.
constexpr int NcursesSignals[] = {SIGTSTP, SIGWINCH};
struct sigaction ncursesPrevious[2]{};
bool ncursesPreviousSaved[2] = {false, false};

// The program was stopped and has been continued: ncurses has sent its own (blank) screen on
// resuming, so the layer's cells must be sent again.
std::atomic<bool> continued{false};
struct sigaction continuePrevious {};
bool continueHandlerInstalled = false;

void onContinue(int) {
    continued.store(true);
}

int appendEmergencyByte(int byte) {
    if (emergencyLength < sizeof emergencyBytes) {
        emergencyBytes[emergencyLength++] = static_cast<char>(byte);
    }
    return byte;
}

void appendCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
        tputs(value, 1, appendEmergencyByte);
    }
}

void appendText(const char* text) {
    while (*text != '\0') {
        appendEmergencyByte(*text++);
    }
}

void writeAll(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Async-signal-safe: write() and tcsetattr() only.
void emergencyRestore() {
    if (!restorePending.exchange(false)) {
        return;
    }
    writeAll(emergencyBytes, emergencyLength);
    for (const SavedModes& saved : savedModes) {
        if (saved.saved) {
            tcsetattr(saved.descriptor, TCSANOW, &saved.modes);
        }
    }
}

void onEndingSignal(int signal) {
    const int savedErrno = errno;
    emergencyRestore();
    if (signal > 0 && signal < NSIG && handlers[signal].installed) {
        sigaction(signal, &handlers[signal].previous, nullptr);
        handlers[signal].installed = false;
    }
    // Delivered once this handler returns, with the action that was there before.
    raise(signal);
    errno = savedErrno;
}

} // namespace

void saveTerminalModes() {
    for (SavedModes& saved : savedModes) {
        saved.saved = tcgetattr(saved.descriptor, &saved.modes) == 0;
    }
}

void restoreTerminalModes() {
    for (const SavedModes& saved : savedModes) {
        if (saved.saved) {
            tcsetattr(saved.descriptor, TCSADRAIN, &saved.modes);
        }
    }
}

void recordEmergencyRestore() {
    // A signal handler never reads the bytes while they are being written.
    restorePending.store(false);
    emergencyLength = 0;
    // CAN ends an escape sequence that the program was interrupted in the middle of.
    appendEmergencyByte('\030');
    appendCapability("rmacs");
    appendCapability("sgr0");
    if (session.mouseEnabled) {
        appendText("\033[?1003l\033[?1006l\033[?1002l\033[?1000l");
    }
    appendCapability("rmkx");
    appendCapability("cnorm");
    appendCapability("rmcup");
    restorePending.store(true);
}

bool takeContinued() {
    return continued.exchange(false);
}

void installSignalHandlers() {
    for (std::size_t i = 0; i < 2; ++i) {
        ncursesPreviousSaved[i] = sigaction(NcursesSignals[i], nullptr, &ncursesPrevious[i]) == 0;
    }
    struct sigaction onContinueAction {};
    onContinueAction.sa_handler = onContinue;
    sigemptyset(&onContinueAction.sa_mask);
    continued.store(false);
    continueHandlerInstalled = sigaction(SIGCONT, &onContinueAction, &continuePrevious) == 0;
    sigset_t blockedMeanwhile;
    sigemptyset(&blockedMeanwhile);
    forEachEndingSignal([&](int signal) { sigaddset(&blockedMeanwhile, signal); });
    forEachEndingSignal([&](int signal) {
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        action.sa_mask = blockedMeanwhile;
        InstalledHandler& handler = handlers[signal];
        if (handler.installed || sigaction(signal, nullptr, &handler.previous) != 0 ||
            ((handler.previous.sa_flags & SA_SIGINFO) == 0 &&
             handler.previous.sa_handler == SIG_IGN)) {
            // A signal the program was started with ignored (nohup) stays ignored.
            return;
        }
        handler.installed = sigaction(signal, &action, nullptr) == 0;
    });
}

void holdEndingSignals(bool hold) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : AsynchronousSignals) {
        sigaddset(&held, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&held, signal);
    }
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &held, nullptr);
}

void removeSignalHandlers() {
    restorePending.store(false);
    if (continueHandlerInstalled) {
        sigaction(SIGCONT, &continuePrevious, nullptr);
        continueHandlerInstalled = false;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (ncursesPreviousSaved[i]) {
            sigaction(NcursesSignals[i], &ncursesPrevious[i], nullptr);
            ncursesPreviousSaved[i] = false;
        }
    }
    forEachEndingSignal([](int signal) {
        if (handlers[signal].installed) {
            sigaction(signal, &handlers[signal].previous, nullptr);
            handlers[signal].installed = false;
        }
    });
}

} // namespace platform::host
