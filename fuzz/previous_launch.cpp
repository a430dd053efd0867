// Fuzz target: READ PREVIOUS over START.BAT and START.OPT made from the input.
//
// Input: one byte that picks the DOOM version and the DOOM directory, then the bytes of
// START.BAT, a NUL, and the bytes of START.OPT. The files lie in a temporary directory mounted
// as C:, which is also the start directory, beside a small catalogue. No display, keyboard or
// mouse is installed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "frame/program_state.h"
#include "fuzz_tree.h"
#include "launch/previous_launch_reader.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

std::filesystem::path startFolder;
std::string capturedOutput;
std::string capturedError;

void setUpOnce() {
    startFolder = fuzzsupport::makeFuzzTree({"c/TOOLS"}) / "c" / "TOOLS";
    platform::installDevices(nullptr, nullptr, nullptr);
    platform::catchExits(true);
    platform::captureStandardStreams(&capturedOutput, &capturedError);
}

void writeHostFile(const char* name, std::string_view bytes) {
    std::ofstream out(startFolder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void addEntry(int drive, const char* directory, const char* fileName) {
    auto entry = catalogue::newWadEntry();
    entry->drive = static_cast<std::uint8_t>(drive);
    entry->directory = directory;
    entry->fileName = fileName;
    entry->displayName = catalogue::displayNameOf(fileName);
    entry->infoText = std::string(16, ' ');
    catalogue::entries[catalogue::entryCount++] = std::move(entry);
}

constexpr std::int16_t Versions[] = {0, 1, 2, 4, 5, 6, 666};
struct DoomPlace {
    int drive;
    const char* directory;
};
constexpr DoomPlace DoomPlaces[] = {{0, "."}, {0, "\\DOOM"}, {4, "\\DOOM"}, {4, "\\"}};

void setUpRun(std::uint8_t choice) {
    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(startFolder);
    core::start.startDirectory = platform::currentDirectory();
    core::start.startDrive = 3;
    core::settings.doomVersion = Versions[choice % 7];
    const DoomPlace& doom = DoomPlaces[(choice / 7) % 4];
    core::setup.doomDrive = static_cast<std::uint16_t>(doom.drive);
    core::setup.doomDirectory = doom.directory;
    addEntry(0, "\\WADS", "A.WAD");
    addEntry(4, "\\DOOM\\WADS", "B.WAD");
    addEntry(5, ".", "C.WAD");
    addEntry(0, "\\100%", "D.WAD");
    addEntry(4, "\\DOOM", "E.WAD");
    addEntry(0, "\\", "F.WAD");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUpOnce(), true);
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = input.find('\0');
    writeHostFile("START.BAT", input.substr(0, split));
    writeHostFile("START.OPT", split == std::string_view::npos ? "" : input.substr(split + 1));

    setUpRun(data[0]);
    try {
        launch::readPreviousLaunch();
    } catch (const platform::ProcessExit&) {
        // The reader never ends the run; an exit here is a fault.
        std::abort();
    }
    const core::LaunchSettings& s = core::settings;
    // The reading leaves only settings that the version offers, with the switch invariants.
    if (s.episode < 1 || s.episode > 3 || s.level < 1 || s.level > 9 || s.skill < 1 ||
        s.skill > 5 || core::itemOf(s.playType) < 1 || core::itemOf(s.playType) > 3 ||
        s.nodes < 2 || s.nodes > 4 || s.comPort < 1 || s.comPort > 4 ||
        (s.deathmatch && s.altDeath) || (s.noMonsters && (s.respawn || s.fastMonsters)) ||
        (s.doomVersion < 2 && (s.skill == 5 || s.playType == core::PlayType::NullModem)) ||
        (s.doomVersion < 1 && s.playType == core::PlayType::Ipx) ||
        (s.doomVersion < 5 && (s.altDeath || s.fastMonsters))) {
        std::abort();
    }
    frame::resetProgramState();
    return 0;
}
