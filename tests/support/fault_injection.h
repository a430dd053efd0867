// Faults for whole-run tests: a file-size limit that makes writes fail as a full disk would,
// a snapshot of a directory's files, runs without root's privileges, and input that changes
// the disk while the menu runs.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"

namespace testsupport {

// While it lives, no file of this process can grow past the given size; SIGXFSZ is ignored, so
// the write that would pass the limit fails with an error instead of ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Every entry of a directory, hidden ones included, with the bytes of each file ("<dir>" for a
// directory): two snapshots are equal only when nothing was added, removed or changed.
using DirectorySnapshot = std::map<std::string, std::string>;
DirectorySnapshot snapshotOf(const std::filesystem::path& directory);

// The names of a snapshot, as one line for readable failures.
std::string namesOf(const DirectorySnapshot& snapshot);

// Whether this process can run code as an unprivileged user: true when it is not root, or when
// a forked child of root can drop to uid and gid 65534. Root passes every permission check, so
// tests of unreadable and read-only directories need such a user.
bool canRunUnprivileged();

// In a forked child (the caller's death test): drops root's privileges, or does nothing when
// the process is not root. False when they cannot be dropped.
bool dropPrivileges();

// Keyboard and mouse of a ScriptedInput, with actions run just before given keys are handed
// to the program: the disk can change while the menu is on the screen.
class HookedInput final : public platform::Keyboard, public platform::Mouse {
  public:
    explicit HookedInput(ScriptedInput& script) : script_(script) {}

    // Runs action right before the keyNumber-th key (from 1) is read.
    HookedInput& beforeKey(int keyNumber, std::function<void()> action);

    bool keyReady() override { return script_.keyReady(); }
    std::uint16_t readKey() override;
    std::uint16_t reset() override { return script_.reset(); }
    void show() override { script_.show(); }
    void hide() override { script_.hide(); }
    platform::MouseReading read() override { return script_.read(); }

  private:
    ScriptedInput& script_;
    int keysRead_ = 0;
    std::map<int, std::function<void()>> actions_;
};

// runProgram with the hooked input installed as keyboard and mouse.
RunResult runProgramWith(const std::vector<std::string>& arguments, MemoryDisplay& display,
                         HookedInput& input);

} // namespace testsupport
