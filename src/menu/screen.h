// Text output and the menu screen: printAt, the video mode, the painters of every field, the
// file-list grid, unhighlightField and the first drawing.
#pragma once

#include <cstdint>

namespace menu {

enum MenuField : std::uint8_t {
    FieldNone = 0,
    FieldFileList = 1,
    FieldEpisode = 2,
    FieldSkill = 3,
    FieldPlayType = 4,
    FieldLevel = 5,
    FieldDeathmatch = 6,
    FieldPage = 7,
    FieldReadPrevious = 8,
    FieldStart = 9,
    FieldAutoSelect = 10,
    FieldAltDeath = 11,
    FieldRespawn = 12,
    FieldNoMonsters = 13,
    FieldFastMonsters = 14,
};

// Palette indices used by the menu.
enum Colour : std::uint8_t {
    ColourBlack = 0,
    ColourGreen = 2,
    ColourCyan = 3,
    ColourRed = 4,
    ColourLightGrey = 7,
    ColourDarkGrey = 8,
    ColourLightGreen = 10,
    ColourLightRed = 12,
    ColourLightMagenta = 13,
    ColourYellow = 14,
    ColourWhite = 15,
};

constexpr int SlotsPerPage = 54;
constexpr int SlotsPerColumn = 18;
constexpr int FirstListRow = 13;

extern std::uint8_t highlightedField; // a MenuField
extern std::uint8_t listPage;

// The title line.
extern const char* const TitleText;

// box < 0: no prefix; 0: "[ ] "; > 0: "[X] ". row 0 continues where the last output ended.
void printAt(int box, int row, int column, int colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Sets the VGA mode and clears the screen, or ends the run with the VGA message.
void initVideo();

// Row and column of a file-list slot (1-54).
int slotRow(int slot);
int slotColumn(int slot);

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

// The name of the entry in slot (1-54) of the shown page: highlighted 12 (10 when selected),
// else 7 (2 when selected). A slot without an entry is left alone.
void paintListEntry(int slot, bool highlighted);

// Repaints the highlighted field in its normal state unless it is nextField; leaves
// highlightedField alone.
void unhighlightField(std::uint8_t nextField);

// listPage 0, the VGA mode, videoModeSet, and the whole screen.
void paintFirstScreen();

void resetMenuState();

} // namespace menu
