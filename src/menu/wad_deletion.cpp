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
#include "core/text_format.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"

namespace menu {
namespace {

// The dialog box over the file list: rows 15 to 25, columns 21 to 59, a yellow double-line
// frame (code page 437) inside a black margin of one cell.
constexpr int DialogColumn = 21;
constexpr int DialogWidth = 39;
constexpr int DialogTopRow = 15;
constexpr int DialogBottomRow = 25;
constexpr int FrameTopRow = 16;
constexpr int FrameBottomRow = 24;
constexpr int InnerWidth = 35;
constexpr int NameCentreColumn = 40;

constexpr char BoxTopLeft = '\xC9';
constexpr char BoxTopRight = '\xBB';
constexpr char BoxBottomLeft = '\xC8';
constexpr char BoxBottomRight = '\xBC';
constexpr char BoxHorizontal = '\xCD';
constexpr char BoxVertical = '\xBA';

struct DialogText {
    int row;
    int column;
    Colour colour;
    const char* text;
};

constexpr std::array<DialogText, 2> DialogTexts{{
    {18, 25, ColourRed, "ARE YOU SURE YOU WANT TO DELETE"},
    {22, 31, ColourRed, "PRESS <Y> TO CONFIRM"},
}};
constexpr int NameRow = 20;

// One frame row: a blank, the left piece, 35 fill characters, the right piece, a blank.
std::string frameRow(char left, char fill, char right) {
    return std::string(1, ' ') + left + std::string(InnerWidth, fill) + right + ' ';
}

void blankDialogRow(int row) {
    printAt(Prefix::None, {row, DialogColumn}, ColourBlack, "%s",
            std::string(DialogWidth, ' ').c_str());
}

void drawDialog(const catalogue::WadEntry& entry) {
    blankDialogRow(DialogTopRow);
    for (int row = FrameTopRow; row <= FrameBottomRow; ++row) {
        std::string line;
        if (row == FrameTopRow) {
            line = frameRow(BoxTopLeft, BoxHorizontal, BoxTopRight);
        } else if (row == FrameBottomRow) {
            line = frameRow(BoxBottomLeft, BoxHorizontal, BoxBottomRight);
        } else {
            line = frameRow(BoxVertical, ' ', BoxVertical);
        }
        printAt(Prefix::None, {row, DialogColumn}, ColourYellow, "%s", line.c_str());
    }
    blankDialogRow(DialogBottomRow);
    printAt(Prefix::None, {DialogTexts[0].row, DialogTexts[0].column}, DialogTexts[0].colour, "%s",
            DialogTexts[0].text);
    // The name without its ".WAD" is centred on column 40.
    const int baseLength = std::max(0, static_cast<int>(entry.fileName.size()) - 4);
    printAt(Prefix::None, {NameRow, NameCentreColumn - baseLength / 2}, ColourLightRed, "%s",
            entry.displayName.c_str());
    printAt(Prefix::None, {DialogTexts[1].row, DialogTexts[1].column}, DialogTexts[1].colour, "%s",
            DialogTexts[1].text);
}

// The catalogue index of the entry at listCursor on the shown page, or -1 when that slot holds
// no entry.
int entryAtCursor() {
    const int slot = core::menuKept.listCursor;
    if (slot < 1 || slot > SlotsPerPage) {
        return -1;
    }
    const int index = listPage * SlotsPerPage + slot - 1;
    return index < catalogue::entryCount ? index : -1;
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

// Without a mouse the cursor is the player's only guide. A cursor left on an empty slot goes to
// the last entry of the page (an empty page keeps slot 1, where nothing acts), and the cursor
// entry is drawn highlighted again after the repaint of the list.
void placeKeyboardCursor() {
    if (core::menuKept.mousePresent != 0) {
        return;
    }
    if (entryAtCursor() < 0) {
        const int onPage = catalogue::entryCount - listPage * SlotsPerPage;
        core::menuKept.listCursor = static_cast<std::uint8_t>(std::clamp(onPage, 1, SlotsPerPage));
    }
    highlightedField = FieldFileList;
    paintListEntry(core::menuKept.listCursor, true);
}

void finishDelete() {
    paintFileList();
    placeKeyboardCursor();
    showPointer();
}

} // namespace

// A directory at the root ("\\", or a start directory "C:\\") already ends in a backslash, which
// is not doubled: MS-DOS would read "\\\\" as a network name.
std::string deletionPath(const catalogue::WadEntry& entry) {
    const int drive = entry.drive != 0 ? entry.drive : core::start.startDrive;
    std::string directory = entry.directory;
    if (directory == ".") {
        const std::string& start = core::start.startDirectory;
        directory = (start.size() >= 2 && start[1] == ':') ? start.substr(2) : start;
    }
    return core::joinDosPath(core::formatText("%c:", 'A' + drive - 1) + directory, entry.fileName);
}

bool confirmDelete(int index) {
    drawDialog(*catalogue::entries[index]);
    // The dialog takes one key; the mouse is not read while it is shown.
    while (!keyReady()) {
    }
    const std::uint16_t key = readKey();
    for (int row = FrameTopRow; row <= FrameBottomRow; ++row) {
        blankDialogRow(row);
    }
    return upperCaseKey(key) == 'Y';
}

void onDelete() {
    const int index = entryAtCursor();
    if (highlightedField != FieldFileList || index < 0) {
        return;
    }
    hidePointer();
    unhighlightField(FieldNone);
    highlightedField = FieldNone;
    // The event loop looks at the pointer's cell again and highlights what lies under it.
    mouseState.moved = 1;
    if (!confirmDelete(index)) {
        finishDelete();
        return;
    }
    const std::string path = deletionPath(*catalogue::entries[index]);
    // A read-only file is deleted too; a file that the system keeps is left alone silently.
    if (platform::setFileAttributes(path, 0) && platform::deleteFile(path)) {
        removeEntry(index);
    }
    finishDelete();
}

} // namespace menu
