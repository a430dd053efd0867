// Internals shared by the host DOS layer: directory name maps and DOS path resolution.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::host {

// Names of the temporary files that written files go to; never listed as DOS entries.
constexpr std::string_view TemporaryPrefix = ".kestrel-tmp-";

// One directory entry under both its names.
struct DirEntry {
    std::string host;
    std::string dos;
};

// The name map of one host directory, entries in DOS-name order.
struct DirListing {
    std::vector<DirEntry> entries;
    std::unordered_map<std::string, std::size_t> byDos;
    std::unordered_map<std::string, std::size_t> byHost;
    bool readable = true; // false when the directory could not be read (it may be searchable)
};

// The name map of a host directory, read again only when the directory changed. An unreadable
// directory has no entries. The reference is valid until the next call into the layer.
const DirListing& listingOf(const std::filesystem::path& directory);

// How many times a directory has been read since the program started (for tests: lookups
// through a cached map read nothing).
std::size_t directoryReadCount();

// Drops every cached map (a fresh drive table).
void forgetAllListings();

// Drops the cached map of a directory after this process changed its entries.
void forgetListing(const std::filesystem::path& directory);

// The entry whose DOS name is dosName (any case). In a directory that can be searched but not
// read, a valid 8.3 name is tried as it is given, upper-cased and lower-cased.
std::optional<DirEntry> findEntry(const std::filesystem::path& directory, std::string_view dosName);

// A DOS directory: its drive, its path below the root in DOS names, its host path.
struct DosLocation {
    int drive = 0; // 1 = A:
    std::vector<std::string> dosNames;
    std::filesystem::path host;
    std::filesystem::path root; // host directory of the drive
};

// Resolves a DOS path to a directory that exists.
bool resolveDirectory(std::string_view dosPath, DosLocation& location);

// Resolves all but the last component of a DOS path to an existing directory; leaf is the last
// component (empty for "C:\" or "SUB\").
bool resolveParent(std::string_view dosPath, DosLocation& parent, std::string& leaf);

// Resolves a DOS path to an existing entry's host path; empty when there is none.
std::filesystem::path resolveEntry(std::string_view dosPath);

// The host path at which a file named leaf would be created in a directory: its DOS short form
// ("start.bat" and "START.BAT" create "START.BAT"); empty when that is not a valid 8.3 name.
std::filesystem::path newFilePath(const std::filesystem::path& directory, std::string_view leaf);

} // namespace platform::host
