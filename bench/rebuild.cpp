// Rebuild benchmark: the search, analysis and WAD info file of 1000 WAD files in nested
// directories, against a floor that only opens each file, reads its header, seeks and reads its
// whole directory in one read. Both run in this process over the same warm files.
//
// Prints:
//   rebuild-1000-wads: ratio X.XXx (floor A ms, kestrel B ms, goal 1.5x)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_info_file.h"
#include "catalogue/wad_search.h"
#include "core/launch_settings.h"
#include "corpus.h"
#include "frame/program_state.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

using benchcorpus::WadCount;
constexpr int Repetitions = 15;

std::int32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                     (std::uint32_t{bytes[2]} << 16) |
                                     (std::uint32_t{bytes[3]} << 24));
}

// The floor: header, seek, the whole directory in one read, per file.
long floorRead(const std::vector<fs::path>& files) {
    std::vector<unsigned char> directory;
    long lumps = 0;
    for (const fs::path& file : files) {
        const int descriptor = open(file.c_str(), O_RDONLY);
        unsigned char header[12];
        if (descriptor < 0 || read(descriptor, header, 12) != 12) {
            std::fprintf(stderr, "floor: cannot read %s\n", file.c_str());
            std::exit(1);
        }
        const std::int32_t count = littleEndian32(header + 4);
        directory.resize(static_cast<std::size_t>(count) * 16);
        if (lseek(descriptor, littleEndian32(header + 8), SEEK_SET) < 0 ||
            read(descriptor, directory.data(), directory.size()) !=
                static_cast<ssize_t>(directory.size())) {
            std::fprintf(stderr, "floor: cannot read the directory of %s\n", file.c_str());
            std::exit(1);
        }
        close(descriptor);
        lumps += count;
    }
    return lumps;
}

// The program's rebuild: the search analysing every file, the info file written and read back.
void rebuild() {
    frame::resetProgramState();
    platform::setStartFromWorkingDirectory(platform::hostPathOf("C:\\DOOM"));
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    core::start.startDirectory = platform::currentDirectory();
    core::setup.wadInfoFileName = "WADS.DSC";
    core::start.rebuildInfo = true;
    auto directory = catalogue::newWadDirectory();
    directory->path = "\\WADS";
    directory->searchSubdirs = 1;
    catalogue::wadDirectories[0] = std::move(directory);
    catalogue::wadDirectoryCount = 1;
    catalogue::entryCount = 0;
    catalogue::searchWadDirectories();
    platform::selectDrive(core::start.startDrive);
    platform::changeDirectory(core::start.startDirectory);
    catalogue::writeWadInfoFile(core::setup.wadInfoFileName);
    catalogue::readWadInfoFile();
    if (catalogue::entryCount != WadCount) {
        std::fprintf(stderr, "rebuild found %d files\n", catalogue::entryCount);
        std::exit(1);
    }
}

template <typename Body> double medianMs(Body&& body) {
    std::vector<double> times;
    for (int i = 0; i < Repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    char pattern[] = "/tmp/kestrel-bench-rebuild-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    const std::vector<fs::path> files = benchcorpus::buildCorpus(root, KESTREL_MKWAD);
    platform::resetDrives();
    platform::mountDrive('C', root / "c");
    std::string output;
    std::string error;
    platform::captureStandardStreams(&output, &error);
    platform::catchExits(true);
    try {
        floorRead(files); // warm the cache for both
        rebuild();
    } catch (const platform::ProcessExit& exit) {
        platform::captureStandardStreams(nullptr, nullptr);
        std::fprintf(stderr, "rebuild ended with %d: %s", exit.code, error.c_str());
        return 1;
    }
    // Alternate the two so that neither gets a warmer cache than the other.
    std::vector<double> floorTimes;
    std::vector<double> kestrelTimes;
    for (int round = 0; round < 3; ++round) {
        floorTimes.push_back(medianMs([&] { floorRead(files); }));
        kestrelTimes.push_back(medianMs(rebuild));
    }
    std::sort(floorTimes.begin(), floorTimes.end());
    std::sort(kestrelTimes.begin(), kestrelTimes.end());
    const double floor = floorTimes[1];
    const double kestrel = kestrelTimes[1];
    platform::captureStandardStreams(nullptr, nullptr);
    std::printf("rebuild-1000-wads: ratio %.2fx (floor %.2f ms, kestrel %.2f ms, goal 1.5x)\n",
                kestrel / floor, floor, kestrel);
    frame::resetProgramState();
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
