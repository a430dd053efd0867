// The status line: the text of row 12 and its repaint, cell by cell where it changed.
#include "menu/status_line.h"

#include <algorithm>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "catalogue/entry_files.h"
#include "core/launch_settings.h"
#include "core/text_format.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/screen.h"
#include "platform/devices.h"
#include "platform/dos.h"

namespace menu {
namespace {

// What the line shows now, as written to the screen.
std::string drawnText;

// The name and directory of the entry last shown, and the entry they were asked for: the host
// name is asked of the DOS layer (a look on disk) only when another entry comes under the
// cursor.
struct ShownEntry {
    std::uint8_t drive = 0;
    std::string directory;
    std::string fileName;
    platform::FileIdentity identity;
    std::string text;
};
ShownEntry shownEntry;

bool sameEntry(const ShownEntry& shown, const catalogue::WadEntry& entry) {
    return shown.drive == entry.drive && shown.directory == entry.directory &&
           shown.fileName == entry.fileName && shown.identity == entry.identity;
}

// "My Long Name Pack.wad  C:\DOOM\WADS": the host name of the file the search found, or the DOS
// name of an entry without one (read from the WAD info file) or whose file has gone.
const std::string& entryText(const catalogue::WadEntry& entry) {
    if (!sameEntry(shownEntry, entry) || shownEntry.text.empty()) {
        const std::string directory = catalogue::entryDirectoryPath(entry);
        std::string name;
        if (entry.identity.known()) {
            name = platform::hostNameFor(directory, entry.identity);
        }
        if (name.empty()) {
            name = entry.fileName;
        }
        shownEntry = ShownEntry{entry.drive, entry.directory, entry.fileName, entry.identity,
                                name + "  " + directory};
    }
    return shownEntry.text;
}

int markedCount() {
    int marked = 0;
    for (int i = 0; i < catalogue::entryCount; ++i) {
        if (catalogue::entries[i]->selected) {
            ++marked;
        }
    }
    return marked;
}

// The pages of the catalogue; a page left empty by a deletion stays shown, and counts.
int pageCount() {
    const int pages =
        catalogue::entryCount > 0 ? (catalogue::entryCount - 1) / SlotsPerPage + 1 : 1;
    return std::max(pages, listPage + 1);
}

} // namespace

std::string statusLineText() {
    const std::string counts =
        core::formatText("%d marked  page %d/%d", markedCount(), listPage + 1, pageCount());
    const std::size_t width = static_cast<std::size_t>(StatusLineWidth);
    std::string line(width, ' ');
    const int slot = core::menuKept.listCursor;
    if (slotHoldsEntry(slot)) {
        const std::string& text =
            entryText(*catalogue::entries[listPage * SlotsPerPage + slot - 1]);
        const std::size_t room = width > counts.size() + 2 ? width - counts.size() - 2 : 0;
        line.replace(0, std::min(text.size(), room), text, 0, room);
    }
    line.replace(width - counts.size(), counts.size(), counts);
    return line;
}

void paintStatusLine() {
    const std::string line = statusLineText();
    if (drawnText.size() != line.size()) {
        drawnText.assign(line.size(), ' ');
    }
    bool pointerHidden = false;
    std::size_t column = 0;
    while (column < line.size()) {
        if (line[column] == drawnText[column]) {
            ++column;
            continue;
        }
        std::size_t end = column;
        while (end < line.size() && line[end] != drawnText[end]) {
            ++end;
        }
        if (!pointerHidden) {
            hidePointer();
            pointerHidden = true;
        }
        platform::displaySetTextPosition(StatusLinePlace.row,
                                         StatusLinePlace.column + static_cast<int>(column));
        platform::displaySetTextColour(ColourStatus);
        platform::displayWriteText(std::string_view(line).substr(column, end - column));
        column = end;
    }
    if (pointerHidden) {
        showPointer();
    }
    drawnText = line;
}

void forgetStatusLine() {
    drawnText.assign(static_cast<std::size_t>(StatusLineWidth), ' ');
    shownEntry = ShownEntry{};
}

} // namespace menu
