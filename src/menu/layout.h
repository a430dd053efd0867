// The menu screen's layout: where every field lies, its colours and the first DOOM version that
// offers it. The painters, the event loop's mouse areas, the file list's slots and the option
// fields all read these tables; no other file holds a row or a column of the menu.
#pragma once

#include <cstdint>

#include "core/doom_versions.h"
#include "core/launch_settings.h"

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

// A text cell: row 1-30, column 1-80.
struct Place {
    int row = 0;
    int column = 0;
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

// The colours of the menu by what they show.
constexpr Colour ColourOption = ColourLightMagenta;        // an option that the version offers
constexpr Colour ColourNotOffered = ColourDarkGrey;        // an option that it lacks
constexpr Colour ColourHighlight = ColourLightRed;         // under the pointer or the cursor
constexpr Colour ColourMarkedHighlight = ColourLightGreen; // a marked file highlighted
constexpr Colour ColourButton = ColourWhite;               // title, buttons, page arrows, PAGE
constexpr Colour ColourEntry = ColourLightGrey;            // a file name
constexpr Colour ColourMarkedEntry = ColourGreen;          // a marked file name
constexpr Colour ColourSummary = ColourCyan;               // a file's summary text
constexpr Colour ColourBlank = ColourBlack;                // blanked cells
constexpr Colour ColourStatus = ColourDarkGrey;            // the status line

// The pieces of the screen that the pointer reaches, in the order in which the event loop
// looks for the one under the pointer.
enum class Piece : std::uint8_t {
    FileList,
    Episodes,
    Skills,
    PlayTypes,
    Deathmatch,
    AltDeath,
    NoMonsters,
    Respawn,
    FastMonsters,
    Level,
    NextPage,
    PrevPage,
    Start,
    AutoSelect,
    ReadPrevious,
};

// A piece: its field, the first cell of its first item, its mouse area (rows from place.row,
// columns from place.column), its colour when offered and not highlighted, and the versions
// that offer it (nullptr: every version).
struct PieceLayout {
    Piece piece;
    MenuField field;
    Place place;
    int areaRows;
    int areaColumns;
    Colour normal;
    core::VersionRule offered;
};

// The list fields hold one item per row from their place; the play-type field's fourth row is
// the players or COM-port line. The skill list's area takes in a fifth row, NIGHTMARE, where
// the version offers it. The mouse areas of the middle column end one column before the text.
// clang-format off
inline constexpr PieceLayout Layout[] = {
    {Piece::FileList, FieldFileList, {13, 1}, 18, 80, ColourEntry, nullptr},
    {Piece::Episodes, FieldEpisode, {3, 1}, 3, 25, ColourOption, nullptr},
    {Piece::Skills, FieldSkill, {3, 28}, 4, 24, ColourOption, nullptr},
    {Piece::PlayTypes, FieldPlayType, {3, 56}, 4, 25, ColourOption, core::offersIpxGame},
    {Piece::Deathmatch, FieldDeathmatch, {8, 56}, 1, 25, ColourOption, core::offersDeathmatch},
    {Piece::AltDeath, FieldAltDeath, {9, 56}, 1, 25, ColourOption, core::offersAltDeath},
    {Piece::NoMonsters, FieldNoMonsters, {9, 28}, 1, 24, ColourOption, core::offersMonsterSwitches},
    {Piece::Respawn, FieldRespawn, {10, 28}, 1, 24, ColourOption, core::offersMonsterSwitches},
    {Piece::FastMonsters, FieldFastMonsters, {11, 28}, 1, 24, ColourOption, core::offersFastMonsters},
    {Piece::Level, FieldLevel, {7, 1}, 1, 25, ColourOption, nullptr},
    {Piece::NextPage, FieldPage, {11, 78}, 1, 3, ColourButton, nullptr},
    {Piece::PrevPage, FieldPage, {11, 69}, 1, 3, ColourButton, nullptr},
    {Piece::Start, FieldStart, {9, 1}, 1, 15, ColourButton, nullptr},
    {Piece::AutoSelect, FieldAutoSelect, {10, 1}, 1, 15, ColourButton, nullptr},
    {Piece::ReadPrevious, FieldReadPrevious, {11, 1}, 1, 15, ColourButton, nullptr},
};
// clang-format on

constexpr const PieceLayout& layoutOf(Piece piece) {
    return Layout[static_cast<std::uint8_t>(piece)];
}

// Whether the DOOM version offers the piece.
bool pieceOffered(const PieceLayout& piece, core::DoomVersion version);

// Whether the cell lies in the piece's mouse area for the DOOM version.
bool inArea(const PieceLayout& piece, Place cell, core::DoomVersion version);

// The five check boxes: the piece that places them, the flag shown in the box, the text after
// the box (21 characters) and the letter in its brackets, the key that toggles it. The versions
// that offer each are its piece's.
struct CheckBoxLayout {
    Piece piece;
    bool core::LaunchSettings::*flag;
    const char* text;
    char key;
};

inline constexpr CheckBoxLayout CheckBoxes[] = {
    {Piece::Deathmatch, &core::LaunchSettings::deathmatch, "(D)EATHMATCH!        ", 'D'},
    {Piece::AltDeath, &core::LaunchSettings::altDeath, "DEATHMATCH! (V)2.0   ", 'V'},
    {Piece::NoMonsters, &core::LaunchSettings::noMonsters, "No (M)onsters        ", 'M'},
    {Piece::Respawn, &core::LaunchSettings::respawn, "Res(P)awn monsters   ", 'P'},
    {Piece::FastMonsters, &core::LaunchSettings::fastMonsters, "(F)ast monsters      ", 'F'},
};

// The check box of a field, or nullptr when the field is none.
const CheckBoxLayout* checkBoxOf(MenuField field);

// The field of the check box that shows a flag; FieldNone for a flag without one.
MenuField fieldOfFlag(bool core::LaunchSettings::*flag);

// The list fields' items: how many there are, and the versions that offer each (the whole
// play-type field from 1.1, the null-modem game from 1.2; NIGHTMARE from 1.2).
constexpr int EpisodeItems = 3;
constexpr int SkillItems = 5;
constexpr int PlayTypeItems = 3;
inline constexpr core::VersionRule PlayTypeItemOffered[PlayTypeItems] = {
    core::offersIpxGame, core::offersIpxGame, core::offersNullModemGame};
inline constexpr core::VersionRule NightmareOffered = core::offersNightmare;

// The skills that the version offers: NIGHTMARE is the fifth.
int offeredSkills(core::DoomVersion version);

// The item (from 1) of a list field at a text row: its first item lies on the piece's row.
int itemAtRow(Piece piece, int row);

// The players or COM-port line: the row after the play types, in their column.
constexpr Place ValueLinePlace{layoutOf(Piece::PlayTypes).place.row + PlayTypeItems,
                               layoutOf(Piece::PlayTypes).place.column};

constexpr Place TitlePlace{1, 1};
constexpr Place PageLabelPlace{11, 73};

// The status line: row 12, empty in the DOS screen, over the whole width.
constexpr Place StatusLinePlace{12, 1};
constexpr int StatusLineWidth = 80;

// The file list: three columns of 18 slots from its place, each slot a name of 8 characters,
// a blank and a summary of 16; 54 slots to a page.
constexpr int SlotsPerColumn = 18;
constexpr int SlotColumns = 3;
constexpr int SlotsPerPage = SlotsPerColumn * SlotColumns;
constexpr int FirstListRow = layoutOf(Piece::FileList).place.row;
constexpr int SlotColumnStride = 27;
constexpr int NameWidth = 8;
constexpr int SummaryOffset = 9;
constexpr int SummaryWidth = 16;
constexpr int SlotWidth = SummaryOffset + SummaryWidth;

// The place of a slot's name (slot 1-54).
Place slotPlace(int slot);

// The slot whose name covers the cell's column, counted from the cell's row (1-18 for the
// list's rows); 0 when the column lies on no name.
int slotAtNameCell(Place cell);

} // namespace menu
