// Handlers of the option fields. A key cycles its value forward and repaints the field without
// moving the highlight; the mouse highlights the field under the pointer and acts on a fresh
// click. Options that the configured DOOM version lacks do not react.
#include "menu/option_fields.h"

#include "core/doom_versions.h"
#include "core/launch_settings.h"
#include "core/option_rules.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/screen.h"

namespace menu {
namespace {

using core::PlayType;
using core::settings;

constexpr Trigger Key = Trigger::Key;
constexpr Trigger Pointer = Trigger::Pointer;

// The item of a list field under the pointer: its first item's row is item 1.
int pointerItem(Piece piece) {
    return itemAtRow(piece, mouseState.row + 1);
}

// The value after v when keys cycle through first..last.
std::uint8_t nextInCycle(std::uint8_t value, int first, int last) {
    return static_cast<std::uint8_t>(value + 1 > last ? first : value + 1);
}

// The common shape of the episode and skill lists.
void onListField(Trigger trigger, Piece piece, std::uint8_t& value, int count, void (*paint)(int)) {
    const MenuField field = layoutOf(piece).field;
    hidePointer();
    if (trigger == Pointer) {
        unhighlightField(field);
        if (freshClick()) {
            value = static_cast<std::uint8_t>(pointerItem(piece));
        }
        paint(pointerItem(piece));
        highlightedField = field;
    } else {
        value = nextInCycle(value, 1, count);
        paint(highlightedField == field ? pointerItem(piece) : 0);
    }
    showPointer();
}

} // namespace

void onEpisode(Trigger trigger) {
    onListField(trigger, Piece::Episodes, settings.episode, EpisodeItems, paintEpisodes);
}

void onSkill(Trigger trigger) {
    onListField(trigger, Piece::Skills, settings.skill, offeredSkills(settings.doomVersion),
                paintSkills);
}

void onPlayType(Trigger trigger, std::uint8_t letter) {
    const core::DoomVersion version = settings.doomVersion;
    if (!pieceOffered(layoutOf(Piece::PlayTypes), version)) {
        return;
    }
    hidePointer();
    const int item = pointerItem(Piece::PlayTypes);
    if (trigger == Pointer && item >= 1 && item <= PlayTypeItems &&
        !PlayTypeItemOffered[item - 1](version)) {
        // An item that this version lacks is never highlighted.
        unhighlightField(FieldNone);
        highlightedField = FieldNone;
        paintPlayTypes(0);
        showPointer();
        return;
    }
    const int offered = core::offersNullModemGame(version) ? 3 : 2;
    bool advanceValueLine = false;
    if (trigger == Key) {
        if (letter == 'T') {
            settings.playType =
                core::playTypeOfItem(nextInCycle(core::itemOf(settings.playType), 1, offered));
        } else {
            advanceValueLine = (letter == 'C' && settings.playType == PlayType::NullModem) ||
                               (letter == 'N' && settings.playType == PlayType::Ipx);
        }
    } else {
        unhighlightField(FieldPlayType);
        if (freshClick()) {
            if (item <= offered) {
                settings.playType = core::playTypeOfItem(item);
            } else {
                advanceValueLine = true;
            }
        }
    }
    if (advanceValueLine) {
        if (settings.playType == PlayType::Ipx) {
            settings.nodes = nextInCycle(settings.nodes, 2, 4);
        } else if (settings.playType == PlayType::NullModem) {
            settings.comPort = nextInCycle(settings.comPort, 1, 4);
        }
    }
    if (trigger == Key) {
        paintPlayTypes(highlightedField == FieldPlayType ? item : 0);
    } else {
        paintPlayTypes(item);
        highlightedField = FieldPlayType;
    }
    showPointer();
}

void onLevel(Trigger trigger) {
    hidePointer();
    if (trigger == Pointer) {
        unhighlightField(FieldLevel);
    }
    if (freshClick() || trigger == Key) {
        settings.level = nextInCycle(settings.level, 1, 9);
    }
    if (trigger == Key) {
        paintLevel(highlightedField == FieldLevel ? 1 : 0);
    } else {
        highlightedField = FieldLevel;
        paintLevel(1);
    }
    showPointer();
}

void onCheckBox(Trigger trigger, MenuField field) {
    if (checkBoxOf(field) == nullptr) {
        return;
    }
    const CheckBoxLayout& box = *checkBoxOf(field);
    hidePointer();
    if (trigger == Pointer) {
        unhighlightField(field);
    }
    if (!pieceOffered(layoutOf(box.piece), settings.doomVersion)) {
        showPointer();
        return;
    }
    if (freshClick() || trigger == Key) {
        core::toggleFlag(settings, box.flag);
    }
    // The box itself, then every box it may have cleared.
    paintCheckBox(field, trigger == Pointer || highlightedField == field ? 1 : 0);
    for (const core::LaunchFlag flag : core::flagsClearedBy(box.flag)) {
        if (flag != nullptr) {
            const MenuField cleared = fieldOfFlag(flag);
            paintCheckBox(cleared, trigger == Key && highlightedField == cleared ? 1 : 0);
        }
    }
    if (trigger == Pointer) {
        highlightedField = field;
    }
    showPointer();
}

} // namespace menu
