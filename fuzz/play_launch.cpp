// Fuzz target: kestrel-play's reading of START.BAT and START.OPT as DOS and DOOM read them.
//
// Input: the bytes of START.BAT, a NUL, and the bytes of START.OPT, written to a temporary
// directory mounted as C:, the start directory. A launch that cannot be read ends the run with
// its message (an exit, caught here); anything else that goes wrong is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/program_state.h"
#include "fuzz_tree.h"
#include "launch/launch_as_run.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

std::filesystem::path startFolder;
std::string capturedOutput;
std::string capturedError;

void setUpOnce() {
    startFolder = fuzzsupport::makeFuzzTree({"c/TOOLS", "c/DOOM", "d/DOOM"}) / "c" / "TOOLS";
    platform::installDevices(nullptr, nullptr, nullptr);
    platform::catchExits(true);
    platform::captureStandardStreams(&capturedOutput, &capturedError);
}

void writeHostFile(const char* name, std::string_view bytes) {
    std::ofstream out(startFolder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    writeHostFile("START.BAT", input.substr(0, split));
    writeHostFile("START.OPT", split == std::string_view::npos ? "" : input.substr(split + 1));

    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(startFolder);
    try {
        const launch::LaunchAsRun launch = launch::readLaunchAsRun();
        // The file list is a part of DOOM's arguments, and the program line one of the lines.
        if (launch.files.size() > launch.arguments.size() ||
            (!launch.batchLines.empty() && launch.programLine >= launch.batchLines.size())) {
            std::abort();
        }
    } catch (const platform::ProcessExit& exit) {
        if (exit.code != 1 || capturedError.empty()) {
            std::abort();
        }
    }
    capturedOutput.clear();
    capturedError.clear();
    frame::resetProgramState();
    return 0;
}
