// DOS services over host directories: drives, current directories, 8.3 names, file search,
// attributes, deletion and buffered file streams with DOS text mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Attribute bits of a directory entry, as DOS reports them.
enum Attribute : std::uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
};

// ---- Drive table -------------------------------------------------------------------------

// Forgets every mapping and every current directory; afterwards only C: = "/" is mapped.
void resetDrives();

// Maps a drive letter (A-Z, either case) to a host directory, replacing an earlier mapping.
// The drive's current directory becomes its root.
void mountDrive(char letter, const std::filesystem::path& hostDirectory);

// Reads the user's drive table (~/.config/kestrel/drives, or $XDG_CONFIG_HOME/kestrel/drives):
// one "D: /host/dir" per line, '#' starts a comment, unreadable lines are skipped. A line
// "NAMES DOSBOX-X" or "NAMES DOSBOX" (any letter case; the last one counts) says which DOSBox
// the drives are for, and the DOS layer names entries by that DOSBox's naming dialect from
// then on; a table without one (or no table) is for DOSBox 0.74. When that changes the
// dialect, every name held is forgotten. resetDrives leaves the dialect as it is.
void loadUserDriveTable();

// Which DOSBox the drives are for, and so which one runs their launches.
enum class DosBoxKind : std::uint8_t {
    DosBox,  // DOSBox 0.74, and DOSBox Staging up to 0.83, which names files alike
    DosBoxX, // DOSBox-X 2024.07.01 and later
};

// The DOSBox whose naming dialect the DOS layer names entries by now: DOSBox-X when that is
// DOSBox-X's (the drive table's NAMES DOSBOX-X), DOSBox for any other.
DosBoxKind dosBoxOfDrives();

// Makes the drive whose host directory is the longest prefix of workingDirectory the current
// drive, and the rest of the path (in DOS form) its current directory; a directory on the way
// that cannot be listed keeps the name of the component below it. False, with nothing
// changed, when the working directory lies on no drive (or is empty): the caller ends the run.
// It starts a run: the names of directories are read afresh from here on, and then hold.
bool setStartFromWorkingDirectory(const std::filesystem::path& workingDirectory);

// ---- Drives and directories ----------------------------------------------------------------

// The current drive, 1 = A:.
int currentDrive();

// Selects a drive (1 = A:). An unmapped drive leaves the current drive unchanged, so a
// following currentDrive() tells whether the drive exists.
void selectDrive(int drive);

// The current directory of the current drive as DOS reports it, with drive letter:
// "C:\HOME\ALICE", or "C:\" at the root.
std::string currentDirectory();

// Changes the current directory of the drive that the path names (its own drive prefix, or the
// current drive). False when the directory does not exist; nothing changes then.
bool changeDirectory(std::string_view dosPath);

// ---- File search ---------------------------------------------------------------------------

// The host file behind a directory entry: its device and inode (a link's own, not its
// target's). Zero in both when unknown.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

struct FoundFile {
    std::uint8_t attributes = 0;
    std::int32_t size = 0;
    std::string name;      // 8.3 DOS name
    FileIdentity identity; // of the host entry (unknown for "." and "..")
    // False for an entry that a find with FileCheck::Deferred did not look at on disk: its
    // attributes are those of its listed type and name (archive or directory, hidden), its size
    // 0 and its identity unknown (a file's until openFoundFile).
    bool checked = true;
};

// What a find looks at on disk for an entry that the directory read reported as a plain file or
// a directory (not a link, and not of a type the file system did not report).
enum class FileCheck : std::uint8_t {
    Stat,     // stat'ed as it is taken: its attributes, size and identity, and left out when it
              // is gone (an entry never taken is never stat'ed)
    Deferred, // left unchecked, for a caller that opens or stats each entry it takes itself
};

struct BlockFile;

// State of one find-first/find-next walk.
struct FindState {
    std::vector<FoundFile> matches;
    std::size_t next = 0;
    std::string directory; // the host directory searched
    FileCheck check = FileCheck::Stat;
    std::uint8_t attributeMask = 0;
};

// Find-first over a pattern ("*.WAD", "\DOOM\*.*", wildcards * and ?) with an attribute mask.
// Normal files always match; hidden, system and directory entries only when the mask has their
// bit. Matches come in DOS-name order; entries that DOSBox cannot open by their DOS names (a
// second dot, a device as the base, a byte it refuses, a name an earlier entry has) are left
// out. A directory's names are those it had when first used in the run. False when nothing
// matches.
bool findFirst(std::string_view dosPattern, std::uint8_t attributeMask, FindState& state,
               FoundFile& found, FileCheck check = FileCheck::Stat);
bool findNext(FindState& state, FoundFile& found);

// What openFoundFile made of a found file.
enum class FoundOpen : std::uint8_t {
    Opened, // open for block reads; found has its attributes, size and identity (but see
            // openFoundFile for a file opened on its listed type alone)
    Gone,   // a find that stat'ed it would have left it out
    Listed, // a find would have listed it, as found now is; not opened: open it by name
};

// What openFoundFile looks at on disk for a plain file that it opens.
enum class OpenCheck : std::uint8_t {
    Stat, // the open file is stat'ed: found has its attributes, size and identity
    // For a caller whose reads show where the file ends and whether it is a file at all: where
    // the directory is held and its file system's listing gives the identity that a stat gives
    // (see the host layer), a plain file is opened on its listed type alone, without a stat.
    // found then has its listed identity and attributes (archive, hidden by its name; read-only
    // is not looked at) and size 0, the file size -1: checkBlockFile takes its status when its
    // reads do not find what they expect. Anywhere else it is Stat.
    Listing,
};

// Opens a plain file that the find of state left unchecked for block reads, checking it as a
// find with FileCheck::Stat and attributeMask would have. A file that is not
// the plain file it was listed as (it cannot be opened, or it has become a link) is checked as
// that find would have and not opened; a file that was checked already is Listed as it is.
FoundOpen openFoundFile(const FindState& state, FoundFile& found, std::uint8_t attributeMask,
                        BlockFile& file, OpenCheck check = OpenCheck::Stat);

// Holds the directory that a DOS path leads to open until releaseDirectory, for a caller that
// works through it: its names are read, and its entries stat'ed and opened, relative to it, and a
// walk that ends there takes its status from the hold; changes on the way to it are not seen
// meanwhile. One directory is held at a time. False when it is not held (it is not there, it
// cannot be opened, or holding is switched off); every call then works by path as usual.
bool holdDirectory(std::string_view dosPath);

// Releases the directory that holdDirectory held.
void releaseDirectory();

// ---- Entries by identity --------------------------------------------------------------------
//
// Names hold for the run, but this process's own deletion renames the later entries of its
// directory (as DOSBox does after DEL), and any file may be removed or replaced behind the
// program's back. What acts on a file found earlier (deletion, reading, the launch files) asks
// for its current name by the identity that the search found it with.

// The identity of the entry that a DOS path names now; false when there is none.
bool identityOf(std::string_view dosPath, FileIdentity& identity);

// The identity of the directory that a DOS path leads to now (links followed); false when it
// is not a directory that is there.
bool directoryIdentityOf(std::string_view dosPath, FileIdentity& identity);

// The identity that the listing gives a subdirectory (not a link) that the find of state found,
// without a stat: where the directory searched is held and its device's listings give the
// identities a stat gives (see OpenCheck::Listing). False otherwise; ask directoryIdentityOf
// then. That it is still there is for its use to show, and a directory on which another file
// system is mounted is listed with the identity of the directory beneath it, which its own stat
// does not give.
bool listedDirectoryIdentity(const FindState& state, const FoundFile& found,
                             FileIdentity& identity);

// The DOS name that the entry with this identity has now in a DOS directory ("D:\WADS", "D:."
// for the drive's current directory, "\" for the current drive's root): empty when the entry
// is no longer there (the name now names another file, or nothing), or when DOSBox would not
// open it by its name (another entry has that name too, and DOSBox's lookup reaches that
// one). One check on disk; the directory is read only when its names are not held.
std::string dosNameFor(std::string_view dosDirectory, const FileIdentity& identity);

// The host name of the entry with this identity in a DOS directory, as dosNameFor finds it, in
// CP437 for the screen: each UTF-8 character as the CP437 byte that shows it, '?' for one that
// CP437 lacks, a control character or a byte that is not UTF-8. Empty when the entry is no
// longer there.
std::string hostNameFor(std::string_view dosDirectory, const FileIdentity& identity);

// ---- Attributes and deletion ---------------------------------------------------------------

// Sets a file's attributes; 0 clears read-only. False when the file cannot be changed.
bool setFileAttributes(std::string_view dosPath, std::uint8_t attributes);

// Forgets the names of every directory, as the start of a new run does: each directory is read
// again at its next use. For tests that change their tree between runs.
void forgetDirectoryNames();

// Deletes a file. False when the system refuses (missing, read-only, not a file). The
// directory's names are read again at their next use, so later entries may take new numbers.
bool deleteFile(std::string_view dosPath);

// Deletes the file at dosPath only when it is the entry with this identity; false otherwise.
bool deleteFile(std::string_view dosPath, const FileIdentity& identity);

// ---- Files ---------------------------------------------------------------------------------

enum class OpenMode : std::uint8_t { ReadText, ReadBinary, WriteText };

struct DosFile; // opaque buffered stream

// Opens a file; nullptr when it cannot be opened. A file opened for writing replaces its target
// only when closeFile succeeds.
DosFile* openFile(std::string_view dosPath, OpenMode mode);

// Next character, or -1 at the end of the file. In text mode CR LF reads as '\n' and Ctrl-Z
// ends the file.
int readChar(DosFile* file);

// Reads up to count bytes (binary mode); returns how many arrived.
std::size_t readBlock(DosFile* file, void* buffer, std::size_t count);

// Seeks to an offset from the start of the file; false when the seek fails.
bool seekFile(DosFile* file, std::int64_t offset);

// Writes text; in text mode '\n' becomes CR LF. False on a write error.
bool writeText(DosFile* file, std::string_view text);

// Closes a file. For a written file: flushes, and renames the temporary file over the target.
// False on any write, flush or rename error; the target is then untouched.
bool closeFile(DosFile* file);

// Closes written files of one directory and replaces their targets together, for files that
// are only right as a set (START.BAT names START.OPT). Every file is flushed and closed first;
// only when all were written are the targets replaced, one rename each, with every signal that
// can be held held from the first rename to the last (one that comes meanwhile takes effect
// after them), and under an advisory lock on the directory itself, so that two processes that
// replace the same files there never leave a mix of both. False on any write, close or rename
// error; the targets are then untouched, but for those renamed before a rename that failed.
// Only a SIGKILL, or the machine's end, between the renames can leave some replaced and the
// others not.
bool closeFilesTogether(std::span<DosFile* const> files);

// Closes every open file. Files being written are abandoned: their targets stay as they were.
void closeAllFiles();

// Removes the temporary files of every write in progress, leaving their targets as they were;
// the writes can no longer succeed. Async-signal-safe (unlink only), for a signal handler or
// the last step of an exit.
void removeTemporaryFiles();

// ---- Host paths (for tests and tools) ------------------------------------------------------

// The host path that a DOS path names, following aliases; empty when it cannot be resolved.
std::filesystem::path hostPathOf(std::string_view dosPath);

// ---- Block files ---------------------------------------------------------------------------

// A regular file read in a few large pieces at given offsets, straight into the caller's
// buffer: a WAD's header and lump directory, the WAD info file. Its size is taken at the open,
// but for a file that openFoundFile opened on its listed type alone: its size is -1 until
// checkBlockFile, and its reads show where it ends.
struct BlockFile {
    int descriptor = -1;
    std::int64_t size = 0;
};

// Takes the status of an open block file: its size, and whether it is the regular file it was
// opened as. False when it is not (it was replaced by a device, fifo or directory after it was
// listed), or cannot be stat'ed; the caller then treats it as a find that stat'ed it would have
// (left out).
bool checkBlockFile(BlockFile& file);

// Opens a regular file for block reads; false when it cannot be opened or is not a regular
// file (a device, fifo or directory is never opened).
bool openBlockFile(std::string_view dosPath, BlockFile& file);

// Reads up to count bytes from offset on; returns how many arrived, fewer only at the end of
// the file or on a read error.
std::size_t readBlockAt(const BlockFile& file, std::int64_t offset, void* buffer,
                        std::size_t count);

// Closes the file; a file that is not open is left alone.
void closeBlockFile(BlockFile& file);

// Block reads made and bytes they returned since the program started (for tests: a directory
// refused before it is read adds no bytes, a large one takes few reads).
struct BlockReadCounts {
    std::uint64_t reads = 0;
    std::uint64_t bytes = 0;
};
BlockReadCounts blockReadCounts();

} // namespace platform
