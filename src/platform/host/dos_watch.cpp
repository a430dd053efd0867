// Change marks of searched directories, from inotify watches: a search keeps the stats it took
// of a directory's entries until the kernel reports a change to one of them.
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/host/dos_host.h"

namespace platform::host {

namespace {

// Every change to an entry's size, mode or name made through the directory.
constexpr std::uint32_t WatchedEvents = IN_ATTRIB | IN_MODIFY | IN_CREATE | IN_DELETE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change passes through this machine's kernel, so that a watch sees
// it. Network and FUSE file systems are not here: changes made elsewhere reach no watch, so
// their entries are stat'ed at every search.
constexpr std::array<unsigned long, 9> LocalFileSystems = {
    0xEF53,     // ext2, ext3, ext4
    0x58465342, // xfs
    0x9123683E, // btrfs
    0xF2F52010, // f2fs
    0x2FC12FC1, // zfs
    0x01021994, // tmpfs
    0x794C7630, // overlay
    0x4D44,     // vfat
    0x2011BAB0, // exfat
};

// The watch of one host directory, for the directory it was made for.
struct Watch {
    int descriptor = -1; // -1: not watched, its entries are stat'ed at every use
    dev_t device = 0;
    ino_t inode = 0;
};

struct WatchTable {
    int instance = -1;
    bool unavailable = false;
    std::unordered_map<std::string, Watch> byDirectory;
    std::unordered_map<int, std::uint64_t> marks; // by watch descriptor
    std::uint64_t lastMark = 0;
};

WatchTable watches;
bool forked = false;
bool forkHandlerInstalled = false;

// Marks never repeat, not even after the watches were dropped: a stat or a walk step kept under
// an old mark must never match a new one.
void dropWatches() {
    if (watches.instance >= 0) {
        close(watches.instance);
    }
    const std::uint64_t lastMark = watches.lastMark;
    watches = WatchTable{};
    watches.lastMark = lastMark;
}

void noteFork() {
    forked = true;
}

// The inotify instance, made at first use; -1 when the system gives none. A child made by fork
// shares its parent's instance and must not read it (the events it took would be lost to the
// parent): it makes its own.
int watchInstance() {
    if (forked) {
        forked = false;
        dropWatches();
    }
    if (watches.instance < 0 && !watches.unavailable) {
        watches.instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watches.unavailable = watches.instance < 0;
        if (!forkHandlerInstalled) {
            forkHandlerInstalled = pthread_atfork(nullptr, nullptr, noteFork) == 0;
        }
        if (!forkHandlerInstalled) {
            dropWatches();
            watches.unavailable = true;
        }
    }
    return watches.instance;
}

void noteEvent(const inotify_event& event) {
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        for (auto& [descriptor, mark] : watches.marks) {
            mark = ++watches.lastMark;
        }
        return;
    }
    const auto found = watches.marks.find(event.wd);
    if (found == watches.marks.end()) {
        return;
    }
    if ((event.mask & IN_IGNORED) != 0) {
        watches.marks.erase(found); // the directory is gone: a new watch gets a new mark
    } else {
        found->second = ++watches.lastMark;
    }
}

// Takes every pending event: each moves the mark of its directory.
void takeEvents(int instance) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(instance, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return;
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(length);) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            noteEvent(event);
            at += sizeof event + event.len;
        }
    }
}

bool isLocalFileSystem(const std::string& directory) {
    struct statfs system {};
    if (statfs(directory.c_str(), &system) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(system.f_type);
    return std::find(LocalFileSystems.begin(), LocalFileSystems.end(), type) !=
           LocalFileSystems.end();
}

// A watch for a directory. A change between the caller's stat and the watch would reach no
// watch, so the stat is taken again once the watch is there.
Watch newWatch(int instance, const std::string& directory, struct stat& status) {
    Watch watch{-1, status.st_dev, status.st_ino};
    if (!isLocalFileSystem(directory)) {
        return watch;
    }
    watch.descriptor = inotify_add_watch(instance, directory.c_str(), WatchedEvents);
    if (watch.descriptor < 0) {
        return watch;
    }
    // Stats kept before the watch existed (or under another path of the same directory) may
    // have missed changes: a fresh mark matches none of them.
    watches.marks[watch.descriptor] = ++watches.lastMark;
    if (stat(directory.c_str(), &status) != 0) {
        status = {};
    }
    return watch;
}

} // namespace

void takeChanges() {
    const int instance = watchInstance();
    if (instance >= 0) {
        takeEvents(instance);
    }
}

std::uint64_t changeMarkOf(const std::string& directory, struct stat& status) {
    const int instance = watchInstance();
    if (instance < 0 || !S_ISDIR(status.st_mode)) {
        return 0;
    }
    Watch& watch = watches.byDirectory[directory];
    const bool sameDirectory = watch.device == status.st_dev && watch.inode == status.st_ino;
    const bool lost = watch.descriptor >= 0 && !watches.marks.contains(watch.descriptor);
    if (!sameDirectory || lost) {
        watch = newWatch(instance, directory, status);
    }
    return watch.descriptor < 0 ? 0 : watches.marks[watch.descriptor];
}

std::uint64_t knownMarkOf(const std::string& directory) {
    if (forked) {
        return 0;
    }
    const auto watch = watches.byDirectory.find(directory);
    if (watch == watches.byDirectory.end() || watch->second.descriptor < 0) {
        return 0;
    }
    const auto mark = watches.marks.find(watch->second.descriptor);
    return mark == watches.marks.end() ? 0 : mark->second;
}

void forgetAllWatches() {
    dropWatches();
}

} // namespace platform::host
