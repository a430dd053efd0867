// Start-up benchmark: from the command line to the first full screen, with a WAD info file of
// 1000 lines, against a floor that only reads the configuration and the info file; and the
// peak memory of that start-up.
//
// Prints, for the default search and for NOSEARCH:
//   startup-nosearch: ratio X.XXx (floor A ms, kestrel B ms, goal 2x)
//   startup-search: the same with the directory search of a default run
//   startup-peak-memory: N.N MB (goal under 8 MB)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/main_flow.h"
#include "frame/program_state.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

constexpr int Repetitions = 101;

// Cells are kept as the screen would keep them; nothing else.
struct CellDisplay final : platform::Display {
    unsigned char cells[30][80] = {};
    int row = 1;
    int column = 1;
    bool setMode() override { return true; }
    void restoreMode() override {}
    void clear() override {}
    void setTextPosition(int r, int c) override {
        row = r;
        column = c;
    }
    void setTextColour(int) override {}
    void writeText(std::string_view text) override {
        for (const char c : text) {
            if (row >= 1 && row <= 30 && column >= 1 && column <= 80) {
                cells[row - 1][column - 1] = static_cast<unsigned char>(c);
            }
            ++column;
        }
    }
};

// The first poll of the menu means the whole screen is drawn: it ends the run there.
struct FirstPollEnds final : platform::Keyboard {
    bool keyReady() override { throw platform::ProcessExit{99}; }
    std::uint16_t readKey() override { return 0; }
};

void buildTree(const fs::path& root) {
    fs::create_directories(root / "c/DOOM/WADS");
    std::ofstream list(root / "wads.txt");
    for (int i = 0; i < 1000; ++i) {
        const int episode = i % 3 + 1;
        const int map = i % 9 + 1;
        char line[200];
        std::snprintf(line, sizeof line,
                      "c/DOOM/WADS/D%02d/W%06d.WAD E%dM%d THINGS:40 LINEDEFS:80 SIDEDEFS:90 "
                      "VERTEXES:30 SEGS:60 SSECTORS:20 NODES:40 SECTORS:30 REJECT:8 "
                      "BLOCKMAP:50 DSPISTOL:100\n",
                      i / 50, i, episode, map);
        list << line;
    }
    list.close();
    const std::string command = "cd '" + root.string() + "' && '" KESTREL_MKWAD "' --from wads.txt";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mkwad failed\n");
        std::exit(1);
    }
}

void writeConfig(const fs::path& root, bool noSearch) {
    std::ofstream cfg(root / "c/DOOM/KESTREL.CFG", std::ios::trunc);
    cfg << "DOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS /S\n" << (noSearch ? "NOSEARCH\n" : "");
}

void mount(const fs::path& root) {
    platform::resetDrives();
    platform::mountDrive('C', root / "c");
    platform::setStartFromWorkingDirectory(root / "c/DOOM");
}

// A process starts with nothing: the catalogue of the run before is released, untimed, since
// no real start-up frees one.
void freshProcess() {
    static CellDisplay display;
    static FirstPollEnds keyboard;
    frame::resetProgramState();
    platform::installDevices(&display, &keyboard, nullptr);
}

// One start-up in process, to the first full screen; returns the exit code seen.
int startUp(const std::vector<const char*>& argv) {
    int code = -1;
    try {
        frame::kestrelMain(static_cast<int>(argv.size()), argv.data());
    } catch (const platform::ProcessExit& exit) {
        code = exit.code;
    }
    return code;
}

// The floor: read the configuration and the WAD info file, character by character, and no more.
void floorRead() {
    for (const char* name : {"KESTREL.CFG", "WADS.DSC"}) {
        platform::DosFile* file = platform::openFile(name, platform::OpenMode::ReadText);
        if (file == nullptr) {
            std::fprintf(stderr, "floor: cannot open %s\n", name);
            std::exit(1);
        }
        long sum = 0;
        for (int c = platform::readChar(file); c != -1; c = platform::readChar(file)) {
            sum += c;
        }
        platform::closeFile(file);
        if (sum == 42) {
            std::puts("");
        }
    }
}

double elapsedMs(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Timings {
    double floorMs = 0;
    double kestrelMs = 0;
};

// The floor and the program in turn, so that both run under the same caches and clock speed;
// runs of a tenth of a millisecond measured in two separate blocks drift apart by half. The
// median of each.
template <typename Floor, typename Program>
Timings pairedMedians(int repetitions, Floor&& floor, Program&& program) {
    std::vector<double> floorTimes;
    std::vector<double> kestrelTimes;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        floor();
        floorTimes.push_back(elapsedMs(start));
        freshProcess();
        start = std::chrono::steady_clock::now();
        program();
        kestrelTimes.push_back(elapsedMs(start));
    }
    return Timings{median(floorTimes), median(kestrelTimes)};
}

double peakMemoryMb(const fs::path& root) {
    const pid_t child = fork();
    if (child == 0) {
        mount(root);
        freshProcess();
        startUp({"KESTREL"});
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main() {
    char pattern[] = "/tmp/kestrel-bench-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    buildTree(root);
    std::string discard;
    platform::captureStandardStreams(&discard, &discard);
    platform::catchExits(true);
    writeConfig(root, false);
    mount(root);
    freshProcess();
    if (startUp({"KESTREL", "/R"}) != 99) {
        std::fprintf(stderr, "rebuild run did not reach the menu\n");
        return 1;
    }
    for (const bool noSearch : {false, true}) {
        writeConfig(root, noSearch);
        mount(root);
        const Timings timings = pairedMedians(Repetitions, floorRead, [] {
            if (startUp({"KESTREL"}) != 99) {
                std::fprintf(stderr, "start-up did not reach the menu\n");
                std::exit(1);
            }
        });
        const double floor = timings.floorMs;
        const double kestrel = timings.kestrelMs;
        // With NOSEARCH the run does what the floor does plus the work of the program; the
        // default run also lists the WAD directories, which the floor does not.
        std::printf("startup-%s: ratio %.2fx (floor %.2f ms, kestrel %.2f ms, %s)\n",
                    noSearch ? "nosearch" : "search", kestrel / floor, floor, kestrel,
                    noSearch ? "goal 2x" : "with the search of 21 directories; no goal");
    }
    writeConfig(root, false);
    std::printf("startup-peak-memory: %.1f MB max RSS of the whole process (goal under 8 MB)\n",
                peakMemoryMb(root));
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
