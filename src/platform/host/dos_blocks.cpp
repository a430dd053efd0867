// Block files: a regular file read in a few large pieces at given offsets, straight into the
// caller's buffer, its size known from the open. A WAD's header and lump directory and the WAD
// info file are read this way: one call per piece, no seek, no copy through a stream buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"
#include "platform/host/dos_host.h"

namespace platform {
namespace {

BlockReadCounts counts;

// The regular file that a DOS path names, opened for block reads; -1 otherwise. The directories
// on the way are taken by their held names: the open shows whether the way is still there.
int openRegularFileAt(std::string_view dosPath, struct stat& status) {
    host::DosLocation parent;
    std::string leaf;
    if (!host::resolveParentByName(dosPath, parent, leaf) || leaf.empty() || leaf == "." ||
        leaf == "..") {
        return -1;
    }
    const host::DirEntry* entry = host::findEntry(parent, leaf);
    bool followed = false;
    return entry == nullptr ? -1 : host::openRegularEntry(parent.host, *entry, status, followed);
}

} // namespace

namespace host {

// A device, fifo, socket or directory is never opened: the directory read reports a plain
// entry's type, so an entry that it reported as anything but a regular file is refused
// unopened, and an entry whose type it does not know (a link, or a file system without types)
// is looked at with a stat first. A plain file is opened without following links; should it have
// become a link since it was listed, it is taken as an entry of unknown type.
int openRegularEntry(const std::string& directory, const DirEntry& entry, struct stat& status,
                     bool& followed) {
    followed = false;
    if (entry.kind == EntryKind::Directory || entry.kind == EntryKind::Special) {
        return -1;
    }
    const int held = heldDescriptor(directory);
    const std::string path = held >= 0 ? std::string{} : joinedHostPath(directory, entry.host);
    const int at = held >= 0 ? held : AT_FDCWD;
    const char* name = held >= 0 ? entry.host.c_str() : path.c_str();
    // O_NONBLOCK: should the entry have become a fifo since it was listed, the open does not
    // wait for a writer; the type check on the open descriptor then refuses it.
    constexpr int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int descriptor = -1;
    bool following = entry.kind != EntryKind::File;
    if (!following) {
        descriptor = openat(at, name, Flags | O_NOFOLLOW);
        following = descriptor < 0 && errno == ELOOP;
    }
    if (following) {
        followed = true;
        if (fstatat(at, name, &status, 0) != 0 || !S_ISREG(status.st_mode)) {
            return -1;
        }
        descriptor = openat(at, name, Flags);
    }
    if (descriptor < 0) {
        if (held >= 0 && (errno == EMFILE || errno == ENFILE)) {
            // The hold must never cost the caller its file: with no descriptor left, the
            // directory is let go and the file opened by path, as without a hold.
            releaseHeldDirectory();
            return openRegularEntry(directory, entry, status, followed);
        }
        failOnWantOfResources();
        return -1;
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int openListedFile(const std::string& directory, const DirEntry& entry) {
    const int held = heldDescriptor(directory);
    if (held < 0 || entry.kind != EntryKind::File) {
        return -1;
    }
    // As openRegularEntry opens a plain file: an entry that has become a fifo does not wait for
    // a writer, and one that has become a link is not followed (ELOOP).
    constexpr int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
    return openat(held, entry.host.c_str(), Flags);
}

} // namespace host

bool checkBlockFile(BlockFile& file) {
    struct stat status {};
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    file.size = static_cast<std::int64_t>(status.st_size);
    return true;
}

bool openBlockFile(std::string_view dosPath, BlockFile& file) {
    file = BlockFile{};
    struct stat status {};
    const int descriptor = openRegularFileAt(dosPath, status);
    if (descriptor < 0) {
        return false;
    }
    file.descriptor = descriptor;
    file.size = static_cast<std::int64_t>(status.st_size);
    return true;
}

std::size_t readBlockAt(const BlockFile& file, std::int64_t offset, void* buffer,
                        std::size_t count) {
    if (file.descriptor < 0 || offset < 0) {
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(file.descriptor, bytes + done, count - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        ++counts.reads;
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    counts.bytes += done;
    return done;
}

void closeBlockFile(BlockFile& file) {
    if (file.descriptor >= 0) {
        close(file.descriptor);
    }
    file = BlockFile{};
}

BlockReadCounts blockReadCounts() {
    return counts;
}

} // namespace platform
