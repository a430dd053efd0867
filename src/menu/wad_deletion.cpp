// Deletion of the highlighted WAD file: the confirmation dialog, the file on disk and the
// catalogue entry.
#include "menu/wad_deletion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_records.h"
#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "menu/dialog_box.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"

namespace menu {
namespace {

struct DialogText {
    Place place;
    Colour colour;
    const char* text;
};

constexpr std::array<DialogText, 2> DialogTexts{{
    {{18, 25}, ColourRed, "ARE YOU SURE YOU WANT TO DELETE"},
    {{22, 31}, ColourRed, "PRESS <Y> TO CONFIRM"},
}};
constexpr int NameRow = 20;

void drawDialog(const catalogue::WadEntry& entry) {
    drawDialogBox();
    printAt(Prefix::None, DialogTexts[0].place, DialogTexts[0].colour, "%s", DialogTexts[0].text);
    // The name without its ".WAD" is centred on column 40.
    const int baseLength = std::max(0, static_cast<int>(entry.fileName.size()) - 4);
    printAt(Prefix::None, {NameRow, DialogCentreColumn - baseLength / 2}, ColourLightRed, "%s",
            entry.displayName.c_str());
    printAt(Prefix::None, DialogTexts[1].place, DialogTexts[1].colour, "%s", DialogTexts[1].text);
}

// Removes entries[index] and closes up the array behind it.
void removeEntry(int index) {
    auto& entries = catalogue::entries;
    entries[index].reset();
    for (int i = index; i < catalogue::entryCount - 1; ++i) {
        entries[i] = std::move(entries[i + 1]);
    }
    --catalogue::entryCount;
}

bool endsInWad(const std::string& fileName) {
    return fileName.size() >= 4 &&
           core::equalsIgnoringCase(std::string_view(fileName).substr(fileName.size() - 4), ".WAD");
}

// After a deletion the DOS layer reads the directory's names again, and later entries of it
// may take new numbers: their catalogue entries take their new names and keep their places.
void takeNewNames(const std::string& directory) {
    for (int i = 0; i < catalogue::entryCount; ++i) {
        catalogue::WadEntry& entry = *catalogue::entries[i];
        if (!entry.identity.known() || entryDirectoryPath(entry) != directory) {
            continue;
        }
        const std::string name = platform::dosNameFor(directory, entry.identity);
        if (!name.empty() && name != entry.fileName) {
            entry.fileName = name;
            entry.displayName = catalogue::displayNameOf(name);
        }
    }
}

} // namespace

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

// A "." entry lies in its drive's current directory, the one the search listed: the start
// directory on the start drive, the drive's own current directory (its root, unless the
// configuration changed into another) elsewhere. A relative directory lies below that one.
std::string entryDirectoryPath(const catalogue::WadEntry& entry) {
    const int drive = entry.drive != 0 ? entry.drive : core::start.startDrive;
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
std::string deletionPath(const catalogue::WadEntry& entry) {
    return core::joinDosPath(entryDirectoryPath(entry), entry.fileName);
}

std::string currentNameOf(const catalogue::WadEntry& entry) {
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

bool confirmDelete(int index) {
    drawDialog(*catalogue::entries[index]);
    return upperCaseKey(takeDialogKey()) == 'Y';
}

void onDelete() {
    const int index = entryAtCursor();
    if (highlightedField != FieldFileList || index < 0) {
        return;
    }
    beginDialog();
    if (!confirmDelete(index)) {
        endDialog();
        return;
    }
    // Only the file that the entry names is deleted, and only a WAD by its name (an info-file
    // line under NOSEARCH can name any file): one that is gone, or whose name now belongs to
    // another file, is left alone. A read-only file is deleted too; a file that the system
    // keeps is left alone silently. The deletion acts on a link itself, not on its target.
    const catalogue::WadEntry& entry = *catalogue::entries[index];
    const std::string name = currentNameOf(entry);
    const std::string directory = entryDirectoryPath(entry);
    const std::string path = core::joinDosPath(directory, name);
    const bool deleted = !name.empty() && endsInWad(name) && platform::setFileAttributes(path, 0) &&
                         (entry.identity.known() ? platform::deleteFile(path, entry.identity)
                                                 : platform::deleteFile(path));
    if (deleted) {
        removeEntry(index);
        takeNewNames(directory);
    }
    endDialog();
}

} // namespace menu
