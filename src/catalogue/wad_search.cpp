// The breadth-first search of the WAD directories: every *.WAD file becomes a catalogue entry,
// and the subdirectories of /S directories join the end of the directory list.
#include "catalogue/wad_search.h"

#include <set>
#include <string>
#include <utility>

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
constexpr std::int32_t MinimumWadSize = 12;                                        // a WAD header

// DOOM's own IWADs in the current directory are not add-ons; elsewhere they are listed.
bool isSkippedIwad(const WadDirectory& directory, const std::string& name) {
    return directory.path == "." && (name == "DOOM.WAD" || name == "DOOM1.WAD");
}

void addWadEntry(const WadDirectory& directory, const platform::FoundFile& found) {
    std::unique_ptr<WadEntry> entry = newWadEntry();
    entry->fileName = found.name;
    entry->displayName = displayNameOf(found.name);
    entry->drive = directory.drive;
    entry->directory = directory.path;
    entry->infoText = std::string(InfoTextLength, ' ');
    entry->selected = 0;
    entry->identity = found.identity;
    entries[static_cast<std::size_t>(entryCount)] = std::move(entry);
    if (core::start.rebuildInfo == 1) {
        analyseWad(entryCount, false);
    }
    ++entryCount;
}

// The WAD files of the current directory. Once the catalogue is full, further files are passed
// over without a message.
void collectWadFiles(const WadDirectory& directory) {
    platform::FindState search;
    platform::FoundFile found;
    bool more = platform::findFirst("*.WAD", WadFileMask, search, found);
    while (entryCount < MaxWadEntries && more) {
        if (!isSkippedIwad(directory, found.name) && found.size >= MinimumWadSize) {
            addWadEntry(directory, found);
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

    static Key keyOf(const platform::FileIdentity& identity) {
        return {identity.device, identity.inode};
    }
};

void addSubdirectory(const WadDirectory& parent, const std::string& name,
                     SearchedDirectories& searched) {
    const std::string path = joinedPath(parent.path, name);
    // A path longer than DOS can hold cannot be changed into: that subdirectory is left out.
    if (path.size() > MaxDirectoryLength) {
        return;
    }
    platform::FileIdentity identity;
    if (platform::directoryIdentityOf(name, identity)) {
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
    ++wadDirectoryCount;
}

void collectSubdirectories(const WadDirectory& directory, SearchedDirectories& searched) {
    platform::FindState search;
    platform::FoundFile found;
    for (bool more = platform::findFirst("*.*", SubdirectoryMask, search, found); more;
         more = platform::findNext(search, found)) {
        if ((found.attributes & platform::AttrDirectory) == 0 || found.name.starts_with('.')) {
            continue;
        }
        addSubdirectory(directory, found.name, searched);
    }
}

// A subdirectory (found, not configured) that the search has entered with /S before is not
// searched again; a configured directory always is, as the configuration lists it.
bool isSearchedBefore(const WadDirectory& directory, bool found, SearchedDirectories& searched) {
    platform::FileIdentity identity;
    if (directory.searchSubdirs != 1 || !platform::directoryIdentityOf(".", identity)) {
        return false;
    }
    const bool before = !searched.entered.insert(SearchedDirectories::keyOf(identity)).second;
    return found && before;
}

void searchDirectory(const WadDirectory& directory, bool found, SearchedDirectories& searched) {
    const bool driveChanged = directory.drive != 0;
    if (driveChanged) {
        platform::selectDrive(directory.drive);
        if (platform::currentDrive() != directory.drive) {
            core::fatalError(1, "%s", core::msg::NoWadDirDrive);
        }
    }
    const std::string savedDirectory = platform::currentDirectory();
    if (directory.path != "." && !platform::changeDirectory(directory.path)) {
        core::fatalError(1, "%s", core::msg::NoWadDirDirectory);
    }
    if (!isSearchedBefore(directory, found, searched)) {
        collectWadFiles(directory);
        if (directory.searchSubdirs == 1) {
            collectSubdirectories(directory, searched);
        }
    }
    platform::changeDirectory(savedDirectory);
    if (driveChanged) {
        platform::selectDrive(core::start.startDrive);
    }
}

} // namespace

void searchWadDirectories() {
    platform::writeStandardOutput("Searching for WAD files ...\n");
    // The count is read on every pass: subdirectories appended meanwhile are searched too.
    const int configured = wadDirectoryCount;
    SearchedDirectories searched;
    for (int i = 0; i < wadDirectoryCount; ++i) {
        searchDirectory(*wadDirectories[static_cast<std::size_t>(i)], i >= configured, searched);
    }
}

} // namespace catalogue
