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

// The host path of the regular file that a DOS path names, or empty. A device, fifo, socket or
// directory is never opened: the directory read reports a plain entry's type, so a name that it
// reported as anything but a regular file is refused unopened, and an entry whose type it does
// not know (a link, or a file system without types) is looked at with a stat first.
std::string regularFilePath(std::string_view dosPath) {
    host::DosLocation parent;
    std::string leaf;
    if (!host::resolveParent(dosPath, parent, leaf) || leaf.empty() || leaf == "." ||
        leaf == "..") {
        return {};
    }
    const host::DirEntry* entry = host::findEntry(parent, leaf);
    if (entry == nullptr || entry->kind == host::EntryKind::Directory ||
        entry->kind == host::EntryKind::Special) {
        return {};
    }
    std::string path = host::joinedHostPath(parent.host, entry->host);
    if (entry->kind == host::EntryKind::Unknown) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return {};
        }
    }
    return path;
}

} // namespace

bool openBlockFile(std::string_view dosPath, BlockFile& file) {
    file = BlockFile{};
    const std::string path = regularFilePath(dosPath);
    if (path.empty()) {
        return false;
    }
    // O_NONBLOCK: should the entry have become a fifo since it was listed, the open does not
    // wait for a writer; the type check on the open descriptor then refuses it.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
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
