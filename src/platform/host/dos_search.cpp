// Find-first/find-next, file attributes and deletion over host directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/dos.h"
#include "platform/host/dos_host.h"
#include "platform/host/dos_names.h"

namespace platform {

namespace {

constexpr std::uint8_t SearchableBits = AttrHidden | AttrSystem | AttrDirectory;

bool wanted(std::uint8_t attributes, std::uint8_t mask) {
    return (attributes & SearchableBits & ~mask) == 0;
}

// The DOS attributes of a host entry from its mode and size; false for entries DOS cannot show
// (sockets, fifos, devices).
bool describe(mode_t mode, off_t size, std::string_view hostName, FoundFile& found) {
    const bool directory = S_ISDIR(mode);
    if (!directory && !S_ISREG(mode)) {
        return false;
    }
    found.attributes = directory ? AttrDirectory : AttrArchive;
    if ((mode & S_IWUSR) == 0) {
        found.attributes |= AttrReadOnly;
    }
    if (hostName.starts_with('.')) {
        found.attributes |= AttrHidden;
    }
    constexpr off_t Largest = std::numeric_limits<std::int32_t>::max();
    found.size = directory ? 0 : static_cast<std::int32_t>(std::min(size, Largest));
    return true;
}

// False when the entry's type, as its listing knows it, already rules it out: the mask does
// not take it, or DOS cannot show it. Such entries are never stat'ed.
bool mayBeWanted(const host::DirEntry& entry, std::uint8_t mask) {
    const std::uint8_t hidden = entry.host.starts_with('.') ? AttrHidden : 0;
    switch (entry.kind) {
    case host::EntryKind::Special:
        return false;
    case host::EntryKind::Directory:
        return wanted(AttrDirectory | hidden, mask);
    default:
        return wanted(hidden, mask);
    }
}

// A directory being searched. Its entries are stat'ed by name through a descriptor opened at
// the first stat (the host path serves when it cannot be opened).
struct SearchedDirectory {
    const host::DosLocation& location;
    std::uint64_t mark = 0; // the directory's change mark: 0 keeps no stat
    int descriptor = -1;
    bool opened = false;
};

bool statByName(SearchedDirectory& directory, const std::string& name, struct stat& status) {
    if (!directory.opened) {
        directory.opened = true;
        directory.descriptor =
            open(directory.location.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (directory.descriptor >= 0) {
        return fstatat(directory.descriptor, name.c_str(), &status, 0) == 0;
    }
    return stat(host::joinedHostPath(directory.location.host, name).c_str(), &status) == 0;
}

// A stat that the directory's watch covers: the watch sees changes made through this
// directory's own names, not those through a link's target, another name of a hard-linked
// file, or a file system mounted on the entry.
bool isCovered(const SearchedDirectory& directory, const host::DirEntry& entry,
               const struct stat& status) {
    return entry.kind != host::EntryKind::Unknown &&
           status.st_dev == directory.location.status.st_dev &&
           (S_ISDIR(status.st_mode) || status.st_nlink == 1);
}

// The entry's mode and size, following symbolic links; false for dangling links and anything
// else that cannot be stat'ed. Sizes and modes change without the directory's entries
// changing, so the stat kept in the entry serves only while the directory's mark stays.
bool statOf(SearchedDirectory& directory, const host::DirEntry& entry, mode_t& mode, off_t& size) {
    if (directory.mark != 0 && entry.statMark == directory.mark) {
        mode = entry.mode;
        size = entry.size;
        return true;
    }
    struct stat status {};
    if (!statByName(directory, entry.host, status)) {
        return false;
    }
    mode = status.st_mode;
    size = status.st_size;
    const bool keep = directory.mark != 0 && isCovered(directory, entry, status);
    entry.statMark = keep ? directory.mark : 0;
    entry.mode = mode;
    entry.size = size;
    return true;
}

// The matches among a listing's entries, in its DOS-name order.
void collectMatches(const host::DosLocation& location, const dosnames::NamePattern& pattern,
                    std::uint8_t mask, std::vector<FoundFile>& matches) {
    struct stat status = location.status;
    const std::uint64_t mark = host::changeMarkOf(location.host, status);
    const host::DirListing& listing = host::listingOf(location.host, status);
    if (listing.entries.empty()) {
        return;
    }
    matches.reserve(matches.size() + listing.entries.size());
    SearchedDirectory directory{location, mark};
    for (const host::DirEntry& entry : listing.entries) {
        mode_t mode = 0;
        off_t size = 0;
        FoundFile match;
        if (mayBeWanted(entry, mask) && dosnames::matchesPattern(entry.dos, pattern) &&
            statOf(directory, entry, mode, size) && describe(mode, size, entry.host, match) &&
            wanted(match.attributes, mask)) {
            match.name = entry.dos;
            matches.push_back(std::move(match));
        }
    }
    if (directory.descriptor >= 0) {
        close(directory.descriptor);
    }
}

// The host directory that holds a host path's last entry.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash == 0 ? 1 : slash);
}

bool takeNext(FindState& state, FoundFile& found) {
    if (state.next >= state.matches.size()) {
        return false;
    }
    found = state.matches[state.next++];
    return true;
}

} // namespace

bool findFirst(std::string_view dosPattern, std::uint8_t attributeMask, FindState& state,
               FoundFile& found) {
    state = FindState{};
    host::DosLocation directory;
    std::string patternText;
    if (!host::resolveParent(dosPattern, directory, patternText) || patternText.empty()) {
        return false;
    }
    const dosnames::NamePattern pattern = dosnames::patternOf(patternText);
    // Every directory but a root has "." and ".." first, as DOS keeps them.
    if (!directory.dosNames.empty() && (attributeMask & AttrDirectory) != 0) {
        for (const char* dots : {".", ".."}) {
            if (dosnames::matchesPattern(dots, pattern)) {
                state.matches.push_back({AttrDirectory, 0, dots});
            }
        }
    }
    collectMatches(directory, pattern, attributeMask, state.matches);
    return takeNext(state, found);
}

bool findNext(FindState& state, FoundFile& found) {
    return takeNext(state, found);
}

bool setFileAttributes(std::string_view dosPath, std::uint8_t attributes) {
    // Neither a volume label nor the directory bit can be set on a file.
    if ((attributes & (AttrVolume | AttrDirectory)) != 0) {
        return false;
    }
    const std::string path = host::resolveEntry(dosPath);
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return false;
    }
    mode_t mode = status.st_mode & 07777;
    mode = (attributes & AttrReadOnly) != 0 ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return chmod(path.c_str(), mode) == 0;
}

bool deleteFile(std::string_view dosPath) {
    const std::string path = host::resolveEntry(dosPath);
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // DOS refuses to delete a read-only file.
    if ((status.st_mode & S_IWUSR) == 0) {
        return false;
    }
    const bool deleted = unlink(path.c_str()) == 0;
    host::forgetListing(parentOf(path));
    return deleted;
}

std::filesystem::path hostPathOf(std::string_view dosPath) {
    host::DosLocation directory;
    if (dosPath.empty()) {
        return {};
    }
    if (host::resolveDirectory(dosPath, directory)) {
        return directory.host;
    }
    std::string existing = host::resolveEntry(dosPath);
    if (!existing.empty()) {
        return existing;
    }
    // A file not there yet: where it would be created.
    std::string leaf;
    if (!host::resolveParent(dosPath, directory, leaf)) {
        return {};
    }
    return host::newFilePath(directory.host, leaf);
}

} // namespace platform
