// The menu screen: printAt, the video mode, the painter of every field at its place in the
// layout, the file-list grid, unhighlightField and the first drawing.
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
#include "menu/status_line.h"
#include "platform/devices.h"

namespace menu {

std::uint8_t highlightedField = FieldNone;
std::uint8_t listPage = 0;

const char* const TitleText = "DOOM Kestrel v1.10 - WAD launcher";

namespace {

using core::settings;

// 25 blanks: the width of an item with its check-box prefix, as a blanked stretch.
constexpr const char* Blanks = "                         ";

// Texts of the three list fields, each 21 characters.
constexpr const char* EpisodeTexts[EpisodeItems] = {
    "Knee-Deep in the Dead", "The Shores of Hell   ", "Inferno              "};
constexpr const char* SkillTexts[SkillItems] = {"I'm too young to die ", "Hey, not too rough   ",
                                                "Hurt me plenty       ", "Ultra-Violence!      ",
                                                "NIGHTMARE            "};
constexpr const char* PlayTypeTexts[PlayTypeItems] = {
    "Alone                ", "IPX-compatible       ", "Null-modem link      "};

constexpr const char* ValueLineFormat = "[%c] %s";
constexpr const char* PlayersText = "(N)umber of players  ";
constexpr const char* ComPortText = "(C)OM port           ";
constexpr const char* LevelText = "LEVEL                ";

// The texts of the buttons, white until highlighted.
constexpr const char* StartText = "[ START DOOM! ]";
constexpr const char* AutoSelectText = "[ AUTO SELECT ]";
constexpr const char* ReadPreviousText = "[READ PREVIOUS]";

Colour colourFor(bool highlighted, Colour normal) {
    return highlighted ? ColourHighlight : normal;
}

// The place of a list field's item (from 1).
Place itemPlace(Piece piece, int item) {
    const Place first = layoutOf(piece).place;
    return Place{first.row + item - 1, first.column};
}

// One list field: items 1..count, the box set on the item equal to value.
void paintListItems(Piece piece, const char* const* texts, int count, int value, int highlight,
                    const Colour* normalColours) {
    for (int item = 1; item <= count; ++item) {
        printAt(boxFor(value == item), itemPlace(piece, item),
                colourFor(item == highlight, normalColours[item - 1]), "%s", texts[item - 1]);
    }
}

void paintButton(Piece piece, const char* text, int highlight) {
    const PieceLayout& button = layoutOf(piece);
    printAt(Prefix::None, button.place, colourFor(highlight != 0, button.normal), "%s", text);
}

int entryIndexOf(int slot) {
    return listPage * SlotsPerPage + slot - 1;
}

// A field of exactly width characters: the text up to its first NUL, cut or filled with
// blanks, as printAt prints it with "%-W.Ws". The file list draws 108 such fields at once, so
// they are put together here rather than by printf.
void printFieldAt(Place place, Colour colour, const std::string& text, std::size_t width) {
    char field[SummaryWidth];
    const std::size_t length = std::min(std::strlen(text.c_str()), width);
    std::fill(std::copy_n(text.c_str(), length, field), field + width, ' ');
    platform::displaySetTextPosition(place.row, place.column);
    platform::displaySetTextColour(colour);
    platform::displayWriteText(std::string_view(field, width));
}

// The name of the entry in a slot that holds one, in the given colour.
void paintEntryName(int slot, Colour colour) {
    const catalogue::WadEntry& entry = *catalogue::entries[entryIndexOf(slot)];
    printFieldAt(slotPlace(slot), colour, entry.displayName, NameWidth);
}

// Painters by MenuField, for returning a field to its normal state; the check boxes are
// painted from their layout.
using Painter = void (*)(int);
constexpr Painter FieldPainters[] = {
    nullptr,           // FieldNone
    nullptr,           // FieldFileList: one entry, not a painter
    paintEpisodes,     // FieldEpisode
    paintSkills,       // FieldSkill
    paintPlayTypes,    // FieldPlayType
    paintLevel,        // FieldLevel
    nullptr,           // FieldDeathmatch: a check box
    paintPageArrows,   // FieldPage
    paintReadPrevious, // FieldReadPrevious
    paintStart,        // FieldStart
    paintAutoSelect,   // FieldAutoSelect
};

} // namespace

Prefix boxFor(bool marked) {
    return marked ? Prefix::MarkedBox : Prefix::EmptyBox;
}

void printAt(Prefix prefix, Place place, Colour colour, const char* format, ...) {
    // The text is cut to 79 characters, the width of a screen line less one.
    char text[80];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (place.row != 0) {
        platform::displaySetTextPosition(place.row, place.column);
    }
    platform::displaySetTextColour(colour);
    if (prefix == Prefix::EmptyBox) {
        platform::displayWriteText("[ ] ");
    } else if (prefix == Prefix::MarkedBox) {
        platform::displayWriteText("[X] ");
    }
    platform::displayWriteText(text);
}

void initVideo() {
    if (!platform::displaySetMode()) {
        // The DOS message, then the display's line that says what to change (the terminal's
        // size or type, or a redirection), when it has one.
        const std::string hint = platform::displayFailureHint();
        core::fatalError(1, "%s%s", core::msg::NoVga, hint.c_str());
    }
    platform::displayClear();
}

int slotRow(int slot) {
    return slotPlace(slot).row;
}
int slotColumn(int slot) {
    return slotPlace(slot).column;
}

void paintEpisodes(int highlight) {
    constexpr Colour Colours[EpisodeItems] = {ColourOption, ColourOption, ColourOption};
    paintListItems(Piece::Episodes, EpisodeTexts, EpisodeItems, settings.episode, highlight,
                   Colours);
}

void paintSkills(int highlight) {
    constexpr Colour Colours[SkillItems] = {ColourOption, ColourOption, ColourOption, ColourOption,
                                            ColourOption};
    const int count = offeredSkills(settings.doomVersion);
    paintListItems(Piece::Skills, SkillTexts, count, settings.skill, highlight, Colours);
    if (count < SkillItems) {
        // Versions without NIGHTMARE still show it, greyed and never marked.
        printAt(Prefix::EmptyBox, itemPlace(Piece::Skills, SkillItems), ColourNotOffered, "%s",
                SkillTexts[SkillItems - 1]);
    }
}

void paintPlayTypes(int highlight) {
    Colour colours[PlayTypeItems];
    for (int item = 0; item < PlayTypeItems; ++item) {
        colours[item] =
            PlayTypeItemOffered[item](settings.doomVersion) ? ColourOption : ColourNotOffered;
    }
    paintListItems(Piece::PlayTypes, PlayTypeTexts, PlayTypeItems, core::itemOf(settings.playType),
                   highlight, colours);
    const Colour colour = colourFor(highlight == PlayTypeItems + 1, ColourOption);
    if (settings.playType == core::PlayType::Ipx) {
        printAt(Prefix::None, ValueLinePlace, colour, ValueLineFormat, '0' + settings.nodes,
                PlayersText);
    } else if (settings.playType == core::PlayType::NullModem) {
        printAt(Prefix::None, ValueLinePlace, colour, ValueLineFormat, '0' + settings.comPort,
                ComPortText);
    } else {
        printAt(Prefix::None, ValueLinePlace, ColourBlank, "%s", Blanks);
    }
}

void paintLevel(int highlight) {
    const PieceLayout& level = layoutOf(Piece::Level);
    printAt(Prefix::None, level.place, colourFor(highlight != 0, level.normal), ValueLineFormat,
            '0' + settings.level, LevelText);
}

void paintCheckBox(MenuField field, int highlight) {
    const CheckBoxLayout* box = checkBoxOf(field);
    if (box == nullptr) {
        return;
    }
    const PieceLayout& piece = layoutOf(box->piece);
    const Colour colour = pieceOffered(piece, settings.doomVersion)
                              ? colourFor(highlight != 0, piece.normal)
                              : ColourNotOffered;
    printAt(boxFor(settings.*box->flag != 0), piece.place, colour, "%s", box->text);
}

void paintCheckBoxes() {
    for (const CheckBoxLayout& box : CheckBoxes) {
        paintCheckBox(layoutOf(box.piece).field, 0);
    }
}

void paintDeathmatch(int highlight) {
    paintCheckBox(FieldDeathmatch, highlight);
}
void paintAltDeath(int highlight) {
    paintCheckBox(FieldAltDeath, highlight);
}
void paintRespawn(int highlight) {
    paintCheckBox(FieldRespawn, highlight);
}
void paintNoMonsters(int highlight) {
    paintCheckBox(FieldNoMonsters, highlight);
}
void paintFastMonsters(int highlight) {
    paintCheckBox(FieldFastMonsters, highlight);
}

void paintStart(int highlight) {
    paintButton(Piece::Start, StartText, highlight);
}
void paintAutoSelect(int highlight) {
    paintButton(Piece::AutoSelect, AutoSelectText, highlight);
}
void paintReadPrevious(int highlight) {
    paintButton(Piece::ReadPrevious, ReadPreviousText, highlight);
}

void paintPageArrows(int highlight) {
    const PieceLayout& previous = layoutOf(Piece::PrevPage);
    const PieceLayout& next = layoutOf(Piece::NextPage);
    printAt(Prefix::None, previous.place, colourFor(highlight == 1, previous.normal), "<<<");
    printAt(Prefix::None, next.place, colourFor(highlight == 2, next.normal), ">>>");
}

void paintFileList() {
    for (int slot = 1; slot <= SlotsPerPage; ++slot) {
        const Place name = slotPlace(slot);
        if (!slotHoldsEntry(slot)) {
            printAt(Prefix::None, name, ColourBlank, "%s", Blanks);
            continue;
        }
        const catalogue::WadEntry& entry = *catalogue::entries[entryIndexOf(slot)];
        paintEntryName(slot, entry.selected ? ColourMarkedEntry : ColourEntry);
        printFieldAt(Place{name.row, name.column + SummaryOffset}, ColourSummary, entry.infoText,
                     SummaryWidth);
    }
}

void paintListEntry(int slot, bool highlighted) {
    if (!slotHoldsEntry(slot)) {
        return;
    }
    const bool selected = catalogue::entries[entryIndexOf(slot)]->selected;
    const Colour colour = highlighted ? (selected ? ColourMarkedHighlight : ColourHighlight)
                                      : (selected ? ColourMarkedEntry : ColourEntry);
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
    const auto field = static_cast<MenuField>(highlightedField);
    if (checkBoxOf(field) != nullptr) {
        paintCheckBox(field, 0);
    } else if (field < std::size(FieldPainters) && FieldPainters[field] != nullptr) {
        FieldPainters[field](0);
    }
}

void paintFirstScreen() {
    listPage = 0;
    initVideo();
    forgetStatusLine();
    core::menuKept.videoModeSet = true;
    printAt(Prefix::None, TitlePlace, ColourButton, "%s", TitleText);
    printAt(Prefix::None, PageLabelPlace, ColourButton, "PAGE");
    paintEpisodes(0);
    paintSkills(0);
    paintPlayTypes(0);
    paintLevel(0);
    paintCheckBoxes();
    paintFileList();
    paintPageArrows(0);
    paintReadPrevious(0);
    paintAutoSelect(0);
    paintStart(0);
}

void resetMenuState() {
    highlightedField = FieldNone;
    listPage = 0;
    forgetStatusLine();
}

} // namespace menu
