// The names of host directories, read once per run at first use and held, as DOSBox holds them.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos_names.h"
#include "platform/host/dos_host.h"

namespace platform::host {

namespace {

std::unordered_map<std::string, DirListing> listings;
// The listing asked for last, as a search asks for one directory many times in a row; the
// map's nodes stay where they are until erased, and every erase drops it.
std::string lastDirectory;
DirListing* lastListing = nullptr;
// Changes whenever names already held change or are dropped.
std::uint64_t heldNamesGeneration = 0;
// The place in a reachable list after the entry found last: the files of a search are asked
// for in the list's order. Only a hint: the name there is checked.
std::size_t nextReachable = 0;
DirListing emptyListing;
// The last entry reached by name in a directory that cannot be read; like a listing, valid
// until the next call into the layer.
DirEntry probedEntry;
std::size_t directoryReads = 0;

// The directory held open while a caller works through it.
struct HeldDirectory {
    std::string host;
    int descriptor = -1;
    struct stat status {};
    bool namesRead = false; // its read position is past the names: rewound before a new read
};
HeldDirectory held;

// Buffer for the directory read: glibc's readdir uses the same size, so one call reads a
// directory of several hundred entries.
constexpr std::size_t ReadBufferSize = 32768;

EntryKind kindOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Directory;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        return EntryKind::Special;
    default:
        return EntryKind::Unknown; // a link, or a file system that does not report types
    }
}

bool isDotEntry(std::string_view host) {
    return host == "." || host == "..";
}

// nameEntries for the common directory that needs no alias (see NamingDialect::plainDosName):
// the entries are sorted by name once, which shows that no two names are equal and orders the
// reachable ones. False when some name needs an alias; the names are then unfinished.
bool nameEntriesWithoutAliases(const dosnames::NamingDialect& dialect, DirListing& listing) {
    std::vector<std::uint32_t>& named = listing.reachable;
    named.clear();
    named.reserve(listing.entries.size());
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        DirEntry& entry = listing.entries[i];
        if (isDotEntry(entry.host)) {
            entry.dos = entry.host;
            entry.reachable = false;
        } else if (dialect.plainDosName(entry.host, entry.dos)) {
            named.push_back(static_cast<std::uint32_t>(i));
        } else {
            return false;
        }
    }
    const auto byName = [&](std::uint32_t a, std::uint32_t b) {
        return listing.entries[a].dos < listing.entries[b].dos;
    };
    std::sort(named.begin(), named.end(), byName);
    const auto sameName = [&](std::uint32_t a, std::uint32_t b) {
        return listing.entries[a].dos == listing.entries[b].dos;
    };
    if (std::adjacent_find(named.begin(), named.end(), sameName) != named.end()) {
        return false;
    }
    for (const std::uint32_t index : named) {
        DirEntry& entry = listing.entries[index];
        entry.reachable = dialect.isOpenableName(entry.dos);
    }
    std::erase_if(named, [&](std::uint32_t index) { return !listing.entries[index].reachable; });
    return true;
}

// Of entries that share a DOS name, the one the dialect says a DOS program reaches by it;
// without the dialect's word, the first read. Asked only when names repeat.
std::vector<bool> reachedByName(const dosnames::NamingDialect& dialect, const DirListing& listing) {
    std::vector<std::string> names;
    names.reserve(listing.entries.size());
    for (const DirEntry& entry : listing.entries) {
        names.push_back(entry.dos);
    }
    if (dialect.reachedByName != nullptr) {
        return dialect.reachedByName(names);
    }
    std::vector<bool> reached(names.size());
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        reached[i] = seen.insert(names[i]).second;
    }
    return reached;
}

// Names every entry in order by the naming dialect and sorts the reachable ones by DOS name; of
// entries with one DOS name only the one that the dialect's lookup reaches is reachable, so
// what is listed, what is opened and what DOSBox opens by that name are one file.
void nameEntries(DirListing& listing) {
    const dosnames::NamingDialect& dialect = dosnames::namingDialect();
    if (nameEntriesWithoutAliases(dialect, listing)) {
        return;
    }
    std::vector<std::string> hosts;
    hosts.reserve(listing.entries.size());
    for (const DirEntry& entry : listing.entries) {
        hosts.push_back(entry.host);
    }
    std::vector<std::string> names = dialect.assignDosNames(hosts);
    listing.reachable.clear();
    listing.reachable.reserve(listing.entries.size());
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        DirEntry& entry = listing.entries[i];
        entry.dos = std::move(names[i]);
        entry.reachable = dialect.isOpenableName(entry.dos);
        if (entry.reachable) {
            listing.reachable.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::sort(listing.reachable.begin(), listing.reachable.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                  const int order = listing.entries[a].dos.compare(listing.entries[b].dos);
                  return order < 0 || (order == 0 && a < b);
              });
    const auto sameName = [&](std::uint32_t a, std::uint32_t b) {
        return listing.entries[a].dos == listing.entries[b].dos;
    };
    if (std::adjacent_find(listing.reachable.begin(), listing.reachable.end(), sameName) ==
        listing.reachable.end()) {
        return;
    }
    const std::vector<bool> reached = reachedByName(dialect, listing);
    std::erase_if(listing.reachable, [&](std::uint32_t index) {
        DirEntry& entry = listing.entries[index];
        entry.reachable = reached[index];
        return !entry.reachable;
    });
}

// Every entry of the directory in the order the directory read returns them, never sorted:
// DOSBox numbers aliases in that order. This process's temporary files are left out: they
// exist only while a write is in progress, and DOSBox never sees them. False when the directory
// cannot be read; refused is then true when it was refused for want of permission. A held
// directory is read through its descriptor; any other is opened for the read alone.
bool readEntries(const std::string& directory, DirListing& listing, bool& refused) {
    ++directoryReads;
    int descriptor = heldDescriptor(directory);
    const bool own = descriptor < 0;
    if (own) {
        descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            // A process out of descriptors or memory cannot read the directory, which is not
            // the same as an empty one: taken as empty, a rebuild would drop every file of it
            // from the WAD info file. The run ends as on any want of memory.
            failOnWantOfResources();
            refused = errno == EACCES || errno == EPERM;
            return false;
        }
    } else if (held.namesRead && lseek(descriptor, 0, SEEK_SET) != 0) {
        return false;
    }
    held.namesRead = held.namesRead || !own;
    alignas(dirent64) static char buffer[ReadBufferSize];
    bool complete = true;
    for (;;) {
        const ssize_t got = getdents64(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == ENOMEM) {
            if (own) {
                close(descriptor);
            }
            errno = ENOMEM;
            failOnWantOfResources();
        }
        if (got <= 0) {
            complete = got == 0;
            break;
        }
        std::size_t records = 0;
        for (ssize_t at = 0; at < got; ++records) {
            at += reinterpret_cast<const dirent64*>(buffer + at)->d_reclen;
        }
        // Grown geometrically: a reserve of exactly each batch would copy the whole list once
        // per batch, which made a directory of many thousand entries quadratic to read.
        const std::size_t wanted = listing.entries.size() + records;
        if (wanted > listing.entries.capacity()) {
            listing.entries.reserve(std::max(wanted, 2 * listing.entries.capacity()));
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (!name.starts_with(TemporaryPrefix)) {
                listing.entries.push_back(
                    {std::string(name), {}, kindOf(entry->d_type), false, {}, entry->d_ino});
            }
        }
    }
    if (own) {
        close(descriptor);
    }
    return complete;
}

// In a directory that can be searched but not read, the entry that a valid 8.3 name reaches
// as it was given, upper-cased or lower-cased; nullptr when none is there.
DirEntry* probeEntry(const std::string& directory, std::string_view dosName,
                     const std::string& name) {
    if (!dosnames::isValidShortName(name)) {
        return nullptr;
    }
    std::string lower = name;
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view host :
         {std::string_view(dosName), std::string_view(name), std::string_view(lower)}) {
        struct stat status {};
        if (lstat(joinedHostPath(directory, host).c_str(), &status) == 0) {
            probedEntry = DirEntry{std::string(host), name, EntryKind::Unknown, true,
                                   EntryIdentity{status.st_dev, status.st_ino}};
            return &probedEntry;
        }
    }
    return nullptr;
}

// The listing of a directory read now; identities seen under the old listing are kept for the
// host names that are still there.
DirListing& readListing(const std::string& directory, DirListing* old) {
    DirListing fresh;
    bool refused = false;
    const bool read = readEntries(directory, fresh, refused);
    if (old != nullptr) {
        ++heldNamesGeneration;
    }
    if (!read && !refused) {
        // Not there, not a directory, or no descriptor left: nothing is held, the next use
        // tries again.
        if (old != nullptr) {
            listings.erase(directory);
            lastListing = nullptr;
        }
        emptyListing = DirListing{};
        return emptyListing;
    }
    if (!read) {
        fresh = DirListing{};
        fresh.readable = false;
    }
    nameEntries(fresh);
    if (old != nullptr) {
        std::unordered_map<std::string_view, EntryIdentity> seen;
        for (const DirEntry& entry : old->entries) {
            seen.emplace(entry.host, entry.identity);
        }
        for (DirEntry& entry : fresh.entries) {
            if (const auto found = seen.find(entry.host); found != seen.end()) {
                entry.identity = found->second;
            }
        }
    }
    DirListing& kept = listings[directory];
    kept = std::move(fresh);
    lastDirectory = directory;
    lastListing = &kept;
    return kept;
}

} // namespace

bool holdDirectory(const std::string& directory, struct stat& status) {
    if (held.descriptor >= 0 && held.host == directory) {
        status = held.status;
        return true;
    }
    releaseHeldDirectory();
    if (holdSwitchedOff()) {
        return false;
    }
    const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    if (fstat(descriptor, &held.status) != 0) {
        close(descriptor);
        return false;
    }
    held.host = directory;
    held.descriptor = descriptor;
    // Names held from before were read through another descriptor: this one is at the start.
    held.namesRead = false;
    status = held.status;
    return true;
}

void releaseHeldDirectory() {
    if (held.descriptor >= 0) {
        close(held.descriptor);
    }
    held = HeldDirectory{};
}

int heldDescriptor(const std::string& directory) {
    return held.descriptor >= 0 && held.host == directory ? held.descriptor : -1;
}

bool heldStatus(const std::string& directory, struct stat& status) {
    if (heldDescriptor(directory) < 0) {
        return false;
    }
    status = held.status;
    return true;
}

namespace {

// Whether the listings of a device give the identities that a stat gives.
enum class ListedIdentities : std::uint8_t { Agree, Disagree };
std::vector<std::pair<dev_t, ListedIdentities>> deviceListings;

const ListedIdentities* listedIdentitiesOf(dev_t device) {
    for (const auto& [known, listed] : deviceListings) {
        if (known == device) {
            return &listed;
        }
    }
    return nullptr;
}

// File systems whose directory read gives each entry the inode number of its stat.
bool listsStatInodes(const struct statfs& system) {
    switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool listedIdentity(const std::string& directory, const DirEntry& entry, EntryIdentity& identity) {
    const bool plain = entry.kind == EntryKind::File || entry.kind == EntryKind::Directory;
    if (!plain || entry.listedInode == 0 || heldDescriptor(directory) < 0) {
        return false;
    }
    const ListedIdentities* listed = listedIdentitiesOf(held.status.st_dev);
    if (listed == nullptr || *listed != ListedIdentities::Agree) {
        return false;
    }
    identity = EntryIdentity{held.status.st_dev, entry.listedInode};
    return true;
}

void noteStatOfListedFile(const std::string& directory, const DirEntry& entry,
                          const struct stat& status) {
    if (entry.kind != EntryKind::File || heldDescriptor(directory) < 0 ||
        listedIdentitiesOf(held.status.st_dev) != nullptr) {
        return;
    }
    struct statfs system {};
    const bool agree = entry.listedInode == status.st_ino && status.st_dev == held.status.st_dev &&
                       fstatfs(held.descriptor, &system) == 0 && listsStatInodes(system);
    deviceListings.emplace_back(held.status.st_dev,
                                agree ? ListedIdentities::Agree : ListedIdentities::Disagree);
}

bool holdSwitchedOff() {
    static const bool off = [] {
        const char* value = std::getenv("KESTREL_NO_DIRECTORY_HOLD");
        return value != nullptr && *value != '\0';
    }();
    return off;
}

bool statFollowingLinks(const std::string& path, struct stat& status) {
    const std::size_t slash = path.rfind('/');
    if (held.descriptor >= 0 && slash != std::string::npos && slash + 1 < path.size() &&
        std::string_view(path).substr(0, slash) == held.host) {
        return fstatat(held.descriptor, path.c_str() + slash + 1, &status, 0) == 0;
    }
    return stat(path.c_str(), &status) == 0;
}

DirListing& listingOf(const std::string& directory) {
    if (lastListing != nullptr && !lastListing->stale && directory == lastDirectory) {
        return *lastListing;
    }
    const auto found = listings.find(directory);
    if (found != listings.end() && !found->second.stale) {
        lastDirectory = directory;
        lastListing = &found->second;
        return found->second;
    }
    return readListing(directory, found == listings.end() ? nullptr : &found->second);
}

std::uint64_t namesGeneration() {
    return heldNamesGeneration;
}

std::size_t directoryReadCount() {
    return directoryReads;
}

void forgetAllListings() {
    listings.clear();
    lastListing = nullptr;
    ++heldNamesGeneration;
    releaseHeldDirectory();
}

void forgetListing(const std::string& directory) {
    const auto found = listings.find(directory);
    if (found != listings.end()) {
        found->second.stale = true;
        ++heldNamesGeneration;
    }
}

void noteNewEntry(const std::string& directory, std::string_view hostName) {
    const auto found = listings.find(directory);
    if (found == listings.end() || found->second.stale || !found->second.readable) {
        return;
    }
    DirListing& listing = found->second;
    for (const DirEntry& entry : listing.entries) {
        if (entry.host == hostName) {
            return;
        }
    }
    listing.entries.push_back({std::string(hostName), {}, EntryKind::Unknown, false, {}});
    nameEntries(listing);
    ++heldNamesGeneration;
}

bool identityOnDisk(const std::string& path, EntryIdentity& identity) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return false;
    }
    identity = EntryIdentity{status.st_dev, status.st_ino};
    return true;
}

DirEntry* findEntry(const DosLocation& directory, std::string_view dosName) {
    return findEntry(directory.host, dosName);
}

DirEntry* findEntry(const std::string& directory, std::string_view dosName) {
    DirListing& listing = listingOf(directory);
    // The names are held upper-cased; most names asked for are so already (found names).
    std::string upperName;
    std::string_view name = dosName;
    if (std::any_of(dosName.begin(), dosName.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        upperName = dosnames::upperCased(dosName);
        name = upperName;
    }
    // Reachable names are distinct: an entry of the name, wherever it is found, is the one.
    if (nextReachable < listing.reachable.size() &&
        listing.entries[listing.reachable[nextReachable]].dos == name) {
        return &listing.entries[listing.reachable[nextReachable++]];
    }
    const auto found = std::lower_bound(listing.reachable.begin(), listing.reachable.end(), name,
                                        [&](std::uint32_t entry, std::string_view wanted) {
                                            return listing.entries[entry].dos < wanted;
                                        });
    if (found != listing.reachable.end() && listing.entries[*found].dos == name) {
        nextReachable = static_cast<std::size_t>(found - listing.reachable.begin()) + 1;
        return &listing.entries[*found];
    }
    if (listing.readable) {
        return nullptr;
    }
    return probeEntry(directory, dosName, std::string(name));
}

bool reachedByProbe(const DirEntry& entry) {
    return &entry == &probedEntry;
}

} // namespace platform::host
