// Per-directory maps between host names and 8.3 DOS names, cached by host path.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/host/dos_host.h"
#include "platform/host/dos_names.h"

namespace platform::host {

namespace {

// What identifies one state of a directory's entries.
struct DirStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    off_t size = 0;

    bool operator==(const DirStamp&) const = default;
};

struct CachedListing {
    DirStamp stamp;
    // A listing read in the same clock tick as the directory's last change may have missed a
    // later change in that tick: it is read again at the next use.
    bool racy = false;
    DirListing listing;
};

std::unordered_map<std::string, CachedListing> listings;
const DirListing emptyListing;
// The last entry reached by name in a directory that cannot be read; like a listing, valid
// until the next call into the layer.
DirEntry probedEntry;
std::size_t directoryReads = 0;

std::int64_t nanosecondsOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The change time moves with every change of the entries. File systems with whole-second times
// get a wide window, the others a few ticks of the kernel's coarse clock.
bool isRacy(const DirStamp& stamp, std::int64_t readAtNs) {
    const bool coarse = stamp.changedNs % 1'000'000'000 == 0;
    const std::int64_t window = coarse ? 2'000'000'000 : 20'000'000;
    return readAtNs - stamp.changedNs < window;
}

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

// The directory's entries but "." and ".." and this process's temporary files, in host byte
// order (the order that DOS names are assigned in).
std::vector<DirEntry> readHostEntries(const std::string& directory, bool& readable) {
    std::vector<DirEntry> entries;
    ++directoryReads;
    DIR* stream = opendir(directory.c_str());
    readable = stream != nullptr;
    if (stream == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !name.starts_with(TemporaryPrefix)) {
            entries.push_back({std::string(name), {}, kindOf(entry->d_type)});
        }
    }
    closedir(stream);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.host < b.host; });
    return entries;
}

DirListing buildListing(const std::string& directory) {
    DirListing listing;
    std::vector<DirEntry> read = readHostEntries(directory, listing.readable);
    std::vector<std::string> hostNames;
    hostNames.reserve(read.size());
    for (const DirEntry& entry : read) {
        hostNames.push_back(entry.host);
    }
    const std::vector<std::string> dosNames = dosnames::assignDosNames(hostNames);
    listing.entries.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!dosNames[i].empty()) {
            read[i].dos = dosNames[i];
            listing.entries.push_back(std::move(read[i]));
        }
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.dos < b.dos; });
    return listing;
}

// In a directory that can be searched but not read, the entry that a valid 8.3 name reaches
// as it was given, upper-cased or lower-cased; nullptr when none is there.
const DirEntry* probeEntry(const std::string& directory, std::string_view dosName,
                           const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view host :
         {std::string_view(dosName), std::string_view(name), std::string_view(lower)}) {
        struct stat status {};
        if (lstat(joinedHostPath(directory, host).c_str(), &status) == 0) {
            probedEntry = DirEntry{std::string(host), name, EntryKind::Unknown};
            return &probedEntry;
        }
    }
    return nullptr;
}

} // namespace

const DirListing& listingOf(const std::string& directory) {
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) {
        status = {};
    }
    return listingOf(directory, status);
}

const DirListing& listingOf(const std::string& directory, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) {
        listings.erase(directory);
        return emptyListing;
    }
    const DirStamp stamp{status.st_dev, status.st_ino, nanosecondsOf(status.st_mtim),
                         nanosecondsOf(status.st_ctim), status.st_size};
    auto found = listings.find(directory);
    if (found != listings.end() && found->second.stamp == stamp && !found->second.racy) {
        return found->second.listing;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    CachedListing& cached = listings[directory];
    cached.stamp = stamp;
    cached.listing = buildListing(directory);
    cached.racy = isRacy(stamp, nanosecondsOf(now));
    return cached.listing;
}

std::size_t directoryReadCount() {
    return directoryReads;
}

void forgetAllListings() {
    listings.clear();
}

void forgetListing(const std::string& directory) {
    listings.erase(directory);
}

const DirEntry* findEntry(const DosLocation& directory, std::string_view dosName) {
    const DirListing& listing = listingOf(directory.host, directory.status);
    const std::string name = dosnames::shortFormOf(dosName);
    const auto found = std::lower_bound(
        listing.entries.begin(), listing.entries.end(), name,
        [](const DirEntry& entry, const std::string& wanted) { return entry.dos < wanted; });
    if (found != listing.entries.end() && found->dos == name) {
        return &*found;
    }
    if (listing.readable || !dosnames::isValidShortName(name)) {
        return nullptr;
    }
    return probeEntry(directory.host, dosName, name);
}

} // namespace platform::host
