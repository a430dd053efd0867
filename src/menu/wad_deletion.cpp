// Deletion of the highlighted WAD file: the confirmation dialog, the file on disk and the
// catalogue entry.
#include "menu/wad_deletion.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalogue/catalogue_records.h"
#include "catalogue/entry_files.h"
#include "core/dos_text.h"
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

bool endsInWad(const std::string& fileName) {
    return fileName.size() >= 4 &&
           core::equalsIgnoringCase(std::string_view(fileName).substr(fileName.size() - 4), ".WAD");
}

} // namespace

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
    const std::string name = catalogue::currentNameOf(entry);
    const std::string directory = catalogue::entryDirectoryPath(entry);
    const std::string path = core::joinDosPath(directory, name);
    const bool deleted = !name.empty() && endsInWad(name) && platform::setFileAttributes(path, 0) &&
                         (entry.identity.known() ? platform::deleteFile(path, entry.identity)
                                                 : platform::deleteFile(path));
    if (deleted) {
        catalogue::removeEntry(index);
        catalogue::takeNewNames(directory);
    }
    endDialog();
}

} // namespace menu
