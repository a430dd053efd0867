// Fuzz target: the whole configuration reader over a file made from the input, in a temporary
// directory mounted as C: (and a second one as D:). Every run must end in one of the reader's
// messages or be accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/catalogue_records.h"
#include "config/config_reader.h"
#include "core/launch_settings.h"
#include "frame/program_state.h"
#include "fuzz_tree.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

void writeConfig(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = fuzzsupport::makeFuzzTree({"c/GAMES"});
    static std::string output;
    static std::string error;
    platform::catchExits(true);
    platform::captureStandardStreams(&output, &error);
    writeConfig(root / "c" / "GAMES" / "KESTREL.CFG", data, size);

    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(root / "c" / "GAMES");
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    core::start.startDirectory = platform::currentDirectory();
    core::start.configFileName = "KESTREL.CFG";
    core::start.configFromCommandLine = true;
    try {
        config::readConfiguration();
        if (!error.empty() || catalogue::wadDirectoryCount < 1 ||
            core::setup.wadInfoFileName.empty()) {
            std::abort();
        }
    } catch (const platform::ProcessExit& exit) {
        if (exit.code != 1 || error.find("ERROR - ") == std::string::npos) {
            std::abort();
        }
    }
    output.clear();
    error.clear();
    frame::resetProgramState();
    return 0;
}
