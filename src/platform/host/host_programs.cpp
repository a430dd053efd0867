// Other programs: this executable's file, running a program, handing the process over.
#include "platform/host/host_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

// Starts other programs in two ways: runProgram spawns a child and waits for it, while
// replaceProcess execs over the current process. Both build their argv through argumentVector and
// flush stdio before the other program starts. The small queries beside them report failure in
// their return value. Nothing is stored here between calls, but runProgram changes the
// process-wide INT and QUIT actions while it waits.
extern char** environ;

namespace platform {
namespace {

// The pointers borrow the strings' own buffers, so first and rest must outlive the result
// unchanged; the null ends the list for exec.
std::vector<char*> argumentVector(const std::string& first, const std::vector<std::string>& rest) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(first.c_str()));
    for (const std::string& argument : rest) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// The signals that reach the running program when they reach this process: it ends by them
// with the terminal restored, and this process then ends with its code.
constexpr int PassedSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The program runProgram waits for; 0 when none.
volatile sig_atomic_t runningChild = 0;

void passToChild(int signal) {
    const int savedErrno = errno;
    if (runningChild > 0) {
        kill(static_cast<pid_t>(runningChild), signal);
    }
    errno = savedErrno;
}

} // namespace

std::filesystem::path ownExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : self;
}

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           access(path.c_str(), X_OK) == 0;
}

int processId() {
    return static_cast<int>(getpid());
}

bool processRunning(int id) {
    // Signal 0 only checks; EPERM means the process exists but belongs to someone else. Zero and
    // negative ids would address process groups.
    return id > 0 && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

int runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(path, arguments);
    std::fflush(nullptr);

    // Blocked until the child's id is known, so that none is lost or sent to no one.
    sigset_t passed;
    sigemptyset(&passed);
    for (const int signal : PassedSignals) {
        sigaddset(&passed, signal);
    }
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &passed, &previousMask);

    struct sigaction pass {};
    pass.sa_handler = passToChild;
    sigfillset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous[std::size(PassedSignals)]{};
    bool replaced[std::size(PassedSignals)]{};
    for (std::size_t i = 0; i < std::size(PassedSignals); ++i) {
        sigaction(PassedSignals[i], nullptr, &previous[i]);
        // A signal this process was started with ignored (nohup) stays so for both.
        const bool ignored =
            (previous[i].sa_flags & SA_SIGINFO) == 0 && previous[i].sa_handler == SIG_IGN;
        replaced[i] = !ignored && sigaction(PassedSignals[i], &pass, nullptr) == 0;
    }
    struct sigaction oldQuit {};
    sigaction(SIGQUIT, &ignore, &oldQuit);
    struct sigaction hupNow {};
    sigaction(SIGHUP, nullptr, &hupNow);
    // The signal the child gets when this process ends before it (even by KILL): HUP, which
    // ends kestrel with the terminal restored, unless HUP is ignored here.
    const int deathSignal =
        (hupNow.sa_flags & SA_SIGINFO) == 0 && hupNow.sa_handler == SIG_IGN ? SIGTERM : SIGHUP;
    const pid_t parent = getpid();

    // The child writes exec's error here; the pipe closes without a byte when exec succeeds.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        report[0] = report[1] = -1;
    }
    int code = -1;
    const pid_t child = report[0] >= 0 ? fork() : -1;
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, deathSignal);
        if (getppid() != parent) {
            raise(deathSignal);
            _exit(127);
        }
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (std::size_t i = 0; i < std::size(PassedSignals); ++i) {
            if (replaced[i]) {
                sigaction(PassedSignals[i], &standard, nullptr);
            }
        }
        sigaction(SIGQUIT, &standard, nullptr);
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        close(report[0]);
        execv(path.c_str(), argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    if (report[1] >= 0) {
        close(report[1]);
    }
    bool started = false;
    if (child > 0) {
        runningChild = child;
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        int error = 0;
        ssize_t got = 0;
        do {
            got = read(report[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        started = got == 0;
        // Waited for without reaping, so that its id stays its own while a signal may still
        // be passed to it; then reaped with the signals blocked.
        siginfo_t info{};
        int waited = 0;
        do {
            info = siginfo_t{};
            waited = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
        } while (waited < 0 && errno == EINTR);
        sigprocmask(SIG_BLOCK, &passed, nullptr);
        runningChild = 0;
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = waitpid(child, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        if (!started) {
            code = -1;
        } else if (reaped == child && WIFEXITED(status)) {
            code = WEXITSTATUS(status);
        } else if (reaped == child && WIFSIGNALED(status)) {
            code = 128 + WTERMSIG(status);
        }
    }
    if (report[0] >= 0) {
        close(report[0]);
    }
    for (std::size_t i = 0; i < std::size(PassedSignals); ++i) {
        if (replaced[i]) {
            sigaction(PassedSignals[i], &previous[i], nullptr);
        }
    }
    sigaction(SIGQUIT, &oldQuit, nullptr);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    return code;
}

void replaceProcess(const std::string& path, const std::string& name,
                    const std::vector<std::string>& arguments, const std::string& directory) {
    std::vector<char*> argv = argumentVector(name, arguments);
    std::fflush(nullptr);
    // A relative path is looked up from the new directory.
    if (directory.empty() || chdir(directory.c_str()) == 0) {
        execv(path.c_str(), argv.data());
    }
}

} // namespace platform
