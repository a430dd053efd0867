// Internals shared by the host DOS layer: directory name maps and DOS path resolution. Host
// paths are plain strings here: they are built by appending names, and only the few places
// that hand a path to the caller turn them into std::filesystem::path.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Names of the temporary files that written files go to; never listed as DOS entries.
constexpr std::string_view TemporaryPrefix = ".kestrel-tmp-";

// The type of an entry as the directory read reported it. Only a new entry under the name can
// change the type of a file or directory, and that changes the directory, so the type holds as
// long as its listing does. Links (their target may change) and entries whose type the file
// system did not report are Unknown: a search looks at those on disk.
enum class EntryKind : std::uint8_t { File, Directory, Special, Unknown };

// One directory entry under both its names.
struct DirEntry {
    std::string host;
    std::string dos;
    EntryKind kind = EntryKind::Unknown;
    // The entry's mode and size as a search last stat'ed them, kept while the directory's
    // change mark is statMark (0: nothing kept).
    mutable std::uint64_t statMark = 0;
    mutable mode_t mode = 0;
    mutable off_t size = 0;
};

// The name map of one host directory, entries in DOS-name order (DOS names are unique, so a
// lookup by DOS name is a binary search).
struct DirListing {
    std::vector<DirEntry> entries;
    bool readable = true; // false when the directory could not be read (it may be searchable)
};

// The name map of a host directory, read again only when the directory changed. An unreadable
// directory has no entries. The reference is valid until the next call into the layer.
const DirListing& listingOf(const std::string& directory);

// The same, for a directory whose stat the caller has just taken (status of a directory that
// is not there has a zero st_mode).
const DirListing& listingOf(const std::string& directory, const struct stat& status);

// How many times a directory has been read since the program started (for tests: lookups
// through a cached map read nothing).
std::size_t directoryReadCount();

// Drops every cached map (a fresh drive table).
void forgetAllListings();

// Drops the cached map of a directory after this process changed its entries.
void forgetListing(const std::string& directory);

// A mark of the state of a directory's entries' sizes and modes, from a watch of the
// directory: it moves whenever the kernel reports a change to an entry. 0 when the directory
// cannot be watched (a file system whose changes may come from elsewhere, or no watch left):
// its entries must be stat'ed at every use. status is the directory's stat, just taken; when
// the directory gets its watch now, it is taken again after the watch, so that what the caller
// then reads of the directory is covered by the mark. The mark is as the last takeChanges left
// it: every public call that uses marks takes the changes once, at its start, before it looks
// at anything on disk; whatever it then stats or reads was there at the take or came later, and
// a later change moves the mark at the next take.
std::uint64_t changeMarkOf(const std::string& directory, struct stat& status);

// Takes the change reports of every watch that arrived since the last look, moving their marks.
// Once per public call, at its start (a walk does it).
void takeChanges();

// The mark of a directory's watch as the reports taken so far left it, without a stat: 0 when
// the path has no live watch. Only valid together with a stat that shows the path still leads
// to the watched directory.
std::uint64_t knownMarkOf(const std::string& directory);

// Drops every watch (a fresh drive table).
void forgetAllWatches();

// A DOS directory: its drive, its path below the root in DOS names, its host path and the stat
// taken of that host path while the directory was reached.
struct DosLocation {
    int drive = 0; // 1 = A:
    std::vector<std::string> dosNames;
    std::string host;
    std::string root; // host directory of the drive
    struct stat status {};
};

// The entry of a directory whose DOS name is dosName (any case), or nullptr. In a directory that
// can be searched but not read, a valid 8.3 name is tried as it is given, upper-cased and
// lower-cased. The entry is valid until the next call into the layer.
const DirEntry* findEntry(const DosLocation& directory, std::string_view dosName);

// Resolves a DOS path to a directory that exists.
bool resolveDirectory(std::string_view dosPath, DosLocation& location);

// Resolves all but the last component of a DOS path to an existing directory; leaf is the last
// component (empty for "C:\" or "SUB\").
bool resolveParent(std::string_view dosPath, DosLocation& parent, std::string& leaf);

// Resolves a DOS path to an existing entry's host path; empty when there is none.
std::string resolveEntry(std::string_view dosPath);

// A host directory and a name in it, joined by one '/' (the root "/" already ends in one).
std::string joinedHostPath(std::string_view directory, std::string_view name);

// Makes a host directory's path the path of the named entry in it, as joinedHostPath.
void appendHostName(std::string& directory, std::string_view name);

// The host path at which a file named leaf would be created in a directory: its DOS short form
// ("start.bat" and "START.BAT" create "START.BAT"); empty when that is not a valid 8.3 name.
std::string newFilePath(const std::string& directory, std::string_view leaf);

} // namespace platform::host
