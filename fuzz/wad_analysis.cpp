// Fuzz target: the analysis of one WAD file made from the input, in a temporary directory
// mounted as C:. An input that begins with "mkwad:" is an mkwad description of the file (so the
// seed corpus holds no binary WAD); any other input is the file's bytes. Every run must end in
// one of the analysis's three messages or be accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_analysis.h"
#include "core/launch_settings.h"
#include "frame/program_state.h"
#include "fuzz_tree.h"
#include "mkwad/wad_layout.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

constexpr std::string_view DescriptionPrefix = "mkwad:";
constexpr std::int64_t MaxDescribedBytes = 4 << 20;

// The file's bytes: the input itself, or the WAD that its description gives. A description
// that cannot be read, or that would make a huge file, gives its own text as the bytes.
std::string fileBytes(std::string_view input) {
    if (!input.starts_with(DescriptionPrefix)) {
        return std::string(input);
    }
    mkwad::WadLayout layout;
    std::string error;
    if (!mkwad::parseWadArguments(mkwad::splitWords(input.substr(DescriptionPrefix.size())), layout,
                                  error)) {
        return std::string(input);
    }
    std::int64_t total = 16 * static_cast<std::int64_t>(layout.lumps.size());
    for (const mkwad::LumpLayout& lump : layout.lumps) {
        total += lump.size;
    }
    return total > MaxDescribedBytes ? std::string(input) : mkwad::wadBytes(layout);
}

bool isAnalysisMessage(const std::string& error) {
    for (const char* message :
         {"ERROR - Error opening file FUZZ.WAD\n", "ERROR - Error reading file FUZZ.WAD\n",
          "ERROR - File FUZZ.WAD is not a WAD file\n"}) {
        if (error == message) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = fuzzsupport::makeFuzzTree({"c/WADS"});
    static std::string output;
    static std::string error;
    platform::catchExits(true);
    platform::captureStandardStreams(&output, &error);
    {
        const std::string bytes =
            fileBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        std::ofstream out(root / "c" / "WADS" / "FUZZ.WAD", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(root / "c");
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    core::start.startDirectory = platform::currentDirectory();
    auto entry = catalogue::newWadEntry();
    entry->directory = "\\WADS";
    entry->fileName = "FUZZ.WAD";
    catalogue::entries[0] = std::move(entry);
    catalogue::entryCount = 1;
    try {
        // Once from the directory itself, once through the change-directory form.
        platform::changeDirectory("\\WADS");
        catalogue::analyseWad(0, false);
        platform::changeDirectory("\\");
        const std::uint8_t kinds = catalogue::entries[0]->contentKinds;
        const std::uint32_t maps = catalogue::entries[0]->mapMask;
        catalogue::analyseWad(0, true);
        if (!error.empty() || (kinds & 0xC0) != 0 || (maps >> 27) != 0 ||
            kinds != catalogue::entries[0]->contentKinds ||
            maps != catalogue::entries[0]->mapMask || platform::currentDirectory() != "C:\\") {
            std::abort();
        }
    } catch (const platform::ProcessExit& exit) {
        if (exit.code != 1 || !isAnalysisMessage(error)) {
            std::abort();
        }
    }
    output.clear();
    error.clear();
    frame::resetProgramState();
    return 0;
}
