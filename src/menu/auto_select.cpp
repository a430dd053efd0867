// AUTO SELECT: sets episode and level to the first map that any marked WAD file replaces.
#include "menu/auto_select.h"

#include <bit>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_records.h"
#include "catalogue/wad_analysis.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"

namespace menu {
namespace {

constexpr int MapsPerEpisode = 9;
// E1M1 to E3M9: the 27 bits that the analysis can set in a map mask.
constexpr std::uint32_t KnownMaps = (1u << 27) - 1;

// Analyses a marked file where the search found it. A directory that can no longer be changed
// into fails as the file's own open would: a file of the same name in the current directory is
// another file, never read in its place. So does a file found with its identity whose name
// now names another file, or nothing. The run's end goes back to the start drive and
// directory.
void analyseWhereFound(std::int16_t index) {
    const catalogue::WadEntry& entry = *catalogue::entries[index];
    if (entry.drive != 0) {
        platform::selectDrive(entry.drive);
    }
    const std::string savedDirectory = platform::currentDirectory();
    if (platform::currentDrive() != (entry.drive != 0 ? entry.drive : core::start.startDrive) ||
        !platform::changeDirectory(entry.directory) ||
        (entry.identity.known() &&
         platform::dosNameFor(platform::currentDirectory(), entry.identity) != entry.fileName)) {
        core::fatalError(1, core::msg::ErrorOpening, entry.fileName.c_str());
    }
    catalogue::analyseWad(index, false);
    platform::changeDirectory(savedDirectory);
    platform::selectDrive(core::start.startDrive);
}

// The maps replaced by the marked files. Each marked file is analysed again: masks read from
// the WAD info file are not kept, and a file may have changed since the search.
std::uint32_t mapsOfMarkedFiles() {
    std::uint32_t maps = 0;
    for (std::int16_t i = 0; i < catalogue::entryCount; ++i) {
        if (catalogue::entries[i]->selected) {
            analyseWhereFound(i);
            maps |= catalogue::entries[i]->mapMask;
        }
    }
    return maps & KnownMaps;
}

} // namespace

void onAutoSelect(Trigger trigger) {
    hidePointer();
    if (trigger == Trigger::Pointer) {
        unhighlightField(FieldAutoSelect);
        paintAutoSelect(1);
        highlightedField = FieldAutoSelect;
    }
    showPointer();
    // Passing over the button only highlights it; the disk is read on a click or the A key.
    if (trigger != Trigger::Key && !freshClick()) {
        return;
    }
    const std::uint32_t maps = mapsOfMarkedFiles();
    core::LaunchSettings& settings = core::settings;
    if (maps != 0) {
        const int first = std::countr_zero(maps);
        settings.episode = static_cast<std::uint8_t>(first / MapsPerEpisode + 1);
        settings.level = static_cast<std::uint8_t>(first % MapsPerEpisode + 1);
    } else {
        settings.episode = 1;
        settings.level = 1;
    }
    hidePointer();
    paintEpisodes(0);
    paintLevel(0);
    showPointer();
}

} // namespace menu
