// Huge directories of long names: 10,000, 50,000 and 100,000 WAD files in one directory, every
// name long and sharing its first characters with all the others, so that each takes an alias
// whose number depends on every alias before it. kestrel /R against the floor over the same
// directory, limited as the catalogue is to its first 1000 files (floor -n 1000): both read the
// whole directory, both analyse 1000 files. A ratio that stays put from 10,000 to 100,000 names
// shows a cost that grows with the directory no faster than the floor's own.
//
// Prints:
//   long-names-N: ratio X.XXx, median of P pairs (floor -n 1000 A ms, kestrel /R B ms)
//   long-names-50000-stats: S stat calls of a start with a current info file (strace), ...
//
// Usage: bench_long_names [KESTREL]   (another kestrel binary to measure, such as an older build)
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string kestrelBinary = KESTREL_BINARY;

struct Collection {
    int files = 0;
    int pairs = 0;
};
// Fewer pairs for the larger ones keep the whole run within a minute or so.
constexpr Collection Collections[] = {{10000, 7}, {50000, 5}, {100000, 3}};

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs a program to its end in directory, its standard streams on /dev/null (standard error to
// error when given); the wall time in ms.
double runToEnd(const std::vector<std::string>& words, const fs::path& directory,
                const char* error = "/dev/null") {
    std::vector<char*> argv;
    std::vector<std::string> copy = words;
    for (std::string& word : copy) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(error, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return nowMs() - start;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Tree {
    fs::path root;
    fs::path wads;
    fs::path start;
};

// One directory of count WAD files of a header each ("longname pack 000123.wad"), the start
// directory beside it.
Tree buildTree(int count) {
    char pattern[] = "/tmp/kestrel-bench-long-names-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Tree tree{pattern, fs::path(pattern) / "c/WADS", fs::path(pattern) / "c/DOOM"};
    fs::create_directories(tree.wads);
    fs::create_directories(tree.start);
    fs::create_directories(tree.root / "config/kestrel");
    std::ofstream(tree.start / "KESTREL.CFG") << "DOOMVERSION 1.666\nWADDIR C:\\WADS\n";
    std::ofstream(tree.root / "config/kestrel/drives")
        << "C: " << (tree.root / "c").string() << "\n";
    const unsigned char header[12] = {'P', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "longname pack %06d.wad", (i * 7919) % count);
        const int file = open((tree.wads / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || write(file, header, sizeof header) != sizeof header) {
            std::perror(name);
            std::exit(1);
        }
        close(file);
    }
    setenv("XDG_CONFIG_HOME", (tree.root / "config").c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    return tree;
}

std::vector<std::string> kestrelRebuild() {
    return {kestrelBinary, "/R"};
}

std::vector<std::string> floorScan(const Tree& tree) {
    return {KESTREL_FLOOR, "-n", "1000", tree.wads.string()};
}

void checkRebuild(const Tree& tree) {
    runToEnd(kestrelRebuild(), tree.start);
    const std::string info = readText(tree.start / "WADS.DSC");
    const auto lines = std::count(info.begin(), info.end(), '\n');
    if (lines != 1000) {
        std::fprintf(stderr, "kestrel /R wrote %ld lines\n", static_cast<long>(lines));
        std::exit(1);
    }
}

// The stat calls (every call whose name holds "stat") in an strace -c summary.
long statCalls(const fs::path& summary) {
    std::istringstream lines(readText(summary));
    std::string line;
    long calls = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        if (fields.size() >= 5 && fields.back().find("stat") != std::string::npos &&
            fields.back() != "total") {
            calls += std::atol(fields[3].c_str());
        }
    }
    return calls;
}

bool haveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        kestrelBinary = argv[1];
    }
    for (const Collection& collection : Collections) {
        const Tree tree = buildTree(collection.files);
        checkRebuild(tree);
        runToEnd(floorScan(tree), tree.start); // warm the caches for both
        std::vector<double> ratios;
        std::vector<double> floorTimes;
        std::vector<double> kestrelTimes;
        for (int i = 0; i < collection.pairs; ++i) {
            double floorMs = 0;
            double kestrelMs = 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (i % 2 == 0)) {
                    floorMs = runToEnd(floorScan(tree), tree.start);
                } else {
                    kestrelMs = runToEnd(kestrelRebuild(), tree.start);
                }
            }
            ratios.push_back(kestrelMs / floorMs);
            floorTimes.push_back(floorMs);
            kestrelTimes.push_back(kestrelMs);
        }
        std::printf("long-names-%d: ratio %.2fx, median of %d pairs (floor -n 1000 %.1f ms, "
                    "kestrel /R %.1f ms)\n",
                    collection.files, median(ratios), collection.pairs, median(floorTimes),
                    median(kestrelTimes));
        if (collection.files == 50000) {
            if (haveStrace()) {
                // A start with the info file current: the search lists the files and stats
                // those it takes; the run then ends for want of a terminal.
                const fs::path summary = tree.root / "strace.txt";
                runToEnd({"strace", "-f", "-c", "-o", summary.string(), kestrelBinary}, tree.start);
                std::printf("long-names-50000-stats: %ld stat calls of a start with a current "
                            "info file (the catalogue full at 1000)\n",
                            statCalls(summary));
            } else {
                std::printf("long-names-50000-stats: skipped, strace is not installed\n");
            }
        }
        std::error_code ignored;
        fs::remove_all(tree.root, ignored);
    }
    return 0;
}
