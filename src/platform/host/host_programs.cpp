// Other programs: this executable's file, running a program, handing the process over.
#include "platform/host/host_programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so the child needs these two set back to default.
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::fflush(nullptr);
    std::vector<char*> argv = argumentVector(path, arguments);
    pid_t child = 0;
    int code = -1;
    if (posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ) == 0) {
        int status = 0;
        pid_t waited = 0;
        // A handled signal can interrupt the wait, which then starts again.
        do {
            waited = waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == child && WIFEXITED(status)) {
            code = WEXITSTATUS(status);
        } else if (waited == child && WIFSIGNALED(status)) {
            // SIGTERM, 15, gives 143.
            code = 128 + WTERMSIG(status);
        }
    }
    posix_spawnattr_destroy(&attributes);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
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
