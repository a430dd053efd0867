// Find-first/find-next, file attributes and deletion over host directories.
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

// The DOS attributes of a host entry; false for entries DOS cannot show (dangling links,
// sockets, fifos, devices, anything that cannot be stat'ed).
bool describe(const std::filesystem::path& path, std::string_view hostName, FoundFile& found) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    const bool directory = S_ISDIR(status.st_mode);
    if (!directory && !S_ISREG(status.st_mode)) {
        return false;
    }
    found.attributes = directory ? AttrDirectory : AttrArchive;
    if ((status.st_mode & S_IWUSR) == 0) {
        found.attributes |= AttrReadOnly;
    }
    if (hostName.starts_with('.')) {
        found.attributes |= AttrHidden;
    }
    constexpr off_t Largest = std::numeric_limits<std::int32_t>::max();
    found.size = directory ? 0 : static_cast<std::int32_t>(std::min(status.st_size, Largest));
    return true;
}

bool wanted(std::uint8_t attributes, std::uint8_t mask) {
    return (attributes & SearchableBits & ~mask) == 0;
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
    std::string pattern;
    if (!host::resolveParent(dosPattern, directory, pattern) || pattern.empty()) {
        return false;
    }
    // Every directory but a root has "." and ".." first, as DOS keeps them.
    if (!directory.dosNames.empty() && (attributeMask & AttrDirectory) != 0) {
        for (const char* dots : {".", ".."}) {
            if (dosnames::matchesPattern(dots, pattern)) {
                state.matches.push_back({AttrDirectory, 0, dots});
            }
        }
    }
    const host::DirListing& listing = host::listingOf(directory.host);
    for (const host::DirEntry& entry : listing.entries) {
        FoundFile match;
        if (dosnames::matchesPattern(entry.dos, pattern) &&
            describe(directory.host / entry.host, entry.host, match) &&
            wanted(match.attributes, attributeMask)) {
            match.name = entry.dos;
            state.matches.push_back(std::move(match));
        }
    }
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
    const std::filesystem::path path = host::resolveEntry(dosPath);
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return false;
    }
    mode_t mode = status.st_mode & 07777;
    mode = (attributes & AttrReadOnly) != 0 ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    return chmod(path.c_str(), mode) == 0;
}

bool deleteFile(std::string_view dosPath) {
    const std::filesystem::path path = host::resolveEntry(dosPath);
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // DOS refuses to delete a read-only file.
    if ((status.st_mode & S_IWUSR) == 0) {
        return false;
    }
    const bool deleted = unlink(path.c_str()) == 0;
    host::forgetListing(path.parent_path());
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
    std::filesystem::path existing = host::resolveEntry(dosPath);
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
