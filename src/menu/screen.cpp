// Placeholder until this stage is built.
#include "menu/screen.h"

namespace menu {
std::uint8_t highlightedField = FieldNone;
std::uint8_t listPage = 0;
const char* const TitleText = "DOOM Kestrel v1.10";
void printAt(int, int, int, int, const char*, ...) {}
void initVideo() {}
int slotRow(int slot) { return (slot - 1) % SlotsPerColumn + FirstListRow; }
int slotColumn(int slot) { return ((slot - 1) / SlotsPerColumn) * 27 + 1; }
void paintEpisodes(int) {}
void paintSkills(int) {}
void paintPlayTypes(int) {}
void paintLevel(int) {}
void paintDeathmatch(int) {}
void paintAltDeath(int) {}
void paintRespawn(int) {}
void paintNoMonsters(int) {}
void paintFastMonsters(int) {}
void paintReadPrevious(int) {}
void paintAutoSelect(int) {}
void paintStart(int) {}
void paintPageArrows(int) {}
void paintFileList() {}
void unhighlightField(std::uint8_t) {}
void paintFirstScreen() {}
void resetMenuState() { highlightedField = FieldNone; listPage = 0; }
}
