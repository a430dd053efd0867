// Fatal exit: display, message, start drive and directory, release, exit code.
#include "core/fatal_error.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <new>
#include <string>

#include "core/launch_settings.h"
#include "core/messages.h"
#include "core/text_format.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace core {
namespace {

// A fixed table: registering a hook never allocates, so it cannot fail for want of memory.
constexpr std::size_t MaxReleaseHooks = 8;
std::array<ReleaseHook, MaxReleaseHooks> releaseHooks{};
std::size_t releaseHookCount = 0;

// Memory held back for the way out of an allocation failure.
constexpr std::size_t ReserveBytes = 64 * 1024;
char* reserve = nullptr;

void restoreDisplay() {
    if (menuKept.videoModeSet) {
        platform::displayRestoreMode();
        menuKept.videoModeSet = false;
    }
}

// The way out of a failed allocation allocates nothing of its own: the message is a constant
// and the start directory is already held, so it works even where the reserve could not be had.
void outOfMemory() {
    std::set_new_handler(nullptr);
    delete[] reserve;
    reserve = nullptr;
    restoreDisplay();
    platform::writeStandardError(msg::OutOfMemory);
    platform::selectDrive(start.startDrive);
    platform::changeDirectory(start.startDirectory);
    releaseAll();
    platform::exitProcess(1);
}

} // namespace

void installOutOfMemoryHandler() {
    // The handler comes first: a reserve that cannot be had already ends the run through it.
    std::set_new_handler(outOfMemory);
    if (reserve == nullptr) {
        reserve = new char[ReserveBytes];
    }
}

void addReleaseHook(ReleaseHook hook) {
    const auto end = releaseHooks.begin() + static_cast<std::ptrdiff_t>(releaseHookCount);
    if (std::find(releaseHooks.begin(), end, hook) == end && releaseHookCount < MaxReleaseHooks) {
        releaseHooks[releaseHookCount++] = hook;
    }
}

void clearReleaseHooks() {
    releaseHooks.fill(nullptr);
    releaseHookCount = 0;
}

void fatalError(int exitCode, const char* format, ...) {
    // The display goes back first, so the message is seen on the restored screen.
    restoreDisplay();
    va_list arguments;
    va_start(arguments, format);
    platform::writeStandardError(formatTextV(format, arguments));
    va_end(arguments);
    // Failures of these two steps are of no interest: the run ends either way.
    platform::selectDrive(start.startDrive);
    platform::changeDirectory(start.startDirectory);
    releaseAll();
    platform::exitProcess(exitCode);
}

void releaseAll() {
    platform::closeAllFiles();
    for (std::size_t i = 0; i < releaseHookCount; ++i) {
        releaseHooks[i]();
    }
}

} // namespace core
