// File-size limits, directory snapshots, unprivileged children and hooked input for the fault
// tests.
#include "support/fault_injection.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "frame/main_flow.h"

namespace testsupport {

// Puts a test under conditions an ordinary run doesn't meet: capped file sizes, no root
// privileges, and input that acts before a chosen key. The size cap lasts as long as its object
// and lowers only the soft limit, so the saved values can be put back. A run with hooked input
// borrows the in-process setup, then replaces the keyboard and mouse.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes back before the handler; in the other order a write past the limit could meet
    // the default SIGXFSZ action, which ends the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

DirectorySnapshot snapshotOf(const std::filesystem::path& directory) {
    DirectorySnapshot snapshot;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error)) {
            snapshot[name] = "<dir>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        snapshot[name] = bytes.str();
    }
    return snapshot;
}

std::string namesOf(const DirectorySnapshot& snapshot) {
    std::string names;
    for (const auto& [name, bytes] : snapshot) {
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

bool dropPrivileges() {
    if (geteuid() != 0) {
        return true;
    }
    // The user id goes last, because setgroups and setgid need the privileges that setuid gives up
    // for good.
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 &&
           geteuid() == 65534;
}

bool canRunUnprivileged() {
    if (geteuid() != 0) {
        return true;
    }
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // _exit skips exit handlers and stdio flushing, so the child doesn't write out buffers
        // copied from its parent.
        _exit(dropPrivileges() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HookedInput& HookedInput::beforeKey(int keyNumber, std::function<void()> action) {
    actions_[keyNumber] = std::move(action);
    return *this;
}

std::uint16_t HookedInput::readKey() {
    // Counting comes first, so the first key is number 1 and each action runs at most once.
    ++keysRead_;
    if (const auto action = actions_.find(keysRead_); action != actions_.end()) {
        action->second();
    }
    return script_.readKey();
}

RunResult runProgramWith(const std::vector<std::string>& arguments, MemoryDisplay& display,
                         HookedInput& input) {
    RunResult result;
    InProcess run(&display, nullptr);
    // InProcess takes only a ScriptedInput, so the hooked input is installed over the null one;
    // run's destructor removes both devices.
    platform::installDevices(&display, &input, &input);
    std::vector<const char*> argv{"KESTREL"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    result.exitCode =
        exitCodeOf([&] { frame::kestrelMain(static_cast<int>(argv.size()), argv.data()); });
    result.output = run.output;
    result.error = run.error;
    return result;
}

} // namespace testsupport
