// Process set-up on the host: the file-size signal, the removal of the temporary files of
// unfinished writes on every way out, signals included, and the environment.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/process.h"

namespace platform {
namespace {

// The actions that the signals had before the program's own, by signal number.
struct sigaction previousActions[NSIG] {};
bool installed[NSIG]{};

// Signals whose default action ends the process (the real-time ones are added at run time).
constexpr int EndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// Async-signal-safe: the temporary files go, then the signal is delivered again with the
// action it had before, so the process ends as the signal says and the shell sees how. Another
// handler installed over this one (the terminal's) restores this one and raises the signal
// again, so both run.
void onEndingSignal(int signal) {
    const int savedErrno = errno;
    removeTemporaryFiles();
    if (signal > 0 && signal < NSIG && installed[signal]) {
        sigaction(signal, &previousActions[signal], nullptr);
        installed[signal] = false;
    }
    raise(signal);
    errno = savedErrno;
}

// Installs the handler, taking the action the signal had in the same call. A signal the program
// was started with ignored (nohup) stays ignored: its old action is put back at once. The caller
// holds the signals meanwhile, so none is handled while it was meant to be ignored (a pending
// one is discarded when its ignoring is put back).
void installEndingHandler(int signal, const struct sigaction& action) {
    if (signal <= 0 || signal >= NSIG || installed[signal]) {
        return;
    }
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) != 0) {
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) {
        sigaction(signal, &previous, nullptr);
        return;
    }
    previousActions[signal] = previous;
    installed[signal] = true;
}

void removeTemporaryFilesAtExit() {
    removeTemporaryFiles();
}

bool prepared = false;

} // namespace

void prepareHostProcess() {
    // Past a file-size limit a write must fail with an error the program reports (the disk-full
    // and info-file messages), not end the process half-way with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (prepared) {
        return;
    }
    prepared = true;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : EndingSignals) {
        sigaddset(&action.sa_mask, other);
    }
    action.sa_flags = SA_RESTART;
    sigset_t every;
    sigset_t before;
    sigfillset(&every);
    const bool held = sigprocmask(SIG_BLOCK, &every, &before) == 0;
    for (const int signal : EndingSignals) {
        installEndingHandler(signal, action);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        installEndingHandler(signal, action);
    }
    if (held) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    // An exit that no code of the program saw coming (std::exit from a library) still removes
    // them; the program's own exits abandon their files before.
    std::atexit(removeTemporaryFilesAtExit);
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

void setEnvironmentValue(const char* name, const char* value) {
    setenv(name, value, 1);
}

} // namespace platform
