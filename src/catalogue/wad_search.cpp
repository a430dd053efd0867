// The breadth-first search of the WAD directories: every *.WAD file becomes a catalogue entry,
// and the subdirectories of /S directories join the end of the directory list.
#include "catalogue/wad_search.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_analysis.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace catalogue {
namespace {

constexpr std::uint8_t WadFileMask = platform::AttrReadOnly | platform::AttrHidden |
                                     platform::AttrSystem | platform::AttrArchive; // 0x27
constexpr std::uint8_t SubdirectoryMask = WadFileMask | platform::AttrDirectory;   // 0x37

// DOOM's own IWADs in the current directory are not add-ons; elsewhere they are listed.
bool isSkippedIwad(const WadDirectory& directory, const std::string& name) {
    return directory.path == "." && (name == "DOOM.WAD" || name == "DOOM1.WAD");
}

// A file whose DOS name has no base: a host file named ".wad" is ".WAD" in DOSBox. The menu shows
// a file by its base and the WAD info file keeps no file name under 5 characters, so such a file
// could be neither shown nor kept: it is left out of the list.
bool hasNoBase(const std::string& name) {
    return name.starts_with('.');
}

// A catalogue entry for a found file; analysed at once in a rebuild, from file when the search
// opened it already.
void addWadEntry(const WadDirectory& directory, const platform::FoundFile& found,
                 platform::BlockFile* file) {
    std::unique_ptr<WadEntry> entry = newWadEntry();
    entry->fileName = found.name;
    entry->displayName = displayNameOf(found.name);
    entry->drive = directory.drive;
    entry->directory = directory.path;
    entry->infoText = std::string(InfoTextLength, ' ');
    entry->selected = false;
    entry->identity = found.identity;
    entries[static_cast<std::size_t>(entryCount)] = std::move(entry);
    if (file != nullptr) {
        if (!analyseOpenedWad(entryCount, *file)) {
            entries[static_cast<std::size_t>(entryCount)].reset();
            return;
        }
    } else if (core::start.rebuildInfo) {
        analyseWad(entryCount, false);
    }
    ++entryCount;
}

// A file of a rebuild: opened as the search checks it, so that the check and the analysis share
// one open. A file that the search lists but did not open goes the way of any listed file: it is
// opened by name for its analysis, which ends the run when it cannot be opened.
void addRebuiltWadFile(const WadDirectory& directory, const platform::FindState& search,
                       platform::FoundFile& found) {
    platform::BlockFile file;
    // The analysis reads the header and the directory, which show where the file ends and
    // whether it is one: the open takes the listing's word for its type and identity.
    switch (
        platform::openFoundFile(search, found, WadFileMask, file, platform::OpenCheck::Listing)) {
    case platform::FoundOpen::Opened:
        // A file opened on its listed type alone has no size yet: its analysis takes it from
        // the header's read, and leaves out a file under 12 bytes.
        if (file.size < 0 || found.size >= MinimumWadSize) {
            addWadEntry(directory, found, &file);
        } else {
            platform::closeBlockFile(file);
        }
        return;
    case platform::FoundOpen::Listed:
        if (found.size >= MinimumWadSize) {
            addWadEntry(directory, found, nullptr);
        }
        return;
    case platform::FoundOpen::Gone:
        return;
    }
}

// The WAD files of the current directory. Once the catalogue is full, further files are passed
// over without a message, and without a look at them on disk: the find stats only the files it
// hands out, and a directory met with the catalogue full is not looked through for files at all.
// A rebuild leaves a plain file's check to its open.
void collectWadFiles(const WadDirectory& directory) {
    if (entryCount >= MaxWadEntries) {
        return;
    }
    const bool rebuild = core::start.rebuildInfo;
    platform::FindState search;
    platform::FoundFile found;
    bool more =
        platform::findFirst("*.WAD", WadFileMask, search, found,
                            rebuild ? platform::FileCheck::Deferred : platform::FileCheck::Stat);
    while (entryCount < MaxWadEntries && more) {
        if (isSkippedIwad(directory, found.name) || hasNoBase(found.name)) {
            // Passed over unopened.
        } else if (rebuild) {
            addRebuiltWadFile(directory, search, found);
        } else if (found.size >= MinimumWadSize) {
            addWadEntry(directory, found, nullptr);
        }
        more = platform::findNext(search, found);
    }
}

// The subdirectory's path: the parent's path, a backslash and its name. The root "\" already
// ends in a backslash and gets no second one, which DOS would read as a network name.
std::string joinedPath(const std::string& parent, const std::string& name) {
    if (!parent.empty() && parent.back() == '\\') {
        return parent + name;
    }
    return parent + "\\" + name;
}

// The directories whose subdirectories the search has taken, by identity: those it entered
// with /S, and the subdirectories it queued (which it enters with /S). A link back up, or two
// ways to one directory, would otherwise be searched again and again.
struct SearchedDirectories {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::set<Key> entered;
    std::set<Key> queued;
    // The subdirectories queued by the identity their listing gave, by their number: the one a
    // directory shows when entered is queued too, should they differ (a mount point).
    std::map<int, Key> listed;

    static Key keyOf(const platform::FileIdentity& identity) {
        return {identity.device, identity.inode};
    }
};

// A subdirectory that the find left unchecked takes its identity from the listing where the
// platform gives one, else from a stat here; one that cannot be stat'ed is left out, as a find
// that stat'ed it would have left it out (one taken on its listing that is gone when its turn
// comes is left out then).
void addSubdirectory(const WadDirectory& parent, const platform::FindState& search,
                     const platform::FoundFile& found, SearchedDirectories& searched) {
    const std::string path = joinedPath(parent.path, found.name);
    // A path longer than DOS can hold cannot be changed into: that subdirectory is left out.
    if (path.size() > MaxDirectoryLength) {
        return;
    }
    platform::FileIdentity identity;
    const bool listed = platform::listedDirectoryIdentity(search, found, identity);
    const bool known = listed || platform::directoryIdentityOf(found.name, identity);
    if (!known && !found.checked) {
        return;
    }
    if (known) {
        const SearchedDirectories::Key key = SearchedDirectories::keyOf(identity);
        if (searched.entered.contains(key) || !searched.queued.insert(key).second) {
            return;
        }
    }
    if (wadDirectoryCount == MaxWadDirectories) {
        core::fatalError(1, core::msg::TooManyWadDirsMax, MaxWadDirectories);
    }
    std::unique_ptr<WadDirectory> record = newWadDirectory();
    record->drive = parent.drive;
    record->path = path;
    record->searchSubdirs = 1;
    wadDirectories[static_cast<std::size_t>(wadDirectoryCount)] = std::move(record);
    if (listed) {
        searched.listed.emplace(wadDirectoryCount, SearchedDirectories::keyOf(identity));
    }
    ++wadDirectoryCount;
}

void collectSubdirectories(const WadDirectory& directory, SearchedDirectories& searched) {
    platform::FindState search;
    platform::FoundFile found;
    // Plain files are passed over and directories stat'ed here: the find leaves them unchecked.
    for (bool more = platform::findFirst("*.*", SubdirectoryMask, search, found,
                                         platform::FileCheck::Deferred);
         more; more = platform::findNext(search, found)) {
        if ((found.attributes & platform::AttrDirectory) == 0 || found.name.starts_with('.')) {
            continue;
        }
        addSubdirectory(directory, search, found, searched);
    }
}

// A subdirectory (found, not configured) that the search has entered with /S before is not
// searched again; a configured directory always is, as the configuration lists it.
bool isSearchedBefore(int index, const WadDirectory& directory, bool found,
                      SearchedDirectories& searched) {
    platform::FileIdentity identity;
    if (directory.searchSubdirs != 1 || !platform::directoryIdentityOf(".", identity)) {
        return false;
    }
    const SearchedDirectories::Key key = SearchedDirectories::keyOf(identity);
    if (searched.listed.contains(index)) {
        // Queued by its listing's identity: its own now stands for it too.
        searched.queued.insert(key);
    }
    const bool before = !searched.entered.insert(key).second;
    return found && before;
}

// The current directory of each drive when the search began: a relative WAD directory is taken
// from there. The search changes directories without going back after each one; they are all
// restored at its end.
struct StartDirectories {
    std::vector<std::pair<int, std::string>> drives; // drive, its current directory

    const std::string& of(int drive) {
        for (const auto& [number, directory] : drives) {
            if (number == drive) {
                return directory;
            }
        }
        drives.emplace_back(drive, platform::currentDirectory());
        return drives.back().second;
    }

    void restore() const {
        for (const auto& [number, directory] : drives) {
            platform::selectDrive(number);
            platform::changeDirectory(directory);
        }
    }
};

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '\\';
}

void searchDirectory(int index, const WadDirectory& directory, bool found,
                     SearchedDirectories& searched, StartDirectories& starts) {
    if (directory.drive != 0) {
        platform::selectDrive(directory.drive);
        if (platform::currentDrive() != directory.drive) {
            core::fatalError(1, "%s", core::msg::NoWadDirDrive);
        }
    }
    const std::string& start = starts.of(platform::currentDrive());
    const std::string target = directory.path == "."        ? start
                               : isAbsolute(directory.path) ? directory.path
                                                            : joinedPath(start, directory.path);
    // The directory is held while it is searched: its files are opened relative to it.
    platform::holdDirectory(target);
    if (directory.path == ".") {
        if (platform::currentDirectory() != start) {
            platform::changeDirectory(start);
        }
    } else if (!platform::changeDirectory(target)) {
        if (found && searched.listed.contains(index)) {
            // A subdirectory queued on its listing that is gone now: left out, as the stat that
            // its listing stood for would have left it out.
            platform::releaseDirectory();
            if (directory.drive != 0) {
                platform::selectDrive(core::start.startDrive);
            }
            return;
        }
        core::fatalError(1, "%s", core::msg::NoWadDirDirectory);
    }
    if (!isSearchedBefore(index, directory, found, searched)) {
        collectWadFiles(directory);
        if (directory.searchSubdirs == 1) {
            collectSubdirectories(directory, searched);
        }
    }
    platform::releaseDirectory();
    if (directory.drive != 0) {
        platform::selectDrive(core::start.startDrive);
    }
}

} // namespace

void searchWadDirectories() {
    platform::writeStandardOutput("Searching for WAD files ...\n");
    // The count is read on every pass: subdirectories appended meanwhile are searched too.
    const int configured = wadDirectoryCount;
    SearchedDirectories searched;
    StartDirectories starts;
    for (int i = 0; i < wadDirectoryCount; ++i) {
        searchDirectory(i, *wadDirectories[static_cast<std::size_t>(i)], i >= configured, searched,
                        starts);
    }
    starts.restore();
    platform::selectDrive(core::start.startDrive);
}

} // namespace catalogue
