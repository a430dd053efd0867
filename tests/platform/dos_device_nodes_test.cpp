// Devices, fifos and sockets under the DOS layer are never opened: not by a read, not by a
// write, not through a link, and not when the program is pointed at one by name. An inotify
// watch on each node shows whether anything opened it; a fifo would also hold a blocking open
// for ever, so every attempt runs in a child that must finish in time.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/messages.h"
#include "platform/child_run.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/open_watch.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;

using testsupport::OpenWatch;

// A unix socket bound at a path, kept open while it lives.
class BoundSocket {
  public:
    explicit BoundSocket(const fs::path& path) {
        descriptor_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (descriptor_ >= 0 && path.native().size() < sizeof address.sun_path) {
            std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
            bound_ =
                bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~BoundSocket() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

  private:
    int descriptor_ = -1;
    bool bound_ = false;
};

// The faces of a special file: each is made in C:\DEV under its own name, and linked from
// C:\DEV\L<name> (links are followed for reading, so a link must not reach the node either).
struct Face {
    const char* name;
    mode_t type;        // S_IFIFO, S_IFSOCK, S_IFCHR or S_IFBLK
    unsigned major = 0; // devices: the numbers of a real device, made private here
    unsigned minor = 0;
};

constexpr Face Faces[] = {
    {"FIFO", S_IFIFO},        {"SOCKET", S_IFSOCK},   {"NULL", S_IFCHR, 1, 3},
    {"ZERO", S_IFCHR, 1, 5},  {"TTY", S_IFCHR, 5, 0}, {"RANDOM", S_IFCHR, 1, 8},
    {"LOOP0", S_IFBLK, 7, 0},
};

class DosSpecialFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.makeDirectory("c/DEV");
        tree.makeDirectory("c/GAMES");
        for (const Face& face : Faces) {
            const fs::path node = tree.path(std::string("c/DEV/") + face.name);
            bool made = false;
            if (face.type == S_IFSOCK) {
                sockets.push_back(std::make_unique<BoundSocket>(node));
                made = sockets.back()->bound();
            } else {
                // Device nodes need root; a private node of a real device is watched by no one
                // else, unlike /dev/null itself.
                made = mknod(node.c_str(), face.type | 0666, makedev(face.major, face.minor)) == 0;
            }
            if (made) {
                fs::create_symlink(face.name, tree.path(std::string("c/DEV/L") + face.name));
                // The same node under a WAD's name, for the WAD info file to list.
                fs::create_hard_link(node, tree.path(std::string("c/DEV/") + face.name + ".WAD"));
                present.push_back(face);
            } else {
                missing += std::string(missing.empty() ? "" : ", ") + face.name;
            }
        }
        tree.startIn("c/GAMES");
    }
    void TearDown() override { platform::closeAllFiles(); }

    // Runs an attempt on a face in a child; checks that it finished, returned 0, and opened
    // nothing.
    void expectUnopened(const Face& face, const char* attempt, const std::function<int()>& body) {
        SCOPED_TRACE(std::string(face.name) + ": " + attempt);
        OpenWatch watch(tree.path(std::string("c/DEV/") + face.name));
        ASSERT_TRUE(face.type == S_IFSOCK || watch.watching());
        const platformtest::ChildEnd end = platformtest::runInChild(body, std::chrono::seconds(5));
        EXPECT_TRUE(end.finished) << "the attempt hung";
        EXPECT_EQ(end.exitCode, 0);
        if (face.type != S_IFSOCK) {
            EXPECT_EQ(watch.opens(), 0) << "the node was opened";
        }
        const fs::file_status status =
            fs::symlink_status(tree.path(std::string("c/DEV/") + face.name));
        EXPECT_NE(status.type(), fs::file_type::regular) << "the node was replaced";
    }

    // Device nodes need root; the faces that could not be made are named in the test's record.
    void noteMissingFaces() {
        if (!missing.empty()) {
            RecordProperty("faces not made here", missing);
        }
    }

    testsupport::DosTree tree;
    std::vector<std::unique_ptr<BoundSocket>> sockets;
    std::vector<Face> present;
    std::string missing;
};

TEST_F(DosSpecialFiles, NoReadOrWriteOpensANodeOrALinkToIt) {
    noteMissingFaces();
    for (const Face& face : present) {
        for (const std::string prefix : {"", "L"}) {
            const std::string dosPath = "C:\\DEV\\" + prefix + face.name;
            for (const OpenMode mode : {OpenMode::ReadText, OpenMode::ReadBinary}) {
                expectUnopened(face, (dosPath + " read").c_str(), [&] {
                    return platform::openFile(dosPath, mode) == nullptr ? 0 : 1;
                });
            }
        }
        // Written, the node itself is refused; a link to it is replaced by a file of its own.
        const std::string node = std::string("C:\\DEV\\") + face.name;
        expectUnopened(face, "written", [&] {
            return platform::openFile(node, OpenMode::WriteText) == nullptr ? 0 : 1;
        });
        const std::string link = std::string("C:\\DEV\\L") + face.name;
        expectUnopened(face, "written through its link", [&] {
            platform::DosFile* file = platform::openFile(link, OpenMode::WriteText);
            return file != nullptr && platform::writeText(file, "x") && platform::closeFile(file)
                       ? 0
                       : 1;
        });
        EXPECT_FALSE(fs::is_symlink(tree.path(std::string("c/DEV/L") + face.name)));
    }
}

TEST_F(DosSpecialFiles, TheProgramNamedANodeGivesItsMessageWithoutOpeningIt) {
    noteMissingFaces();
    for (const Face& face : present) {
        for (const std::string prefix : {"", "L"}) {
            const std::string argument = "+C:\\DEV\\" + prefix + face.name;
            expectUnopened(face, argument.c_str(), [&] {
                const testsupport::RunResult result = testsupport::runProgram({argument});
                return result.exitCode == 1 && result.error == core::msg::ConfigNotFound ? 0 : 1;
            });
        }
    }
}

// The previous launch naming a node as its response file, and a WAD info file under NOSEARCH
// listing one that AUTO SELECT then reads: the menu goes on, or the run ends with the message of
// a file that cannot be opened.
TEST_F(DosSpecialFiles, ALaunchFileOrInfoFileNamingANodeNeverOpensIt) {
    namespace key = testsupport::key;
    noteMissingFaces();
    tree.write("c/DOOM/DOOM.EXE", "MZ");
    testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E2M3 THINGS LINEDEFS");
    for (const Face& face : present) {
        const std::string name = face.name;
        tree.write("c/GAMES/KESTREL.CFG",
                   "DOOMDIR C:\\DOOM\nDOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS\n");
        tree.write("c/GAMES/START.BAT",
                   "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\DEV\\" + name + "\r\n");
        expectUnopened(face, "READ PREVIOUS", [] {
            testsupport::MemoryDisplay display;
            testsupport::ScriptedInput input(false);
            input.type("R").press(key::Esc);
            const testsupport::RunResult result = testsupport::runProgram({}, &display, &input);
            return result.exitCode == 1 && result.error == core::msg::Aborted ? 0 : 1;
        });
        tree.write("c/GAMES/KESTREL.CFG", tree.read("c/GAMES/KESTREL.CFG") + "NOSEARCH\n");
        tree.write("c/GAMES/WADS.DSC", "0 \\DEV " + name + ".WAD E1M1\r\n");
        expectUnopened(face, "NOSEARCH and AUTO SELECT", [&] {
            testsupport::MemoryDisplay display;
            testsupport::ScriptedInput input(false);
            input.press(key::Space).type("A").press(key::Esc);
            const testsupport::RunResult result = testsupport::runProgram({}, &display, &input);
            return result.exitCode == 1 &&
                           result.error == "ERROR - Error opening file " + name + ".WAD\n"
                       ? 0
                       : 1;
        });
    }
}

// Points XDG_CONFIG_HOME at the tree, whose drive table is a node: nothing is read from it,
// nothing waits on it, and the drives stay as they were.
TEST_F(DosSpecialFiles, ADriveTableThatIsANodeIsNeitherOpenedNorWaitedOn) {
    noteMissingFaces();
    tree.makeDirectory("config/kestrel");
    for (const Face& face : present) {
        const fs::path table = tree.path("config/kestrel/drives");
        fs::remove(table);
        fs::create_symlink(tree.path(std::string("c/DEV/") + face.name), table);
        expectUnopened(face, "the drive table", [&] {
            setenv("XDG_CONFIG_HOME", tree.path("config").c_str(), 1);
            platform::loadUserDriveTable();
            platform::selectDrive(4);
            return platform::currentDrive() == 3 ? 0 : 1;
        });
    }
}

} // namespace
