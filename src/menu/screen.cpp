// The menu screen: printAt, the video mode, the layout of every field and its painter, the
// file-list grid, unhighlightField and the first drawing.
#include "menu/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "platform/devices.h"

namespace menu {

std::uint8_t highlightedField = FieldNone;
std::uint8_t listPage = 0;

const char* const TitleText = "DOOM Kestrel v1.10 - WAD launcher";

namespace {

using core::settings;

// The summary text of a file-list entry starts this many columns after its name.
constexpr int InfoTextOffset = 9;
// Widths of a file-list entry's name and summary text.
constexpr std::size_t NameFieldWidth = 8;
constexpr std::size_t InfoFieldWidth = 16;
// 25 blanks: the width of an item with its check-box prefix, as a blanked stretch.
constexpr const char* Blanks = "                         ";

// Texts of the three list fields, each 21 characters.
constexpr const char* EpisodeTexts[] = {"Knee-Deep in the Dead", "The Shores of Hell   ",
                                        "Inferno              "};
constexpr const char* SkillTexts[] = {"I'm too young to die ", "Hey, not too rough   ",
                                      "Hurt me plenty       ", "Ultra-Violence!      ",
                                      "NIGHTMARE            "};
constexpr const char* PlayTypeTexts[] = {"Alone                ", "IPX-compatible       ",
                                         "Null-modem link      "};

constexpr const char* ValueLineFormat = "[%c] %s";
constexpr const char* PlayersText = "(N)umber of players  ";
constexpr const char* ComPortText = "(C)OM port           ";
constexpr const char* LevelText = "LEVEL                ";

// Rows and columns of the fields.
constexpr int ListFirstRow = 3;
constexpr int EpisodeColumn = 1;
constexpr int SkillColumn = 28;
constexpr int PlayTypeColumn = 56;
constexpr int ValueLineRow = 6; // players or COM port, in the play-type column
constexpr int LevelRow = 7;
constexpr int LevelColumn = 1;
constexpr int ButtonColumn = 1;
constexpr int PageRow = 11;
constexpr int PrevPageColumn = 69;
constexpr int PageLabelColumn = 73;
constexpr int NextPageColumn = 78;

// The five check boxes: the flag shown in the box, the place, and the first DOOM version that
// offers the option (older versions show it dark grey).
struct CheckBoxLayout {
    std::uint8_t core::LaunchSettings::*flag;
    int row;
    int column;
    std::int16_t offeredFrom;
    const char* text;
};

enum CheckBoxIndex { BoxDeathmatch, BoxAltDeath, BoxNoMonsters, BoxRespawn, BoxFastMonsters };

constexpr CheckBoxLayout CheckBoxes[] = {
    {&core::LaunchSettings::deathmatch, 8, 56, 2, "(D)EATHMATCH!        "},
    {&core::LaunchSettings::altDeath, 9, 56, 5, "DEATHMATCH! (V)2.0   "},
    {&core::LaunchSettings::noMonsters, 9, 28, 2, "No (M)onsters        "},
    {&core::LaunchSettings::respawn, 10, 28, 2, "Res(P)awn monsters   "},
    {&core::LaunchSettings::fastMonsters, 11, 28, 5, "(F)ast monsters      "},
};

// The three buttons, white until highlighted.
struct ButtonLayout {
    int row;
    const char* text;
};

enum ButtonIndex { ButtonStart, ButtonAutoSelect, ButtonReadPrevious };

constexpr ButtonLayout Buttons[] = {
    {9, "[ START DOOM! ]"},
    {10, "[ AUTO SELECT ]"},
    {11, "[READ PREVIOUS]"},
};

int colourFor(bool highlighted, int normal) { return highlighted ? ColourLightRed : normal; }

// One list field: items 1..count at rows 3.., the box set on the item equal to value.
void paintListItems(const char* const* texts, int count, int column, int value, int highlight,
                    const int* normalColours) {
    for (int item = 1; item <= count; ++item) {
        printAt(value == item ? 1 : 0, ListFirstRow + item - 1, column,
                colourFor(item == highlight, normalColours[item - 1]), "%s", texts[item - 1]);
    }
}

void paintCheckBox(int index, int highlight) {
    const CheckBoxLayout& box = CheckBoxes[index];
    const int colour = settings.doomVersion < box.offeredFrom
                           ? ColourDarkGrey
                           : colourFor(highlight != 0, ColourLightMagenta);
    printAt(settings.*box.flag, box.row, box.column, colour, "%s", box.text);
}

void paintButton(int index, int highlight) {
    const ButtonLayout& button = Buttons[index];
    printAt(-1, button.row, ButtonColumn, colourFor(highlight != 0, ColourWhite), "%s",
            button.text);
}

int entryIndexOf(int slot) { return listPage * SlotsPerPage + slot - 1; }

// A field of exactly width characters: the text up to its first NUL, cut or filled with
// blanks, as printAt prints it with "%-W.Ws". The file list draws 108 such fields at once, so
// they are put together here rather than by printf.
void printFieldAt(int row, int column, int colour, const std::string& text, std::size_t width) {
    char field[InfoFieldWidth];
    const std::size_t length = std::min(std::strlen(text.c_str()), width);
    std::fill(std::copy_n(text.c_str(), length, field), field + width, ' ');
    platform::displaySetTextPosition(row, column);
    platform::displaySetTextColour(colour & 0xFF);
    platform::displayWriteText(std::string_view(field, width));
}

// The name of the entry in a slot that holds one, in the given colour.
void paintEntryName(int slot, int colour) {
    const catalogue::WadEntry& entry = *catalogue::entries[entryIndexOf(slot)];
    printFieldAt(slotRow(slot), slotColumn(slot), colour, entry.displayName, NameFieldWidth);
}

// Painters by MenuField, for returning a field to its normal state.
using Painter = void (*)(int);
constexpr Painter FieldPainters[] = {
    nullptr,           // FieldNone
    nullptr,           // FieldFileList: one entry, not a painter
    paintEpisodes,     // FieldEpisode
    paintSkills,       // FieldSkill
    paintPlayTypes,    // FieldPlayType
    paintLevel,        // FieldLevel
    paintDeathmatch,   // FieldDeathmatch
    paintPageArrows,   // FieldPage
    paintReadPrevious, // FieldReadPrevious
    paintStart,        // FieldStart
    paintAutoSelect,   // FieldAutoSelect
    paintAltDeath,     // FieldAltDeath
    paintRespawn,      // FieldRespawn
    paintNoMonsters,   // FieldNoMonsters
    paintFastMonsters, // FieldFastMonsters
};

} // namespace

void printAt(int box, int row, int column, int colour, const char* format, ...) {
    // The text is cut to 79 characters, the width of a screen line less one.
    char text[80];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (row != 0) {
        platform::displaySetTextPosition(row, column);
    }
    platform::displaySetTextColour(colour & 0xFF);
    const auto boxValue = static_cast<std::int16_t>(box);
    if (boxValue == 0) {
        platform::displayWriteText("[ ] ");
    } else if (boxValue > 0) {
        platform::displayWriteText("[X] ");
    }
    platform::displayWriteText(text);
}

void initVideo() {
    if (!platform::displaySetMode()) {
        core::fatalError(1, core::msg::NoVga);
    }
    platform::displayClear();
}

int slotRow(int slot) { return (slot - 1) % SlotsPerColumn + FirstListRow; }
int slotColumn(int slot) { return ((slot - 1) / SlotsPerColumn) * 27 + 1; }

void paintEpisodes(int highlight) {
    constexpr int Colours[] = {ColourLightMagenta, ColourLightMagenta, ColourLightMagenta};
    paintListItems(EpisodeTexts, 3, EpisodeColumn, settings.episode, highlight, Colours);
}

void paintSkills(int highlight) {
    constexpr int Colours[] = {ColourLightMagenta, ColourLightMagenta, ColourLightMagenta,
                               ColourLightMagenta, ColourLightMagenta};
    const int count = settings.doomVersion >= 2 ? 5 : 4;
    paintListItems(SkillTexts, count, SkillColumn, settings.skill, highlight, Colours);
    if (count == 4) {
        // Versions without NIGHTMARE still show it, greyed and never marked.
        printAt(0, ListFirstRow + 4, SkillColumn, ColourDarkGrey, "%s", SkillTexts[4]);
    }
}

void paintPlayTypes(int highlight) {
    int colours[] = {ColourLightMagenta, ColourLightMagenta, ColourLightMagenta};
    if (settings.doomVersion == 0) {
        colours[0] = colours[1] = colours[2] = ColourDarkGrey;
    } else if (settings.doomVersion == 1) {
        colours[2] = ColourDarkGrey;
    }
    paintListItems(PlayTypeTexts, 3, PlayTypeColumn, settings.playType, highlight, colours);
    const int colour = colourFor(highlight == 4, ColourLightMagenta);
    if (settings.playType == 2) {
        printAt(-1, ValueLineRow, PlayTypeColumn, colour, ValueLineFormat, '0' + settings.nodes,
                PlayersText);
    } else if (settings.playType == 3) {
        printAt(-1, ValueLineRow, PlayTypeColumn, colour, ValueLineFormat,
                '0' + settings.comPort, ComPortText);
    } else {
        printAt(-1, ValueLineRow, PlayTypeColumn, ColourBlack, "%s", Blanks);
    }
}

void paintLevel(int highlight) {
    printAt(-1, LevelRow, LevelColumn, colourFor(highlight != 0, ColourLightMagenta),
            ValueLineFormat, '0' + settings.level, LevelText);
}

void paintDeathmatch(int highlight) { paintCheckBox(BoxDeathmatch, highlight); }
void paintAltDeath(int highlight) { paintCheckBox(BoxAltDeath, highlight); }
void paintRespawn(int highlight) { paintCheckBox(BoxRespawn, highlight); }
void paintNoMonsters(int highlight) { paintCheckBox(BoxNoMonsters, highlight); }
void paintFastMonsters(int highlight) { paintCheckBox(BoxFastMonsters, highlight); }

void paintStart(int highlight) { paintButton(ButtonStart, highlight); }
void paintAutoSelect(int highlight) { paintButton(ButtonAutoSelect, highlight); }
void paintReadPrevious(int highlight) { paintButton(ButtonReadPrevious, highlight); }

void paintPageArrows(int highlight) {
    printAt(-1, PageRow, PrevPageColumn, colourFor(highlight == 1, ColourWhite), "<<<");
    printAt(-1, PageRow, NextPageColumn, colourFor(highlight == 2, ColourWhite), ">>>");
}

void paintFileList() {
    for (int slot = 1; slot <= SlotsPerPage; ++slot) {
        if (!slotHoldsEntry(slot)) {
            printAt(-1, slotRow(slot), slotColumn(slot), ColourBlack, "%s", Blanks);
            continue;
        }
        const catalogue::WadEntry& entry = *catalogue::entries[entryIndexOf(slot)];
        paintEntryName(slot, entry.selected != 0 ? ColourGreen : ColourLightGrey);
        printFieldAt(slotRow(slot), slotColumn(slot) + InfoTextOffset, ColourCyan, entry.infoText,
                     InfoFieldWidth);
    }
}

void paintListEntry(int slot, bool highlighted) {
    if (!slotHoldsEntry(slot)) {
        return;
    }
    const bool selected = catalogue::entries[entryIndexOf(slot)]->selected != 0;
    const int colour = highlighted ? (selected ? ColourLightGreen : ColourLightRed)
                                   : (selected ? ColourGreen : ColourLightGrey);
    paintEntryName(slot, colour);
}

void unhighlightField(std::uint8_t nextField) {
    if (highlightedField == FieldNone || highlightedField == nextField) {
        return;
    }
    if (highlightedField == FieldFileList) {
        hidePointer();
        paintListEntry(core::menuKept.listCursor, false);
        showPointer();
        return;
    }
    if (highlightedField < std::size(FieldPainters) && FieldPainters[highlightedField] != nullptr) {
        FieldPainters[highlightedField](0);
    }
}

void paintFirstScreen() {
    listPage = 0;
    initVideo();
    core::menuKept.videoModeSet = 1;
    printAt(-1, 1, 1, ColourWhite, "%s", TitleText);
    printAt(-1, PageRow, PageLabelColumn, ColourWhite, "PAGE");
    paintEpisodes(0);
    paintSkills(0);
    paintPlayTypes(0);
    paintLevel(0);
    paintDeathmatch(0);
    paintAltDeath(0);
    paintRespawn(0);
    paintNoMonsters(0);
    paintFastMonsters(0);
    paintFileList();
    paintPageArrows(0);
    paintReadPrevious(0);
    paintAutoSelect(0);
    paintStart(0);
}

void resetMenuState() {
    highlightedField = FieldNone;
    listPage = 0;
}

} // namespace menu
