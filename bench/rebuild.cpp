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
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_info_file.h"
#include "catalogue/wad_search.h"
#include "frame/launch_settings.h"
#include "frame/program_state.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int WadCount = 1000;
constexpr int Repetitions = 15;

// A fixed sequence, so that every run builds the same corpus.
struct Random {
    std::uint32_t state = 12345;
    int below(int limit) {
        state = state * 1103515245U + 12345U;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(limit));
    }
    int between(int low, int high) { return low + below(high - low + 1); }
};

const char* const MapLumps[] = {"THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};
const char* const SpritePrefixes[] = {"TROO", "SARG", "POSS", "BOSS", "SKUL", "HEAD", "PLAY"};

// A map WAD of 1 to 27 maps: 11 to 297 lumps.
std::string mapWad(Random& random) {
    std::string words;
    const int maps = random.between(1, 27);
    const int first = random.below(28 - maps);
    for (int k = first; k < first + maps; ++k) {
        words += " E" + std::to_string(k / 9 + 1) + "M" + std::to_string(k % 9 + 1);
        for (const char* lump : MapLumps) {
            words += " " + std::string(lump) + ":" + std::to_string(random.between(20, 900));
        }
    }
    if (random.below(3) == 0) {
        words += " D_RUNNIN:9000 DSPISTOL:3000";
    }
    return words;
}

std::string soundWad(Random& random) {
    std::string words;
    for (int i = random.between(10, 90); i > 0; --i) {
        words += " DS" + std::to_string(i) + ":" + std::to_string(random.between(800, 6000));
    }
    return words;
}

std::string musicWad(Random& random) {
    std::string words = " GENMIDI:11908";
    for (int i = random.between(3, 30); i > 0; --i) {
        words += " D_M" + std::to_string(i) + ":" + std::to_string(random.between(3000, 20000));
    }
    return words;
}

std::string spriteWad(Random& random, int frames) {
    std::string words = " S_START@0";
    const std::string prefix = SpritePrefixes[random.below(7)];
    words += " " + prefix + "A1:" + std::to_string(random.between(300, 1500)) + "*" +
             std::to_string(frames);
    words += " S_END@0 TITLEPIC:64000";
    return words;
}

// The big ones: sprites and graphics of many thousands of lumps.
std::string hugeWad(Random& random) {
    const int lumps = random.between(5000, 20000);
    return " PLAYPAL:10752 COLORMAP:8704 S_START@0 POSSA1:40*" + std::to_string(lumps / 2) +
           " S_END@0 WALL00:60*" + std::to_string(lumps - lumps / 2);
}

// 1000 WAD files under c/WADS: ten groups, each with ten subdirectories and files at both
// levels. Returns the host paths of the files.
std::vector<fs::path> buildCorpus(const fs::path& root) {
    Random random;
    std::vector<fs::path> files;
    std::ofstream list(root / "wads.txt");
    for (int i = 0; i < WadCount; ++i) {
        const int group = i % 10;
        const int sub = (i / 10) % 11; // 10 = the group directory itself
        const std::string dir = "c/WADS/G" + std::to_string(group) +
                                (sub < 10 ? "/S" + std::to_string(sub) : std::string());
        const std::string file = dir + "/W" + std::to_string(i) + ".WAD";
        std::string lumps;
        if (i % 200 == 7) {
            lumps = hugeWad(random);
        } else {
            switch (random.below(8)) {
            case 0:
                lumps = soundWad(random);
                break;
            case 1:
                lumps = musicWad(random);
                break;
            case 2:
                lumps = spriteWad(random, random.between(50, 600));
                break;
            default:
                lumps = mapWad(random);
                break;
            }
        }
        list << file << lumps << "\n";
        files.push_back(root / file);
    }
    list.close();
    const std::string command = "cd '" + root.string() + "' && '" KESTREL_MKWAD "' --from wads.txt";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkwad failed\n");
        std::exit(1);
    }
    fs::create_directories(root / "c/DOOM");
    return files;
}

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
    frame::state.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    frame::state.startDirectory = platform::currentDirectory();
    frame::state.wadInfoFileName = "WADS.DSC";
    frame::state.rebuildInfo = 1;
    auto directory = catalogue::newWadDirectory();
    directory->path = "\\WADS";
    directory->searchSubdirs = 1;
    catalogue::wadDirectories[0] = std::move(directory);
    catalogue::wadDirectoryCount = 1;
    catalogue::entryCount = 0;
    catalogue::searchWadDirectories();
    platform::selectDrive(frame::state.startDrive);
    platform::changeDirectory(frame::state.startDirectory);
    catalogue::writeWadInfoFile(frame::state.wadInfoFileName);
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
    const std::vector<fs::path> files = buildCorpus(root);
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
