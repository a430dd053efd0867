// Whole-process benchmarks: kestrel run as a user runs it, against the floor program (floor.c)
// over the same tree of 1000 WAD files, the two alternated in pairs so that both see the same
// machine, and the median of the per-pair ratio taken.
//
// Prints, each with its goal:
//   process-rebuild-warm     kestrel /R against floor -r, warm caches, with the spread of the
//                            per-pair ratios (their lower and upper quartiles)
//   process-rebuild-cold     the same with the caches dropped before every run (root only)
//   process-rebuild-syscalls system calls per WAD file of kestrel /R (strace -c -f)
//   process-rebuild-*-SHAPE  warm, cold and system calls again over each collection of another
//                            shape (corpus.h: lumps per WAD from 1 to 20,000; 1, 28 and 300
//                            directories; long names): the goals hold on every one
//   process-startup          start-up to the first full screen in an 80x30 pty with a current
//                            WAD info file, against floor -r plus reading that file
//   process-peak-memory      the largest resident set of a start-up (getrusage of the child)
//   process-idle-syscalls    system calls of the idle menu over 10 s (strace -f -p)
//   process-idle-cpu         processor time of the idle menu over 10 s, as a share of a core
//
// Usage: bench_process [KESTREL]   (another kestrel binary to measure, such as an older build)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr int WarmPairs = 31;
constexpr int ShapeWarmPairs = 21;
constexpr int ColdPairs = 11;
constexpr int StartupPairs = 15;
constexpr double QuietMs = 250; // no output for this long: the screen is complete
constexpr double StartupLimitMs = 5000;
constexpr double IdleSeconds = 10;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The value below which a share of the values lies (0.25: the lower quartile).
double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<std::size_t>(share * (values.size() - 1))];
}

// The program measured: the build's kestrel, or another one named on the command line (an
// older build, for figures before and after a change).
std::string kestrelBinary = KESTREL_BINARY;

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

struct Tree {
    int wadCount = benchcorpus::WadCount;
    fs::path root;
    fs::path wads;  // the WAD directory tree
    fs::path start; // where kestrel is started: KESTREL.CFG and WADS.DSC
    fs::path infoFile;
};

struct Finished {
    double wallMs = 0;
    long maxRssKb = 0;
    int status = 0;
};

std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Runs a program to its end in directory, standard input from /dev/null, standard output and
// error to the given files (/dev/null by default).
Finished runToEnd(std::vector<std::string> words, const fs::path& directory,
                  const char* output = "/dev/null", const char* error = "/dev/null") {
    std::vector<char*> argv = argvOf(words);
    Finished finished;
    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(error, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    rusage usage{};
    wait4(child, &finished.status, 0, &usage);
    finished.wallMs = nowMs() - start;
    finished.maxRssKb = usage.ru_maxrss;
    return finished;
}

bool canDropCaches() {
    return geteuid() == 0 && access("/proc/sys/vm/drop_caches", W_OK) == 0;
}

void dropCaches() {
    sync();
    const int file = open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (file >= 0) {
        if (write(file, "3\n", 2) != 2) {
            std::fprintf(stderr, "drop_caches: %s\n", std::strerror(errno));
        }
        close(file);
    }
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> kestrelRebuild() {
    return {kestrelBinary, "/R"};
}

std::vector<std::string> floorScan(const Tree& tree) {
    return {KESTREL_FLOOR, "-r", tree.wads.string()};
}

// ---- The tree ------------------------------------------------------------------------------

// The project's own tree, or a collection of another shape.
Tree buildTree(const benchcorpus::Shape* shape = nullptr) {
    char pattern[] = "/tmp/kestrel-bench-process-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Tree tree;
    tree.root = pattern;
    if (shape == nullptr) {
        benchcorpus::buildCorpus(tree.root, KESTREL_MKWAD);
    } else {
        benchcorpus::buildShapedCollection(tree.root, *shape, KESTREL_MKWAD);
        tree.wadCount = shape->wads;
    }
    tree.wads = tree.root / "c/WADS";
    tree.start = tree.root / "c/DOOM";
    tree.infoFile = tree.start / "WADS.DSC";
    std::ofstream(tree.start / "KESTREL.CFG") << "DOOMVERSION 1.666\nWADDIR C:\\WADS /S\n";
    fs::create_directories(tree.root / "config/kestrel");
    std::ofstream(tree.root / "config/kestrel/drives")
        << "C: " << (tree.root / "c").string() << "\n";
    // Every child finds the tree's drive table and a terminal that ncurses knows.
    setenv("XDG_CONFIG_HOME", (tree.root / "config").c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    return tree;
}

// A rebuild that does not write the whole catalogue, or a floor that does not see every file,
// would make every figure meaningless: each is run once and checked first.
void checkRuns(const Tree& tree) {
    const fs::path out = tree.root / "run.out";
    const fs::path err = tree.root / "run.err";
    runToEnd(kestrelRebuild(), tree.start, out.c_str(), err.c_str());
    const std::string info = readText(tree.infoFile);
    const auto lines = std::count(info.begin(), info.end(), '\n');
    if (lines != tree.wadCount) {
        std::fprintf(stderr, "kestrel /R wrote %ld lines: %s\n", static_cast<long>(lines),
                     readText(err).c_str());
        std::exit(1);
    }
    runToEnd(floorScan(tree), tree.start, out.c_str());
    const std::string summary = readText(out);
    if (summary.find("files=" + std::to_string(tree.wadCount) + " ") == std::string::npos ||
        summary.find("broken=0") == std::string::npos) {
        std::fprintf(stderr, "floor: %s\n", summary.c_str());
        std::exit(1);
    }
    std::fprintf(stderr, "floor over the tree: %s", summary.c_str());
}

// ---- Rebuild -------------------------------------------------------------------------------

struct PairFigures {
    double ratio = 0;
    double lowerRatio = 0; // quartiles of the per-pair ratios: the spread
    double upperRatio = 0;
    double floorMs = 0;
    double kestrelMs = 0;
    long kestrelRssKb = 0;
};

// Pairs of runs, the order within a pair alternating; the median of the per-pair ratios.
PairFigures rebuildPairs(const Tree& tree, int pairs, bool cold) {
    std::vector<double> ratios;
    std::vector<double> floorTimes;
    std::vector<double> kestrelTimes;
    std::vector<double> rss;
    for (int i = 0; i < pairs; ++i) {
        double floorMs = 0;
        double kestrelMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool floorTurn = (turn == 0) == (i % 2 == 0);
            if (cold) {
                dropCaches();
            }
            if (floorTurn) {
                floorMs = runToEnd(floorScan(tree), tree.start).wallMs;
            } else {
                const Finished run = runToEnd(kestrelRebuild(), tree.start);
                kestrelMs = run.wallMs;
                rss.push_back(static_cast<double>(run.maxRssKb));
            }
        }
        ratios.push_back(kestrelMs / floorMs);
        floorTimes.push_back(floorMs);
        kestrelTimes.push_back(kestrelMs);
    }
    return PairFigures{median(ratios),     quantile(ratios, 0.25), quantile(ratios, 0.75),
                       median(floorTimes), median(kestrelTimes),   static_cast<long>(median(rss))};
}

// ---- System calls --------------------------------------------------------------------------

struct SyscallCount {
    long calls = 0;
    std::vector<std::pair<long, std::string>> largest; // calls, name
};

// The per-call lines of strace -c: "% seconds usecs/call calls [errors] name".
SyscallCount parseStraceSummary(const fs::path& file) {
    SyscallCount count;
    std::istringstream lines(readText(file));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> word;
        for (std::string w; words >> w;) {
            word.push_back(w);
        }
        if (word.size() < 5 || word.back() == "total" ||
            word[0].find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        const long calls = std::atol(word[3].c_str());
        count.calls += calls;
        count.largest.emplace_back(calls, word.back());
    }
    std::sort(count.largest.rbegin(), count.largest.rend());
    if (count.largest.size() > 5) {
        count.largest.resize(5);
    }
    return count;
}

std::string largestText(const SyscallCount& count) {
    std::string text;
    for (const auto& [calls, name] : count.largest) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(calls);
    }
    return text;
}

SyscallCount tracedRun(const Tree& tree, std::vector<std::string> program) {
    const fs::path summary = tree.root / "strace.txt";
    std::vector<std::string> words = {"/usr/bin/env", "strace",         "-f", "-c",
                                      "-o",           summary.string(), "--"};
    words.insert(words.end(), program.begin(), program.end());
    runToEnd(words, tree.start);
    return parseStraceSummary(summary);
}

bool haveStrace() {
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

// ---- Start-up and idle in a pty ------------------------------------------------------------

struct PtyChild {
    pid_t pid = -1;
    int master = -1;
    double startMs = 0;
};

PtyChild startInPty(std::vector<std::string> words, const fs::path& directory) {
    std::vector<char*> argv = argvOf(words);
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    PtyChild child;
    child.startMs = nowMs();
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        if (chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    return child;
}

// Reads the child's output until it has been quiet for quietMs; returns the time of the last
// byte after the start (the last row drawn), or a negative value when nothing came.
double lastOutputMs(const PtyChild& child, double quietMs, std::string* output = nullptr) {
    double last = -1;
    double waitedFrom = nowMs();
    char buffer[65536];
    for (;;) {
        const double now = nowMs();
        if (now - waitedFrom >= quietMs || now - child.startMs > StartupLimitMs) {
            return last < 0 ? -1 : last - child.startMs;
        }
        pollfd fd{child.master, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(quietMs - (now - waitedFrom)) + 1);
        if (ready > 0) {
            const ssize_t got = read(child.master, buffer, sizeof buffer);
            if (got <= 0) {
                return last < 0 ? -1 : last - child.startMs;
            }
            if (output != nullptr) {
                output->append(buffer, static_cast<std::size_t>(got));
            }
            last = nowMs();
            waitedFrom = last;
        }
    }
}

// Ends the child as the user's terminal would (SIGTERM), reading what it writes on the way.
long endPtyChild(PtyChild& child) {
    kill(child.pid, SIGTERM);
    char buffer[4096];
    rusage usage{};
    int status = 0;
    for (int rounds = 0; rounds < 200; ++rounds) {
        if (wait4(child.pid, &status, WNOHANG, &usage) == child.pid) {
            close(child.master);
            return usage.ru_maxrss;
        }
        pollfd fd{child.master, POLLIN, 0};
        if (poll(&fd, 1, 10) > 0 && read(child.master, buffer, sizeof buffer) <= 0) {
            break;
        }
    }
    kill(child.pid, SIGKILL);
    wait4(child.pid, &status, 0, &usage);
    close(child.master);
    return usage.ru_maxrss;
}

// The start-up floor: floor -r over the same tree, then the WAD info file read whole.
double startupFloorMs(const Tree& tree) {
    const double start = nowMs();
    runToEnd(floorScan(tree), tree.start);
    const int file = open(tree.infoFile.c_str(), O_RDONLY);
    char buffer[65536];
    long sum = 0;
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) {
        sum += buffer[got - 1];
    }
    close(file);
    if (sum == 42) {
        std::fputs("", stderr);
    }
    return nowMs() - start;
}

struct StartupFigures {
    double ratio = 0;
    double floorMs = 0;
    double kestrelMs = 0;
    long peakRssKb = 0;
};

StartupFigures startupPairs(const Tree& tree) {
    std::vector<double> ratios;
    std::vector<double> floorTimes;
    std::vector<double> kestrelTimes;
    long peak = 0;
    for (int i = 0; i < StartupPairs; ++i) {
        double floorMs = 0;
        double kestrelMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                floorMs = startupFloorMs(tree);
            } else {
                PtyChild child = startInPty({kestrelBinary}, tree.start);
                std::string screen;
                kestrelMs = lastOutputMs(child, QuietMs, &screen);
                peak = std::max(peak, endPtyChild(child));
                // The menu, not a message: the button row is part of every first screen.
                if (kestrelMs < 0 || screen.find("AUTO SELECT") == std::string::npos) {
                    std::fprintf(stderr, "kestrel did not draw its menu in the pty: %s\n",
                                 screen.c_str());
                    std::exit(1);
                }
            }
        }
        ratios.push_back(kestrelMs / floorMs);
        floorTimes.push_back(floorMs);
        kestrelTimes.push_back(kestrelMs);
    }
    return StartupFigures{median(ratios), median(floorTimes), median(kestrelTimes), peak};
}

double cpuSeconds(clockid_t clock) {
    timespec used{};
    clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Reads and counts what the child writes for the given time.
long drainFor(const PtyChild& child, double seconds) {
    long bytes = 0;
    const double end = nowMs() + seconds * 1e3;
    char buffer[4096];
    for (double now = nowMs(); now < end; now = nowMs()) {
        pollfd fd{child.master, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(end - now) + 1) > 0) {
            const ssize_t got = read(child.master, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            bytes += got;
        }
    }
    return bytes;
}

struct IdleFigures {
    double cpuShare = -1; // of one core
    long syscalls = -1;
    long bytesWritten = 0;
    std::string largest;
};

// The menu left alone: its processor time over IdleSeconds, then its system calls over another
// IdleSeconds with strace attached (the trace would cost the time it measures).
IdleFigures idleMenu(const Tree& tree, bool traced) {
    IdleFigures figures;
    PtyChild child = startInPty({kestrelBinary}, tree.start);
    lastOutputMs(child, QuietMs);
    clockid_t clock{};
    if (clock_getcpuclockid(child.pid, &clock) == 0) {
        const double before = cpuSeconds(clock);
        figures.bytesWritten += drainFor(child, IdleSeconds);
        figures.cpuShare = (cpuSeconds(clock) - before) / IdleSeconds;
    }
    if (traced) {
        const fs::path summary = tree.root / "strace-idle.txt";
        std::vector<std::string> words = {
            "/usr/bin/env", "strace",         "-f", "-c",
            "-o",           summary.string(), "-p", std::to_string(child.pid)};
        std::vector<char*> argv = argvOf(words);
        const pid_t tracer = fork();
        if (tracer == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        drainFor(child, 0.5); // the attach
        figures.bytesWritten += drainFor(child, IdleSeconds);
        kill(tracer, SIGINT);
        int status = 0;
        waitpid(tracer, &status, 0);
        const SyscallCount count = parseStraceSummary(summary);
        figures.syscalls = count.calls;
        figures.largest = largestText(count);
    }
    endPtyChild(child);
    return figures;
}

// The rebuild's figures over one tree, each line named with the suffix: warm pairs, cold ones
// when asked for (and root), and the system calls per WAD file against the floor's. The goal
// for system calls is the floor's own count and 0.4 more per file (4.6 where the floor needs
// 4.2): the info file, the configuration and the drive table are read, and the signals set.
PairFigures measureRebuild(const Tree& tree, const std::string& suffix, int warmPairs, bool cold,
                           bool traced) {
    const char* name = suffix.c_str();
    runToEnd(floorScan(tree), tree.start); // warm the caches for both
    const PairFigures warm = rebuildPairs(tree, warmPairs, false);
    std::printf("process-rebuild-warm%s: ratio %.2fx (quartiles %.2f-%.2f), median of %d pairs "
                "(floor -r %.1f ms, kestrel /R %.1f ms) goal <= 1.5x: %s\n",
                name, warm.ratio, warm.lowerRatio, warm.upperRatio, warmPairs, warm.floorMs,
                warm.kestrelMs, verdict(warm.ratio <= 1.5));
    if (cold && canDropCaches()) {
        const PairFigures figures = rebuildPairs(tree, ColdPairs, true);
        std::printf("process-rebuild-cold%s: ratio %.2fx (quartiles %.2f-%.2f), median of %d "
                    "pairs (floor -r %.1f ms, kestrel /R %.1f ms) goal <= 1.15x: %s\n",
                    name, figures.ratio, figures.lowerRatio, figures.upperRatio, ColdPairs,
                    figures.floorMs, figures.kestrelMs, verdict(figures.ratio <= 1.15));
        runToEnd(floorScan(tree), tree.start);
    } else if (cold) {
        std::printf("process-rebuild-cold%s: skipped, the caches can only be dropped by root "
                    "(goal <= 1.15x)\n",
                    name);
    }
    if (traced) {
        const SyscallCount kestrel = tracedRun(tree, kestrelRebuild());
        const SyscallCount floor = tracedRun(tree, floorScan(tree));
        const double perWad = static_cast<double>(kestrel.calls) / tree.wadCount;
        const double floorPerWad = static_cast<double>(floor.calls) / tree.wadCount;
        if (tree.wadCount < benchcorpus::WadCount) {
            // A few files: the calls made once per run outweigh those per file.
            std::printf("process-rebuild-syscalls%s: %.2f per WAD (%ld calls: %s; floor %.2f per "
                        "WAD) no goal for %d files\n",
                        name, perWad, kestrel.calls, largestText(kestrel).c_str(), floorPerWad,
                        tree.wadCount);
        } else {
            std::printf("process-rebuild-syscalls%s: %.2f per WAD (%ld calls: %s; floor %.2f per "
                        "WAD) goal <= %.2f: %s\n",
                        name, perWad, kestrel.calls, largestText(kestrel).c_str(), floorPerWad,
                        floorPerWad + 0.4, verdict(perWad <= floorPerWad + 0.4));
        }
    } else {
        std::printf("process-rebuild-syscalls%s: skipped, strace is not installed\n", name);
    }
    return warm;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        kestrelBinary = argv[1];
    }
    const bool traced = haveStrace();
    // The collections of other shapes first, each removed before the next is made.
    for (const benchcorpus::Shape& shape : benchcorpus::Shapes) {
        const Tree tree = buildTree(&shape);
        checkRuns(tree);
        const bool cold = std::string_view(shape.name) == "tail-28-dirs";
        measureRebuild(tree, std::string("-") + shape.name, ShapeWarmPairs, cold, traced);
        std::error_code ignored;
        fs::remove_all(tree.root, ignored);
    }

    const Tree tree = buildTree();
    checkRuns(tree);
    const PairFigures warm = measureRebuild(tree, "", WarmPairs, true, traced);
    std::printf("process-rebuild-peak-memory: %.1f MB max RSS of kestrel /R (no goal)\n",
                static_cast<double>(warm.kestrelRssKb) / 1024.0);

    runToEnd(kestrelRebuild(), tree.start); // a current WAD info file
    const StartupFigures startup = startupPairs(tree);
    std::printf("process-startup: ratio %.2fx, median of %d pairs (floor -r and the info file "
                "%.1f ms, kestrel to its last row drawn %.1f ms) goal <= 1x: %s\n",
                startup.ratio, StartupPairs, startup.floorMs, startup.kestrelMs,
                verdict(startup.ratio <= 1));
    const double peakMb = static_cast<double>(startup.peakRssKb) / 1024.0;
    std::printf("process-peak-memory: %.1f MB max RSS of a start-up to the menu "
                "goal < 8 MB: %s\n",
                peakMb, verdict(peakMb < 8));

    const IdleFigures idle = idleMenu(tree, traced);
    if (traced) {
        std::printf("process-idle-syscalls: %ld in %.0f s%s%s goal 0: %s\n", idle.syscalls,
                    IdleSeconds, idle.largest.empty() ? "" : " - ", idle.largest.c_str(),
                    verdict(idle.syscalls == 0));
    } else {
        std::printf("process-idle-syscalls: skipped, strace is not installed (goal 0)\n");
    }
    std::printf("process-idle-cpu: %.3f%% of a core over %.0f s (%ld bytes written) "
                "goal < 0.05%%: %s\n",
                idle.cpuShare * 100, IdleSeconds, idle.bytesWritten,
                verdict(idle.cpuShare >= 0 && idle.cpuShare < 0.0005));
    std::error_code ignored;
    fs::remove_all(tree.root, ignored);
    return 0;
}
