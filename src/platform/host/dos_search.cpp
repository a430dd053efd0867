// Find-first/find-next, file attributes and deletion over host directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/host/dos_host.h"
#include "platform/host/terminal.h"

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

// A directory being searched. Its entries are stat'ed by name relative to a descriptor: the
// held one, or one opened at the first stat (the host path serves when it cannot be opened).
struct SearchedDirectory {
    const std::string& host;
    int descriptor = -1;
    bool opened = false;
    bool own = false;
    explicit SearchedDirectory(const std::string& directory) : host(directory) {}
    // Without a descriptor of its own: the held one, else by path.
    SearchedDirectory(const std::string& directory, int heldDescriptor)
        : host(directory), descriptor(heldDescriptor), opened(true) {}
    SearchedDirectory(const SearchedDirectory&) = delete;
    SearchedDirectory& operator=(const SearchedDirectory&) = delete;
    ~SearchedDirectory() {
        if (own) {
            close(descriptor);
        }
    }
};

bool statByName(SearchedDirectory& directory, const std::string& name, struct stat& status,
                int flags) {
    if (!directory.opened) {
        directory.opened = true;
        directory.descriptor = host::heldDescriptor(directory.host);
        if (directory.descriptor < 0) {
            directory.descriptor = open(directory.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            directory.own = directory.descriptor >= 0;
        }
    }
    if (directory.descriptor >= 0) {
        return fstatat(directory.descriptor, name.c_str(), &status, flags) == 0;
    }
    const std::string path = host::joinedHostPath(directory.host, name);
    return (flags == 0 ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) == 0;
}

// The entry's identity (its own), and its mode and size with symbolic links followed; false
// for dangling links and anything else that cannot be stat'ed. A link takes a second stat.
bool statOf(SearchedDirectory& directory, host::DirEntry& entry, mode_t& mode, off_t& size) {
    struct stat status {};
    if (!statByName(directory, entry.host, status, AT_SYMLINK_NOFOLLOW)) {
        return false;
    }
    entry.identity = host::EntryIdentity{status.st_dev, status.st_ino};
    if (S_ISLNK(status.st_mode) && !statByName(directory, entry.host, status, 0)) {
        return false;
    }
    mode = status.st_mode;
    size = status.st_size;
    return true;
}

// What a find that stats it makes of an entry: false when it leaves the entry out.
bool checkedMatch(SearchedDirectory& directory, host::DirEntry& entry, std::uint8_t mask,
                  FoundFile& match) {
    mode_t mode = 0;
    off_t size = 0;
    if (!statOf(directory, entry, mode, size) || !describe(mode, size, entry.host, match) ||
        !wanted(match.attributes, mask)) {
        return false;
    }
    match.name = entry.dos;
    match.identity = {static_cast<std::uint64_t>(entry.identity.device),
                      static_cast<std::uint64_t>(entry.identity.inode)};
    match.checked = true;
    return true;
}

// A plain file or directory as its listed type and name describe it, for a find that leaves it
// unchecked.
FoundFile uncheckedMatch(const host::DirEntry& entry) {
    FoundFile match;
    match.attributes = entry.kind == host::EntryKind::Directory ? AttrDirectory : AttrArchive;
    match.attributes |= entry.host.starts_with('.') ? AttrHidden : 0;
    match.name = entry.dos;
    match.checked = false;
    return match;
}

// The matches among a listing's reachable entries, in DOS-name order. A find that stats its
// entries stats each as it is taken (see takeNext), so a caller that stops early stats no more
// than it took; only an entry whose type the listing does not know is stat'ed by a deferred
// find here, since its type decides whether it matches.
void collectMatches(const host::DosLocation& location, const dosnames::NamePattern& pattern,
                    std::uint8_t mask, FileCheck check, std::vector<FoundFile>& matches) {
    host::DirListing& listing = host::listingOf(location.host);
    if (listing.reachable.empty()) {
        return;
    }
    matches.reserve(matches.size() + listing.reachable.size());
    SearchedDirectory directory(location.host);
    for (const std::uint32_t index : listing.reachable) {
        host::DirEntry& entry = listing.entries[index];
        if (!mayBeWanted(entry, mask) || !dosnames::matchesPattern(entry.dos, pattern)) {
            continue;
        }
        if (check == FileCheck::Stat || entry.kind == host::EntryKind::File ||
            entry.kind == host::EntryKind::Directory) {
            matches.push_back(uncheckedMatch(entry));
            continue;
        }
        FoundFile match;
        if (checkedMatch(directory, entry, mask, match)) {
            matches.push_back(std::move(match));
        }
    }
}

// The host directory that holds a host path's last entry.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash == 0 ? 1 : slash);
}

// What a find that stats its entries makes of a match as it is taken: false when it leaves the
// entry out (it is gone, or not what the mask takes).
bool checkedOnTaking(const FindState& state, FoundFile& match) {
    host::DirEntry* entry = host::findEntry(state.directory, match.name);
    if (entry == nullptr) {
        return false;
    }
    SearchedDirectory directory(state.directory, host::heldDescriptor(state.directory));
    FoundFile checked;
    if (!checkedMatch(directory, *entry, state.attributeMask, checked)) {
        return false;
    }
    match = std::move(checked);
    return true;
}

bool takeNext(FindState& state, FoundFile& found) {
    while (state.next < state.matches.size()) {
        FoundFile& match = state.matches[state.next++];
        if (state.check == FileCheck::Stat && !match.checked && !checkedOnTaking(state, match)) {
            continue;
        }
        found = match;
        return true;
    }
    return false;
}

} // namespace

bool findFirst(std::string_view dosPattern, std::uint8_t attributeMask, FindState& state,
               FoundFile& found, FileCheck check) {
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
                state.matches.push_back({AttrDirectory, 0, dots, {}});
            }
        }
    }
    collectMatches(directory, pattern, attributeMask, check, state.matches);
    state.directory = std::move(directory.host);
    state.check = check;
    state.attributeMask = attributeMask;
    return takeNext(state, found);
}

bool findNext(FindState& state, FoundFile& found) {
    return takeNext(state, found);
}

FoundOpen openFoundFile(const FindState& state, FoundFile& found, std::uint8_t attributeMask,
                        BlockFile& file, OpenCheck check) {
    file = BlockFile{};
    if (found.checked) {
        return FoundOpen::Listed;
    }
    // The entry by its name in the directory searched: its names are held.
    const std::string& directory = state.directory;
    host::DirEntry* entry = host::findEntry(directory, found.name);
    if (entry == nullptr) {
        return FoundOpen::Gone;
    }
    if ((found.attributes & AttrDirectory) != 0) {
        SearchedDirectory searched(directory);
        FoundFile match;
        if (!checkedMatch(searched, *entry, attributeMask, match)) {
            return FoundOpen::Gone;
        }
        found = std::move(match);
        return FoundOpen::Listed;
    }
    host::EntryIdentity listed;
    if (check == OpenCheck::Listing && host::listedIdentity(directory, *entry, listed)) {
        const int descriptor = host::openListedFile(directory, *entry);
        if (descriptor >= 0) {
            entry->identity = listed;
            found = uncheckedMatch(*entry);
            found.identity = {static_cast<std::uint64_t>(listed.device),
                              static_cast<std::uint64_t>(listed.inode)};
            found.checked = true;
            file.descriptor = descriptor;
            file.size = -1;
            return FoundOpen::Opened;
        }
    }
    struct stat status {};
    bool followed = false;
    int descriptor = host::openRegularEntry(directory, *entry, status, followed);
    if (descriptor >= 0 && followed) {
        // It has become a link since it was listed: the entry's own identity is the link's.
        close(descriptor);
        descriptor = -1;
    }
    if (descriptor >= 0) {
        // Opened without following a link: the open file is the entry itself.
        entry->identity = host::EntryIdentity{status.st_dev, status.st_ino};
        host::noteStatOfListedFile(directory, *entry, status);
        if (!describe(status.st_mode, status.st_size, entry->host, found) ||
            !wanted(found.attributes, attributeMask)) {
            close(descriptor);
            return FoundOpen::Gone;
        }
        found.identity = {static_cast<std::uint64_t>(status.st_dev),
                          static_cast<std::uint64_t>(status.st_ino)};
        found.checked = true;
        file.descriptor = descriptor;
        file.size = static_cast<std::int64_t>(status.st_size);
        return FoundOpen::Opened;
    }
    // Not a plain file that opens here: what a find that stat'ed it would have made of it.
    SearchedDirectory searched(directory);
    FoundFile match;
    if (!checkedMatch(searched, *entry, attributeMask, match)) {
        return FoundOpen::Gone;
    }
    found = std::move(match);
    return FoundOpen::Listed;
}

bool holdDirectory(std::string_view dosPath) {
    // The whole path as directories ("D:" is D's current directory, not its root).
    std::string path(dosPath);
    path += path.empty() || path.back() == ':' ? ".\\" : "\\";
    host::DosLocation directory;
    std::string leaf;
    struct stat status {};
    // The way is taken by its held names: the open shows that it leads to a directory.
    return host::resolveParentByName(path, directory, leaf) &&
           host::holdDirectory(directory.host, status);
}

void releaseDirectory() {
    host::releaseHeldDirectory();
}

bool setFileAttributes(std::string_view dosPath, std::uint8_t attributes) {
    // Neither a volume label nor the directory bit can be set on a file.
    if ((attributes & (AttrVolume | AttrDirectory)) != 0) {
        return false;
    }
    const std::string path = host::resolveEntry(dosPath);
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &status) != 0) {
        return false;
    }
    // A symbolic link has no mode of its own, and its target is not the entry's to change: the
    // link is never read-only and cannot be made so.
    if (S_ISLNK(status.st_mode)) {
        return (attributes & AttrReadOnly) == 0;
    }
    mode_t mode = status.st_mode & 07777;
    mode = (attributes & AttrReadOnly) != 0 ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return chmod(path.c_str(), mode) == 0;
}

bool deleteFile(std::string_view dosPath) {
    const std::string path = host::resolveEntry(dosPath);
    struct stat own {};
    struct stat status {};
    if (path.empty() || lstat(path.c_str(), &own) != 0 || stat(path.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return false;
    }
    // DOS refuses to delete a read-only file; a link to a file is removed itself, and is never
    // read-only.
    if (!S_ISLNK(own.st_mode) && (status.st_mode & S_IWUSR) == 0) {
        return false;
    }
    const bool deleted = unlink(path.c_str()) == 0;
    host::forgetListing(parentOf(path));
    return deleted;
}

void forgetDirectoryNames() {
    host::forgetAllListings();
}

bool deleteFile(std::string_view dosPath, const FileIdentity& identity) {
    FileIdentity current;
    return identity.known() && identityOf(dosPath, current) && current == identity &&
           deleteFile(dosPath);
}

bool identityOf(std::string_view dosPath, FileIdentity& identity) {
    host::DosLocation parent;
    std::string leaf;
    if (!host::resolveParentByName(dosPath, parent, leaf) || leaf.empty() || leaf == "." ||
        leaf == "..") {
        return false;
    }
    host::DirEntry* entry = host::findEntry(parent, leaf);
    host::EntryIdentity own;
    if (entry == nullptr ||
        !host::identityOnDisk(host::joinedHostPath(parent.host, entry->host), own)) {
        return false;
    }
    entry->identity = own;
    identity = {static_cast<std::uint64_t>(own.device), static_cast<std::uint64_t>(own.inode)};
    return true;
}

bool directoryIdentityOf(std::string_view dosPath, FileIdentity& identity) {
    host::DosLocation location;
    if (dosPath.empty() || !host::resolveDirectory(dosPath, location)) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(location.status.st_dev),
                static_cast<std::uint64_t>(location.status.st_ino)};
    return true;
}

bool listedDirectoryIdentity(const FindState& state, const FoundFile& found,
                             FileIdentity& identity) {
    if ((found.attributes & AttrDirectory) == 0 || found.checked) {
        return false;
    }
    const host::DirEntry* entry = host::findEntry(state.directory, found.name);
    host::EntryIdentity listed;
    if (entry == nullptr || entry->kind != host::EntryKind::Directory ||
        !host::listedIdentity(state.directory, *entry, listed)) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(listed.device),
                static_cast<std::uint64_t>(listed.inode)};
    return true;
}

namespace {

// The entry of a DOS directory's names that has the identity on disk now: the entry last seen
// with it, checked on disk; then, should none have been seen with it, every reachable entry not
// seen yet. nullptr when there is none; valid until the next call into the layer.
host::DirEntry* entryWithIdentity(std::string_view dosDirectory, const FileIdentity& identity) {
    host::DosLocation location;
    if (!identity.known() || !host::resolveDirectory(dosDirectory, location)) {
        return nullptr;
    }
    const host::EntryIdentity wantedIdentity{static_cast<dev_t>(identity.device),
                                             static_cast<ino_t>(identity.inode)};
    host::DirListing& listing = host::listingOf(location.host);
    for (const bool unseen : {false, true}) {
        for (host::DirEntry& entry : listing.entries) {
            const bool notSeen = entry.identity == host::EntryIdentity{};
            const bool candidate =
                unseen ? entry.reachable && notSeen : entry.identity == wantedIdentity;
            if (!candidate) {
                continue;
            }
            host::EntryIdentity own;
            if (!host::identityOnDisk(host::joinedHostPath(location.host, entry.host), own)) {
                entry.identity = {};
                continue;
            }
            entry.identity = own;
            if (own == wantedIdentity) {
                return &entry;
            }
        }
    }
    return nullptr;
}

} // namespace

std::string dosNameFor(std::string_view dosDirectory, const FileIdentity& identity) {
    const host::DirEntry* entry = entryWithIdentity(dosDirectory, identity);
    return entry != nullptr && entry->reachable ? entry->dos : std::string{};
}

std::string hostNameFor(std::string_view dosDirectory, const FileIdentity& identity) {
    const host::DirEntry* entry = entryWithIdentity(dosDirectory, identity);
    return entry != nullptr ? host::cp437OfUtf8(entry->host) : std::string{};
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
