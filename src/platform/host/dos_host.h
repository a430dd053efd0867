// Internals shared by the host DOS layer: directory names and DOS path resolution. Host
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

// The type of an entry as the directory read reported it. Links (their target may change) and
// entries whose type the file system did not report are Unknown: a search looks at those on
// disk.
enum class EntryKind : std::uint8_t { File, Directory, Special, Unknown };

// The identity of a host entry itself (a link's own, not its target's).
struct EntryIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const EntryIdentity&) const = default;
};

// One directory entry under both its names.
struct DirEntry {
    std::string host;
    std::string dos;
    EntryKind kind = EntryKind::Unknown;
    // DOSBox opens the entry by its DOS name: the name is one it opens, and of the entries of
    // the directory that share it, this is the one its lookup reaches.
    bool reachable = false;
    // The entry's identity as last seen on disk (device 0 and inode 0: not seen yet). Checked
    // again on disk before anything acts on it.
    EntryIdentity identity;
    // The inode number that the directory read gave the entry (0: none given).
    ino_t listedInode = 0;
};

// The names of one host directory, as read when the directory was first used in this run: they
// hold for the run, as DOSBox keeps its cache, and only this process's own deletion or creation
// of an entry makes the directory be read again.
struct DirListing {
    std::vector<DirEntry> entries;        // every entry, "." and ".." too, in directory-read order
    std::vector<std::uint32_t> reachable; // the reachable entries, in DOS-name order
    bool readable = true; // false when the directory could not be read (it may be searchable)
    bool stale = false;   // read again at the next use
};

// The names of a host directory, read at its first use in the run (or again after forgetListing).
// A directory that is not there, or cannot be read, has no entries; only a directory that was
// read, or that refused to be read (no permission), is kept. The reference is valid until the
// next call into the layer.
DirListing& listingOf(const std::string& directory);

// A number that changes whenever names already held change or are dropped (a directory read
// again, forgotten, or given a new entry); reading a directory for the first time leaves it.
// A walk taken through held names alone comes out the same while it stays.
std::uint64_t namesGeneration();

// How many times a directory has been read since the program started (for tests: the names of
// a directory are read once).
std::size_t directoryReadCount();

// Drops every listing (a fresh drive table).
void forgetAllListings();

// Makes a directory be read again at its next use, after this process deleted one of its
// entries (as DOSBox reads a directory again after DEL): later entries may take new numbers.
// The identities seen so far are kept for the entries that are still there under the same
// host names, to be checked again on disk when used.
void forgetListing(const std::string& directory);

// Adds an entry that this process has just created to the directory's names, as DOSBox adds a
// file that it creates: the entries read before keep their names, the new one is named as if
// the directory read had returned it last. Nothing happens when the directory's names are not
// held or already hold the host name.
void noteNewEntry(const std::string& directory, std::string_view hostName);

// ---- The held directory ----------------------------------------------------------------
//
// One directory can be held open while a caller works through it (the search of one WAD
// directory): its entries are then stat'ed and opened relative to its descriptor, its names are
// read from it, and a walk that ends there takes its status from the hold, with no lookup of the
// whole path. Changes on the way to it are not seen while it is held. The hold is switched off
// by a non-empty KESTREL_NO_DIRECTORY_HOLD in the environment (the tests run both ways); nothing
// else then changes, every call works by path, and every walk takes each of its steps.

// True when KESTREL_NO_DIRECTORY_HOLD switches the hold off, and with it the walks' reuse of the
// steps of the last walk.
bool holdSwitchedOff();

// Holds a host directory, releasing the one held before; false when the hold is switched off or
// the directory cannot be opened (nothing is held then). status is the directory's.
bool holdDirectory(const std::string& directory, struct stat& status);

// Releases the held directory; nothing happens when none is held.
void releaseHeldDirectory();

// The held descriptor of a host directory; -1 when that directory is not the one held.
int heldDescriptor(const std::string& directory);

// The status of a host directory taken when it was held; false when it is not the one held.
bool heldStatus(const std::string& directory, struct stat& status);

// stat(2) of a host path (links followed), relative to the held descriptor when the path's
// parent is the directory held: the kernel then walks one name instead of the whole path.
bool statFollowingLinks(const std::string& path, struct stat& status);

// Opens a directory's entry for block reads, relative to the held descriptor when the directory
// is held. An entry of kind File is opened without following a link (it was no link when
// listed); any other, or one that has become a link since, is stat'ed first and opened only when
// it is a regular file (followed is then true). The type is checked on the open descriptor before
// the caller reads. -1 when it is not a regular file that can be opened; status is the open
// file's.
int openRegularEntry(const std::string& directory, const DirEntry& entry, struct stat& status,
                     bool& followed);

// ---- Identities from the listing -----------------------------------------------------------
//
// Where the file system gives in its directory read the inode number that a stat of the entry
// gives (ext4, xfs, btrfs, tmpfs and their like, but not every file system: an overlay's merged
// directory need not), a plain file of the held directory has the identity (the held
// directory's device, the listed inode) without a stat of its own. That it agrees is checked
// on disk, once per device: the first file of a device is stat'ed as before, and the listing is
// taken only when the file system is one of those and that stat agrees with it. With the hold
// switched off nothing is taken from the listing.

// The identity that the listing gives a plain file or a directory (not a link) of a held
// directory; false when the directory is not the one held, the entry is neither or has no listed
// inode, or its device has not been shown to agree. A directory on which another file system is
// mounted is listed with the inode beneath it: its user checks the identity when it enters it.
bool listedIdentity(const std::string& directory, const DirEntry& entry, EntryIdentity& identity);

// Records what a stat of a plain file of the held directory, opened without following a link,
// gave: the first one of a device decides whether that device's listings are taken.
void noteStatOfListedFile(const std::string& directory, const DirEntry& entry,
                          const struct stat& status);

// Opens a plain file of the held directory for block reads on its listed type alone, without
// following a link and without a stat; -1 when it cannot be opened so (it has become a link, or
// no descriptor is left), and the caller opens it as openRegularEntry does. Its type is then
// for its reads to show: a caller whose reads do not find the file it expects takes its status
// before it says anything of it (platform::checkBlockFile).
int openListedFile(const std::string& directory, const DirEntry& entry);

// The identity of a host path's entry itself (lstat); false when there is none.
bool identityOnDisk(const std::string& path, EntryIdentity& identity);

// A DOS directory: its drive, its path below the root in DOS names, its host path and the stat
// taken of that host path while the directory was reached.
struct DosLocation {
    int drive = 0; // 1 = A:
    std::vector<std::string> dosNames;
    std::string host;
    std::size_t rootLength = 0; // of the drive's host directory, with which host begins
    struct stat status {};
};

// The entry of a directory that DOSBox opens by dosName (a-z as A-Z, otherwise exact), or
// nullptr. In a directory that can be searched but not read, a valid 8.3 name is tried as it is
// given, upper-cased and lower-cased. The entry is valid until the next call into the layer.
DirEntry* findEntry(const DosLocation& directory, std::string_view dosName);
DirEntry* findEntry(const std::string& directory, std::string_view dosName);

// True for an entry that findEntry found on disk in a directory that cannot be read, not among
// held names: finding it again asks the disk again.
bool reachedByProbe(const DirEntry& entry);

// Resolves a DOS path to a directory that exists.
bool resolveDirectory(std::string_view dosPath, DosLocation& location);

// Resolves all but the last component of a DOS path to an existing directory; leaf is the last
// component (empty for "C:\" or "SUB\").
bool resolveParent(std::string_view dosPath, DosLocation& parent, std::string& leaf);

// resolveParent for a caller that opens or stats the entry itself, which shows whether the
// way is still there: the directories are taken by their held names, with no system call once
// they were read, and parent.status is left empty.
bool resolveParentByName(std::string_view dosPath, DosLocation& parent, std::string& leaf);

// Resolves a DOS path to an existing entry's host path; empty when there is none. The entry is
// found by its directory's held names; that it is there is for the caller's own call to show.
std::string resolveEntry(std::string_view dosPath);

// Ends the run as a want of memory does (std::bad_alloc) when errno says that the process is out
// of descriptors or memory: such a failure must never pass for a file or directory that is not
// there, which would make a rebuild drop files or read the wrong drive table.
void failOnWantOfResources();

// Opens a host file for reading (links followed) when it is a regular file; -1 otherwise. A
// device, fifo or socket is never opened: the type is checked before the file is opened.
int openRegularFile(const std::string& path);

// A host directory and a name in it, joined by one '/' (the root "/" already ends in one).
std::string joinedHostPath(std::string_view directory, std::string_view name);

// Makes a host directory's path the path of the named entry in it, as joinedHostPath.
void appendHostName(std::string& directory, std::string_view name);

// The host path at which a file named leaf would be created in a directory: its DOS short form
// ("start.bat" and "START.BAT" create "START.BAT"); empty when that is not a valid 8.3 name.
std::string newFilePath(const std::string& directory, std::string_view leaf);

} // namespace platform::host
