// Fuzz target: the reader of the WAD info file over a file made from the input, in a temporary
// directory mounted as C:, once building the catalogue (NOSEARCH) and once setting the texts of
// a searched catalogue. Every run must end in "No WAD files found!\n" or be accepted, and every
// entry must keep the sizes of its DOS fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_info_file.h"
#include "core/launch_settings.h"
#include "frame/program_state.h"
#include "fuzz_tree.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

void addSearchedEntry(std::uint8_t drive, const char* directory, const char* fileName) {
    auto entry = catalogue::newWadEntry();
    entry->drive = drive;
    entry->directory = directory;
    entry->fileName = fileName;
    entry->displayName = catalogue::displayNameOf(fileName);
    entry->infoText = std::string(16, ' ');
    catalogue::entries[static_cast<std::size_t>(catalogue::entryCount++)] = std::move(entry);
}

bool entriesKeepTheirSizes() {
    if (catalogue::entryCount < 1 || catalogue::entryCount > catalogue::MaxWadEntries) {
        return false;
    }
    for (int i = 0; i < catalogue::entryCount; ++i) {
        const catalogue::WadEntry& e = *catalogue::entries[static_cast<std::size_t>(i)];
        if (e.infoText.size() != 16 || e.displayName.size() < 8 || e.drive > 26 ||
            e.directory.size() > 129 || e.fileName.size() > 12 || e.fileName.size() < 5) {
            return false;
        }
    }
    return true;
}

void readOnce(const std::filesystem::path& root, const std::uint8_t* data, std::size_t size,
              std::uint8_t noSearch, std::string& error) {
    {
        std::ofstream out(root / "c" / "GAMES" / "WADS.DSC", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(root / "c" / "GAMES");
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    core::start.startDirectory = platform::currentDirectory();
    core::setup.wadInfoFileName = "WADS.DSC";
    core::setup.noSearch = noSearch != 0;
    if (noSearch == 0) {
        addSearchedEntry(0, ".", "A.WAD");
        addSearchedEntry(3, "\\WADS", "B.WAD");
        addSearchedEntry(0, "\\WADS", "B.WAD");
    }
    error.clear();
    try {
        catalogue::readWadInfoFile();
        if (!error.empty() || !entriesKeepTheirSizes()) {
            std::abort();
        }
    } catch (const platform::ProcessExit& exit) {
        if (exit.code != 1 || error != "No WAD files found!\n" || noSearch == 0) {
            std::abort();
        }
    }
    frame::resetProgramState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = fuzzsupport::makeFuzzTree({"c/GAMES"});
    static std::string output;
    static std::string error;
    platform::catchExits(true);
    platform::captureStandardStreams(&output, &error);
    readOnce(root, data, size, 1, error);
    readOnce(root, data, size, 0, error);
    output.clear();
    error.clear();
    return 0;
}
