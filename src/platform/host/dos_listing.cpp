// The names of host directories, read once per run at first use and held, as DOSBox holds them.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unordered_map>

#include "platform/host/dos_host.h"
#include "platform/host/dos_names.h"

namespace platform::host {

namespace {

std::unordered_map<std::string, DirListing> listings;
DirListing emptyListing;
// The last entry reached by name in a directory that cannot be read; like a listing, valid
// until the next call into the layer.
DirEntry probedEntry;
std::size_t directoryReads = 0;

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

// Names every entry in order and sorts the reachable ones by DOS name; of entries with one DOS
// name only the first is reachable, as DOSBox opens only the first.
void nameEntries(DirListing& listing) {
    std::vector<std::string> hosts;
    hosts.reserve(listing.entries.size());
    for (const DirEntry& entry : listing.entries) {
        hosts.push_back(entry.host);
    }
    const std::vector<std::string> names = dosnames::assignDosNames(hosts);
    listing.reachable.clear();
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        DirEntry& entry = listing.entries[i];
        entry.dos = names[i];
        entry.reachable = dosnames::isOpenableName(entry.dos);
        if (entry.reachable) {
            listing.reachable.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // By name, then by place: the first entry of a name stays, the later ones are dropped.
    std::stable_sort(listing.reachable.begin(), listing.reachable.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         return listing.entries[a].dos < listing.entries[b].dos;
                     });
    const auto sameName = [&](std::uint32_t a, std::uint32_t b) {
        return listing.entries[a].dos == listing.entries[b].dos;
    };
    const auto end = std::unique(listing.reachable.begin(), listing.reachable.end(), sameName);
    for (auto later = end; later != listing.reachable.end(); ++later) {
        listing.entries[*later].reachable = false;
    }
    listing.reachable.erase(end, listing.reachable.end());
}

// Every entry of the directory in the order the directory read returns them, never sorted:
// DOSBox numbers aliases in that order. This process's temporary files are left out: they
// exist only while a write is in progress, and DOSBox never sees them. False when the directory
// cannot be read; refused is then true when it was refused for want of permission.
bool readEntries(const std::string& directory, DirListing& listing, bool& refused) {
    ++directoryReads;
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr) {
        refused = errno == EACCES || errno == EPERM;
        return false;
    }
    errno = 0;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(TemporaryPrefix)) {
            listing.entries.push_back({std::string(name), {}, kindOf(entry->d_type), false, {}});
        }
    }
    const bool complete = errno == 0;
    closedir(stream);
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
    if (!read && !refused) {
        // Not there, not a directory, or no descriptor left: nothing is held, the next use
        // tries again.
        if (old != nullptr) {
            listings.erase(directory);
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
    return kept;
}

} // namespace

DirListing& listingOf(const std::string& directory) {
    const auto found = listings.find(directory);
    if (found != listings.end() && !found->second.stale) {
        return found->second;
    }
    return readListing(directory, found == listings.end() ? nullptr : &found->second);
}

std::size_t directoryReadCount() {
    return directoryReads;
}

void forgetAllListings() {
    listings.clear();
}

void forgetListing(const std::string& directory) {
    const auto found = listings.find(directory);
    if (found != listings.end()) {
        found->second.stale = true;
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
    DirListing& listing = listingOf(directory.host);
    const std::string name = dosnames::upperCased(dosName);
    const auto found = std::lower_bound(listing.reachable.begin(), listing.reachable.end(), name,
                                        [&](std::uint32_t entry, const std::string& wanted) {
                                            return listing.entries[entry].dos < wanted;
                                        });
    if (found != listing.reachable.end() && listing.entries[*found].dos == name) {
        return &listing.entries[*found];
    }
    if (listing.readable) {
        return nullptr;
    }
    return probeEntry(directory.host, dosName, name);
}

} // namespace platform::host
