// The temporary files of unfinished writes are removed on every way out: a signal in the middle
// of a write, an exit that no code saw coming; the files being replaced stay as they were, and
// a signal still ends the process as that signal.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/child_run.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "support/dos_tree.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;

// A handler put over the program's own, as the terminal's is: it hands the signal on to the
// action it found by restoring it and raising the signal again.
struct sigaction foundAction {};

void handOn(int signal) {
    sigaction(signal, &foundAction, nullptr);
    raise(signal);
}

class DosTemporaryFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.write("c/GAMES/START.BAT", "old\r\n");
        tree.startIn("c/GAMES");
    }
    void TearDown() override { platform::closeAllFiles(); }

    // The names in c/GAMES, hidden ones included.
    std::string names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(tree.path("c/GAMES"))) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        std::string text;
        for (const std::string& name : found) {
            text += (text.empty() ? "" : " ") + name;
        }
        return text;
    }

    // In a child: the program's process set-up, START.BAT being replaced and START.OPT being
    // made, each half written; then end is called.
    platformtest::ChildEnd endMidWrite(const std::function<void()>& before,
                                       const std::function<void()>& end) {
        return platformtest::runInChild(
            [&] {
                const rlimit noCore{0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
                before();
                platform::prepareHostProcess();
                platform::DosFile* bat = platform::openFile("START.BAT", OpenMode::WriteText);
                platform::DosFile* opt = platform::openFile("START.OPT", OpenMode::WriteText);
                if (bat == nullptr || opt == nullptr || !platform::writeText(bat, "new\n") ||
                    !platform::writeText(opt, std::string(100000, 'o'))) {
                    return 90;
                }
                end();
                return platform::closeFile(bat) && platform::closeFile(opt) ? 0 : 91;
            },
            std::chrono::seconds(10));
    }

    testsupport::DosTree tree;
};

TEST_F(DosTemporaryFiles, ASignalMidWriteRemovesThemAndStillEndsTheProcess) {
    struct Case {
        const char* name;
        int signal;
        bool handlerOver; // another handler (the terminal's) installed over the program's own
    };
    // The fault signals (SEGV, BUS, FPE) are left out: under the sanitizers the action they had
    // before is the sanitizer's report, which ends the process with an exit code instead.
    const Case cases[] = {
        {"INT", SIGINT, false},
        {"TERM", SIGTERM, false},
        {"HUP", SIGHUP, false},
        {"QUIT", SIGQUIT, false},
        {"PIPE", SIGPIPE, false},
        {"ALRM", SIGALRM, false},
        {"USR1", SIGUSR1, false},
        {"USR2", SIGUSR2, false},
        {"ABRT", SIGABRT, false},
        {"XCPU", SIGXCPU, false},
        {"VTALRM", SIGVTALRM, false},
        {"PROF", SIGPROF, false},
        {"SYS", SIGSYS, false},
        {"RTMIN", SIGRTMIN, false},
        {"TERM, terminal's handler over it", SIGTERM, true},
        {"HUP, terminal's handler over it", SIGHUP, true},
        {"USR1, terminal's handler over it", SIGUSR1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int signal = c.signal;
        const bool over = c.handlerOver;
        const platformtest::ChildEnd end =
            endMidWrite([] {},
                        [signal, over] {
                            if (over) {
                                struct sigaction action {};
                                action.sa_handler = handOn;
                                sigemptyset(&action.sa_mask);
                                sigaction(signal, &action, &foundAction);
                            }
                            kill(getpid(), signal);
                        });
        EXPECT_TRUE(end.finished);
        EXPECT_EQ(end.signal, c.signal) << "exit code " << end.exitCode;
        EXPECT_EQ(names(), "START.BAT");
        EXPECT_EQ(tree.read("c/GAMES/START.BAT"), "old\r\n");
    }
}

TEST_F(DosTemporaryFiles, AnExitMidWriteRemovesThem) {
    const platformtest::ChildEnd end = endMidWrite([] {}, [] { std::exit(7); });
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 7);
    EXPECT_EQ(names(), "START.BAT");
    EXPECT_EQ(tree.read("c/GAMES/START.BAT"), "old\r\n");
}

// Started under nohup, a hang-up means nothing to the program: the write goes on and ends well.
TEST_F(DosTemporaryFiles, ASignalIgnoredAtTheStartStaysIgnored) {
    const platformtest::ChildEnd end =
        endMidWrite([] { std::signal(SIGHUP, SIG_IGN); }, [] { kill(getpid(), SIGHUP); });
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(names(), "START.BAT START.OPT");
    EXPECT_EQ(tree.read("c/GAMES/START.BAT"), "new\r\n");
}

TEST_F(DosTemporaryFiles, RemovingThemLeavesFinishedFilesAndOtherProcessesFilesAlone) {
    platform::DosFile* done = platform::openFile("START.OPT", OpenMode::WriteText);
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(platform::writeText(done, "-SKILL\n4\n"));
    ASSERT_TRUE(platform::closeFile(done));
    platform::DosFile* open = platform::openFile("START.BAT", OpenMode::WriteText);
    ASSERT_NE(open, nullptr);
    // A child made now names the parent's temporary file too, but it is not the child's own.
    const platformtest::ChildEnd child = platformtest::runInChild(
        [] {
            platform::removeTemporaryFiles();
            return 0;
        },
        std::chrono::seconds(5));
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_NE(names().find(".kestrel-tmp-"), std::string::npos)
        << "a child removed its parent's temporary file";
    platform::removeTemporaryFiles();
    EXPECT_EQ(names(), "START.BAT START.OPT");
    EXPECT_FALSE(platform::closeFile(open)) << "a write whose temporary file went cannot succeed";
    EXPECT_EQ(tree.read("c/GAMES/START.BAT"), "old\r\n");
    EXPECT_EQ(tree.read("c/GAMES/START.OPT"), "-SKILL\r\n4\r\n");
}

} // namespace
