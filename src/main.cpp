// The kestrel executable: the host's devices and drives, then the program.
#include <filesystem>
#include <new>
#include <system_error>

#include "core/fatal_error.h"
#include "core/messages.h"
#include "frame/main_flow.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "platform/host/terminal.h"

namespace {

void installHost() {
    platform::prepareHostProcess();
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    platform::setStartFromWorkingDirectory(std::filesystem::current_path(error));
    platform::installTerminalDevices();
}

} // namespace

int main(int argc, char** argv) {
    core::installOutOfMemoryHandler();
    try {
        installHost();
    } catch (const std::bad_alloc&) {
        core::fatalError(1, "%s", core::msg::OutOfMemory);
    }
    frame::kestrelMain(argc, argv);
}
