// START.BAT and START.OPT are one launch: whole runs in forked children show that a signal that
// comes between the replacing of the two takes effect only after both, and that two Kestrels
// that start DOOM in one directory at the same moment leave one's pair, never a mix. The moment
// between the two renames is made to last: this test program's own rename() (it takes the C
// library's place for the whole test program) runs a hook once a launch file is in place.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

// Run once, right after the first rename that puts START.BAT or START.OPT in place; the
// children of the tests below set it, the test process itself never does.
void (*afterFirstLaunchFile)() = nullptr;

bool namesALaunchFile(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* name = slash == nullptr ? path : slash + 1;
    return std::strcmp(name, "START.BAT") == 0 || std::strcmp(name, "START.OPT") == 0;
}

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    const int result = renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (result == 0 && afterFirstLaunchFile != nullptr && namesALaunchFile(to)) {
        const auto hook = std::exchange(afterFirstLaunchFile, nullptr);
        hook();
    }
    return result;
}

namespace {

using testsupport::DosTree;
namespace key = testsupport::key;

const char* const OldBatch = "@ECHO OFF\r\nREM the launch before\r\n";
const char* const OldOptions = "-SKILL\r\n2\r\n";

// The launch files as they stand in C:\GAMES.
struct LaunchPair {
    std::string batch;
    std::string options;
    bool operator==(const LaunchPair&) const = default;
};

std::string describe(const LaunchPair& pair) {
    return "START.BAT [" + pair.batch + "] START.OPT [" + pair.options + "]";
}

// C:\GAMES starts DOOM 1.666 of C:\DOOM with the files of C:\DOOM\WADS: A1.WAD goes to
// START.OPT, "long name.wad" (LONGNA~1.WAD, whose '~' DOOM's response file would split) to the
// START.BAT line. So the two launches below differ in both files.
class LaunchPairs : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.write("c/GAMES/KESTREL.CFG",
                   "DOOMDIR C:\\DOOM\nDOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS\n");
        testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E1M1 THINGS LINEDEFS");
        testsupport::writeWad(tree.path("c/DOOM/WADS/long name.wad"), "E1M2 THINGS LINEDEFS");
        firstLaunch = launchAlone({key::Space, key::Enter});
        secondLaunch = launchAlone({key::Down, key::Space, key::Enter});
        ASSERT_NE(firstLaunch.batch, secondLaunch.batch);
        ASSERT_NE(firstLaunch.options, secondLaunch.options);
        writeOldPair();
    }

    void writeOldPair() const {
        tree.write("c/GAMES/START.BAT", OldBatch);
        tree.write("c/GAMES/START.OPT", OldOptions);
    }

    LaunchPair pairNow() const {
        return {tree.read("c/GAMES/START.BAT"), tree.read("c/GAMES/START.OPT")};
    }

    // One whole run in this process with the given keys; its exit code.
    int launch(const std::vector<std::uint16_t>& keys) const {
        tree.startIn("c/GAMES");
        testsupport::MemoryDisplay display;
        testsupport::ScriptedInput input(false);
        for (const std::uint16_t keyWord : keys) {
            input.press(keyWord);
        }
        return testsupport::runProgram({}, &display, &input).exitCode;
    }

    LaunchPair launchAlone(const std::vector<std::uint16_t>& keys) const {
        writeOldPair();
        EXPECT_EQ(launch(keys), 0);
        return pairNow();
    }

    // A run in a forked child, with the program's process set-up and no core file; the hook is
    // armed in the child alone.
    pid_t launchInChild(const std::vector<std::uint16_t>& keys, void (*hook)()) const {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            platform::prepareHostProcess();
            afterFirstLaunchFile = hook;
            std::_Exit(launch(keys));
        }
        return child;
    }

    DosTree tree;
    LaunchPair firstLaunch;
    LaunchPair secondLaunch;
};

// How a child ended: finished false when it still ran after the time allowed (it is then
// killed).
struct ChildEnd {
    bool finished = false;
    int exitCode = -1;
    int signal = 0;
};

ChildEnd waitForChild(pid_t child, std::chrono::milliseconds limit, bool killLate = true) {
    ChildEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (child > 0) {
        if (waitpid(child, &status, WNOHANG) == child) {
            end.finished = true;
            end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return end;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            if (killLate) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
            }
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return end;
}

int signalToSend = 0;

void sendTheSignal() {
    kill(getpid(), signalToSend);
}

TEST_F(LaunchPairs, ASignalBetweenTheTwoRenamesTakesEffectAfterBoth) {
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {
        {"TERM", SIGTERM}, {"INT", SIGINT},   {"HUP", SIGHUP},
        {"QUIT", SIGQUIT}, {"USR1", SIGUSR1}, {"ALRM", SIGALRM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeOldPair();
        signalToSend = c.signal;
        const ChildEnd end = waitForChild(launchInChild({key::Space, key::Enter}, sendTheSignal),
                                          std::chrono::seconds(20));
        EXPECT_TRUE(end.finished);
        EXPECT_EQ(end.signal, c.signal) << "exit code " << end.exitCode;
        const LaunchPair now = pairNow();
        EXPECT_TRUE(now == firstLaunch) << describe(now);
    }
}

// The pipes between the test and a child that waits between its two renames.
int reachedPipe[2] = {-1, -1};
int goPipe[2] = {-1, -1};

void waitBetweenTheRenames() {
    const char byte = 'r';
    if (write(reachedPipe[1], &byte, 1) != 1) {
        return;
    }
    pollfd go{goPipe[0], POLLIN, 0};
    poll(&go, 1, 10000);
}

TEST_F(LaunchPairs, TwoKestrelsInOneDirectoryLeaveOneLaunchWhole) {
    ASSERT_EQ(pipe(reachedPipe), 0);
    ASSERT_EQ(pipe(goPipe), 0);
    // The first stops between its two renames; the second starts its launch meanwhile and is
    // given a moment to finish it; then the first goes on.
    const pid_t first = launchInChild({key::Space, key::Enter}, waitBetweenTheRenames);
    pollfd reached{reachedPipe[0], POLLIN, 0};
    const bool firstWaits = poll(&reached, 1, 20000) == 1;
    const pid_t second = launchInChild({key::Down, key::Space, key::Enter}, nullptr);
    const ChildEnd secondEarly = waitForChild(second, std::chrono::milliseconds(1500), false);
    const char go = 'g';
    EXPECT_EQ(write(goPipe[1], &go, 1), 1);
    const ChildEnd firstEnd = waitForChild(first, std::chrono::seconds(20));
    const ChildEnd secondEnd =
        secondEarly.finished ? secondEarly : waitForChild(second, std::chrono::seconds(20));
    for (int* ends : {reachedPipe, goPipe}) {
        close(ends[0]);
        close(ends[1]);
    }
    ASSERT_TRUE(firstWaits) << "the first launch never reached its renames";
    EXPECT_TRUE(firstEnd.finished && firstEnd.exitCode == 0);
    EXPECT_TRUE(secondEnd.finished && secondEnd.exitCode == 0);
    const LaunchPair now = pairNow();
    EXPECT_TRUE(now == firstLaunch || now == secondLaunch) << describe(now);
    // The second waited for the first's pair to be whole, so its own pair came last.
    EXPECT_FALSE(secondEarly.finished) << "the second replaced its files between the first's";
    EXPECT_TRUE(now == secondLaunch) << describe(now);
}

} // namespace
