// The kestrel executable: the host's devices and drives, then the program.
#include <filesystem>
#include <new>
#include <system_error>

#include "core/fatal_error.h"
#include "core/messages.h"
#include "frame/main_flow.h"
#include "platform/dos.h"
#include "platform/host/terminal.h"
#include "platform/process.h"

namespace {

// False when the working directory lies on no drive of the drive table.
bool installHost() {
    platform::prepareHostProcess();
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    const bool onDrive =
        platform::setStartFromWorkingDirectory(std::filesystem::current_path(error));
    platform::installTerminalDevices();
    return onDrive;
}

} // namespace

int main(int argc, char** argv) {
    core::installOutOfMemoryHandler();
    bool onDrive = false;
    try {
        onDrive = installHost();
    } catch (const std::bad_alloc&) {
        core::fatalError(1, "%s", core::msg::OutOfMemory);
    }
    // Reading KESTREL.CFG or writing anything in some other directory would act on files the
    // player never pointed at.
    if (!onDrive) {
        core::fatalError(1, "%s", core::msg::StartOnNoDrive);
    }
    frame::kestrelMain(argc, argv);
}
