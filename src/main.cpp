// The kestrel executable: the host's devices and drives, then the program.
#include <filesystem>
#include <system_error>

#include "frame/main_flow.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "platform/host/terminal.h"

int main(int argc, char** argv) {
    platform::prepareHostProcess();
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    platform::setStartFromWorkingDirectory(std::filesystem::current_path(error));
    platform::installTerminalDevices();
    frame::kestrelMain(argc, argv);
}
