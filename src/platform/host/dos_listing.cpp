// Per-directory maps between host names and 8.3 DOS names, cached by host path.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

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

std::vector<std::string> readHostNames(const std::filesystem::path& directory, bool& readable) {
    std::vector<std::string> names;
    ++directoryReads;
    DIR* stream = opendir(directory.c_str());
    readable = stream != nullptr;
    if (stream == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !name.starts_with(TemporaryPrefix)) {
            names.emplace_back(name);
        }
    }
    closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

DirListing buildListing(const std::filesystem::path& directory) {
    DirListing listing;
    const std::vector<std::string> hostNames = readHostNames(directory, listing.readable);
    const std::vector<std::string> dosNames = dosnames::assignDosNames(hostNames);
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        if (!dosNames[i].empty()) {
            listing.entries.push_back({hostNames[i], dosNames[i]});
        }
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.dos < b.dos; });
    listing.byDos.reserve(listing.entries.size());
    listing.byHost.reserve(listing.entries.size());
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        listing.byDos.emplace(listing.entries[i].dos, i);
        listing.byHost.emplace(listing.entries[i].host, i);
    }
    return listing;
}

} // namespace

const DirListing& listingOf(const std::filesystem::path& directory) {
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        listings.erase(directory.native());
        return emptyListing;
    }
    const DirStamp stamp{status.st_dev, status.st_ino, nanosecondsOf(status.st_mtim),
                         nanosecondsOf(status.st_ctim), status.st_size};
    auto found = listings.find(directory.native());
    if (found != listings.end() && found->second.stamp == stamp && !found->second.racy) {
        return found->second.listing;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    CachedListing& cached = listings[directory.native()];
    cached.stamp = stamp;
    cached.listing = buildListing(directory);
    cached.racy = isRacy(stamp, nanosecondsOf(now));
    return cached.listing;
}

std::size_t directoryReadCount() {
    return directoryReads;
}

void forgetAllListings() { listings.clear(); }

void forgetListing(const std::filesystem::path& directory) {
    listings.erase(directory.native());
}

std::optional<DirEntry> findEntry(const std::filesystem::path& directory,
                                  std::string_view dosName) {
    const DirListing& listing = listingOf(directory);
    const std::string name = dosnames::shortFormOf(dosName);
    const auto found = listing.byDos.find(name);
    if (found != listing.byDos.end()) {
        return listing.entries[found->second];
    }
    if (listing.readable || !dosnames::isValidShortName(name)) {
        return std::nullopt;
    }
    std::string lower = name;
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view host :
         {std::string_view(dosName), std::string_view(name), std::string_view(lower)}) {
        struct stat status {};
        if (lstat((directory / host).c_str(), &status) == 0) {
            return DirEntry{std::string(host), name};
        }
    }
    return std::nullopt;
}

} // namespace platform::host
