// Block files: what opens (regular files, through links too), what is refused without being
// opened (devices, fifos, sockets, directories, dangling links), and reads by offset.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/open_watch.h"

namespace {

namespace fs = std::filesystem;

using testsupport::OpenWatch;

bool bindSocket(const fs::path& path, int& descriptor) {
    descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (descriptor < 0 || path.native().size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    return bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

class BlockFiles : public ::testing::Test {
  protected:
    testsupport::DosTree tree;
    std::vector<int> sockets;

    // Opens C:\DEV\dosName and checks that it opens only when it should, and that the node
    // behind it (when there is one to watch) was opened exactly then.
    void expectOpenedOnlyWhenRegular(const char* dosName, const char* node, bool opens, bool made) {
        if (!made) {
            return; // a socket or a device this machine would not let the test make
        }
        const bool counted =
            node != nullptr && std::string(node) != "SOCKET.WAD" &&
            fs::exists(fs::symlink_status(tree.path(std::string("c/DEV/") + node)));
        OpenWatch watch(counted ? tree.path(std::string("c/DEV/") + node) : tree.root());
        platform::BlockFile file;
        EXPECT_EQ(platform::openBlockFile(std::string("C:\\DEV\\") + dosName, file), opens);
        if (opens) {
            EXPECT_EQ(file.size, 14);
            EXPECT_EQ(watch.opens(), 1);
        } else {
            EXPECT_EQ(file.descriptor, -1);
            if (counted) {
                ASSERT_TRUE(watch.watching());
                EXPECT_EQ(watch.opens(), 0) << "the node was opened";
            }
        }
        platform::closeBlockFile(file);
        EXPECT_EQ(file.descriptor, -1);
    }

    void TearDown() override {
        for (const int socket : sockets) {
            close(socket);
        }
    }
};

TEST_F(BlockFiles, OnlyRegularFilesOpenAndNoOtherNodeIsOpenedOnTheWay) {
    tree.write("c/DEV/FILE.WAD", "PWAD0123456789");
    tree.makeDirectory("c/DEV/DIR.WAD");
    ASSERT_EQ(mkfifo(tree.path("c/DEV/FIFO.WAD").c_str(), 0666), 0);
    int socket = -1;
    const bool socketMade = bindSocket(tree.path("c/DEV/SOCKET.WAD"), socket);
    sockets.push_back(socket);
    // A private node of /dev/null's device: only root can make one.
    const bool deviceMade =
        mknod(tree.path("c/DEV/NULL.WAD").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    struct Case {
        const char* dosName;
        const char* node; // the node whose opens are counted, or nullptr
        bool opens;
        bool made = true;
    };
    const std::vector<Case> links = {
        {"LFILE.WAD", "FILE.WAD", true},
        {"LDIR.WAD", "DIR.WAD", false},
        {"LFIFO.WAD", "FIFO.WAD", false},
        {"LSOCKET.WAD", "SOCKET.WAD", false, socketMade},
        {"LNULL.WAD", "NULL.WAD", false, deviceMade},
        {"DANGLING.WAD", "GONE.WAD", false},
    };
    std::vector<Case> cases = {
        {"FILE.WAD", "FILE.WAD", true},
        {"DIR.WAD", "DIR.WAD", false},
        {"FIFO.WAD", "FIFO.WAD", false},
        {"SOCKET.WAD", nullptr, false, socketMade},
        {"NULL.WAD", "NULL.WAD", false, deviceMade},
        {"MISSING.WAD", nullptr, false},
        {".", nullptr, false},
        {"..", nullptr, false},
    };
    for (const Case& link : links) {
        if (link.made) {
            fs::create_symlink(link.node, tree.path(std::string("c/DEV/") + link.dosName));
        }
        cases.push_back(link);
    }
    // By path, and relative to the directory held while a caller works through it.
    for (const bool held : {false, true}) {
        if (held) {
            platform::holdDirectory("C:\\DEV");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.dosName) + (held ? " held" : ""));
            expectOpenedOnlyWhenRegular(c.dosName, c.node, c.opens, c.made);
        }
        platform::releaseDirectory();
    }
}

// A held directory takes a descriptor; with none left for the file, the hold is let go and the
// file opens as it would have without it.
TEST_F(BlockFiles, AHeldDirectoryNeverTakesTheLastDescriptorFromTheFile) {
    tree.write("c/DEV/FILE.WAD", "PWAD0123456789");
    const platformtest::ChildEnd end = platformtest::runInChild(
        [] {
            if (!platform::holdDirectory("C:\\DEV")) {
                return 0; // holding switched off: nothing to show
            }
            // Every descriptor above the lowest free one is in use: the file can have that one
            // only when the hold lets its own go.
            const int spare = dup(0);
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(spare);
            if (spare < 0 || setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                return 2;
            }
            platform::BlockFile file;
            const bool opened = platform::openBlockFile("C:\\DEV\\FILE.WAD", file);
            return opened && file.size == 14 ? 0 : 1;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
}

TEST_F(BlockFiles, ReadsTakeTheBytesAtTheirOffsetUpToTheEnd) {
    tree.write("c/DATA.BIN", "0123456789");
    platform::BlockFile file;
    ASSERT_TRUE(platform::openBlockFile("C:\\DATA.BIN", file));
    EXPECT_EQ(file.size, 10);
    struct Case {
        std::int64_t offset;
        std::size_t count;
        std::string bytes;
    };
    const Case cases[] = {
        {0, 4, "0123"}, {6, 4, "6789"}, {8, 10, "89"}, {10, 1, ""},
        {400, 3, ""},   {-1, 3, ""},    {3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
        std::string buffer(c.count, '\0');
        const platform::BlockReadCounts before = platform::blockReadCounts();
        const std::size_t got = platform::readBlockAt(file, c.offset, buffer.data(), c.count);
        EXPECT_EQ(buffer.substr(0, got), c.bytes);
        EXPECT_EQ(platform::blockReadCounts().bytes - before.bytes, c.bytes.size());
    }
    platform::closeBlockFile(file);
    char byte = 0;
    EXPECT_EQ(platform::readBlockAt(file, 0, &byte, 1), 0U) << "a closed file reads nothing";
}

} // namespace
