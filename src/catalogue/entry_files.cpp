// Where a catalogue entry's file is, by the DOS layer's drives and names.
#include "catalogue/entry_files.h"

#include <cstdint>

#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "platform/dos.h"

namespace catalogue {

int driveOf(const WadEntry& entry) {
    return entry.drive != 0 ? entry.drive : core::start.startDrive;
}

std::string currentDirectoryOf(int drive) {
    if (drive == 0 || drive == core::start.startDrive) {
        return core::start.startDirectory;
    }
    const int saved = platform::currentDrive();
    platform::selectDrive(drive);
    const std::string directory = platform::currentDirectory();
    platform::selectDrive(saved);
    return directory;
}

// The start directory on the start drive, the drive's own current directory (its root, unless
// the configuration changed into another) elsewhere.
std::string entryDirectoryPath(const WadEntry& entry) {
    const int drive = driveOf(entry);
    if (entry.directory.starts_with('\\')) {
        return std::string(1, static_cast<char>('A' + drive - 1)) + ":" + entry.directory;
    }
    std::string relative = entry.directory;
    while (relative == "." || relative.starts_with(".\\")) {
        relative.erase(0, relative == "." ? 1 : 2);
    }
    const std::string directory = currentDirectoryOf(drive);
    return relative.empty() ? directory : core::joinDosPath(directory, relative);
}

// A directory at the root ("\\", or "C:\\") already ends in a backslash, which is not doubled:
// MS-DOS would read "\\\\" as a network name.
std::string entryDosPath(const WadEntry& entry) {
    return core::joinDosPath(entryDirectoryPath(entry), entry.fileName);
}

std::string currentNameOf(const WadEntry& entry) {
    const std::string directory = entryDirectoryPath(entry);
    if (entry.identity.known()) {
        return platform::dosNameFor(directory, entry.identity);
    }
    platform::FindState state;
    platform::FoundFile found;
    constexpr std::uint8_t FilesOfAnyKind =
        platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem;
    const bool listed = platform::findFirst(core::joinDosPath(directory, entry.fileName),
                                            FilesOfAnyKind, state, found) &&
                        (found.attributes & platform::AttrDirectory) == 0 &&
                        core::equalsIgnoringCase(found.name, entry.fileName);
    return listed ? found.name : std::string();
}

void removeEntry(int index) {
    entries[index].reset();
    for (int i = index; i < entryCount - 1; ++i) {
        entries[i] = std::move(entries[i + 1]);
    }
    --entryCount;
}

void takeNewNames(const std::string& directory) {
    for (int i = 0; i < entryCount; ++i) {
        WadEntry& entry = *entries[i];
        if (!entry.identity.known() || entryDirectoryPath(entry) != directory) {
            continue;
        }
        const std::string name = platform::dosNameFor(directory, entry.identity);
        if (!name.empty() && name != entry.fileName) {
            entry.fileName = name;
            entry.displayName = displayNameOf(name);
        }
    }
}

} // namespace catalogue
