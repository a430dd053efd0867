// Text output and the menu screen: printAt, the video mode, the painters of every field, the
// file-list grid, unhighlightField and the first drawing.
// Reads the launch settings, the catalogue and menuKept.listCursor; writes highlightedField
// (paintFirstScreen and resetMenuState only), listPage and menuKept.videoModeSet. Ends the run
// only when the video mode cannot be set, with the VGA message.
#pragma once

#include <cstdint>

#include "menu/layout.h"

namespace menu {

extern std::uint8_t highlightedField; // a MenuField
extern std::uint8_t listPage;

// The title line.
extern const char* const TitleText;

// What printAt puts before the text: nothing, an empty check box "[ ] " or a marked one "[X] ".
enum class Prefix : std::uint8_t { None, EmptyBox, MarkedBox };

// The box for a value shown in one: marked when it is not 0.
Prefix boxFor(bool marked);

// The place that makes printAt continue where the last text ended.
constexpr Place WhereTextEnded{0, 0};

// The text cut to 79 characters, after its prefix, at the place (or where the last text ended)
// in the colour.
void printAt(Prefix prefix, Place place, Colour colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Sets the VGA mode and clears the screen, or ends the run with the VGA message and the
// display's hint line.
void initVideo();

// Row and column of a file-list slot (1-54).
int slotRow(int slot);
int slotColumn(int slot);

// Each painter draws its field from the launch settings. highlight: 0 none; the item from 1 of
// a list field (4 for the play types' players or COM-port line); 1 for a single field; 1 or 2
// for the previous or the next page arrow.
void paintEpisodes(int highlight);
void paintSkills(int highlight);
void paintPlayTypes(int highlight);
void paintLevel(int highlight);
void paintDeathmatch(int highlight);
void paintAltDeath(int highlight);
void paintRespawn(int highlight);
void paintNoMonsters(int highlight);
void paintFastMonsters(int highlight);
void paintReadPrevious(int highlight);
void paintAutoSelect(int highlight);
void paintStart(int highlight);
void paintPageArrows(int highlight);
void paintFileList();

// The check box of a field (see checkBoxOf), dark grey where the version lacks it.
void paintCheckBox(MenuField field, int highlight);
// Every check box in its normal state.
void paintCheckBoxes();

// The name of the entry in slot (1-54) of the shown page: highlighted 12 (10 when selected),
// else 7 (2 when selected). A slot without an entry is left alone.
void paintListEntry(int slot, bool highlighted);

// Repaints the highlighted field in its normal state unless it is nextField; leaves
// highlightedField alone.
void unhighlightField(std::uint8_t nextField);

// listPage 0, the VGA mode, videoModeSet, and the whole screen but the status line, which the
// event loop draws once the cursor has its place.
void paintFirstScreen();

void resetMenuState();

} // namespace menu
