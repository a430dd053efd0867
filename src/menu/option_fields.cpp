// Handlers of the option fields. A key cycles its value forward and repaints the field without
// moving the highlight; the mouse highlights the field under the pointer and acts on a fresh
// click. Options that the configured DOOM version lacks do not react.
#include "menu/option_fields.h"

#include "core/launch_settings.h"
#include "menu/input.h"
#include "menu/screen.h"

namespace menu {
namespace {

using core::settings;

// The item of a list field under the pointer: text rows 3-7 are items 1-5.
int pointerItem() { return mouseState.row + 1 - 2; }

// The value after v when keys cycle through first..last.
std::uint8_t nextInCycle(std::uint8_t value, int first, int last) {
    return static_cast<std::uint8_t>(value + 1 > last ? first : value + 1);
}

// The common shape of the episode and skill lists.
void onListField(int byKey, MenuField field, std::uint8_t& value, int count,
                 void (*paint)(int)) {
    hidePointer();
    if (byKey == 0) {
        unhighlightField(field);
        if (freshClick()) {
            value = static_cast<std::uint8_t>(pointerItem());
        }
        paint(pointerItem());
        highlightedField = field;
    } else {
        value = nextInCycle(value, 1, count);
        paint(highlightedField == field ? pointerItem() : 0);
    }
    showPointer();
}

// The check boxes: the flag, the first version that offers it, the boxes it clears when it is
// set (FieldNone for none), and its painter.
struct CheckBoxRule {
    MenuField field;
    std::uint8_t core::LaunchSettings::*flag;
    std::int16_t offeredFrom;
    MenuField clears[2];
    void (*paint)(int);
};

constexpr CheckBoxRule CheckBoxRules[] = {
    {FieldDeathmatch, &core::LaunchSettings::deathmatch, 2, {FieldAltDeath, FieldNone},
     paintDeathmatch},
    {FieldAltDeath, &core::LaunchSettings::altDeath, 5, {FieldDeathmatch, FieldNone},
     paintAltDeath},
    {FieldRespawn, &core::LaunchSettings::respawn, 2, {FieldNoMonsters, FieldNone},
     paintRespawn},
    {FieldNoMonsters, &core::LaunchSettings::noMonsters, 2, {FieldRespawn, FieldFastMonsters},
     paintNoMonsters},
    {FieldFastMonsters, &core::LaunchSettings::fastMonsters, 5, {FieldNoMonsters, FieldNone},
     paintFastMonsters},
};

const CheckBoxRule& ruleOf(MenuField field) {
    for (const CheckBoxRule& rule : CheckBoxRules) {
        if (rule.field == field) {
            return rule;
        }
    }
    return CheckBoxRules[0];
}

void onCheckBox(int byKey, MenuField field) {
    const CheckBoxRule& rule = ruleOf(field);
    hidePointer();
    if (byKey == 0) {
        unhighlightField(field);
    }
    if (settings.doomVersion < rule.offeredFrom) {
        showPointer();
        return;
    }
    if (freshClick() || byKey == 1) {
        std::uint8_t& flag = settings.*rule.flag;
        flag = flag != 0 ? 0 : 1;
        if (flag == 1) {
            for (const MenuField cleared : rule.clears) {
                if (cleared != FieldNone) {
                    settings.*ruleOf(cleared).flag = 0;
                }
            }
        }
    }
    // The box itself, then every box it may have cleared.
    rule.paint(byKey == 0 || highlightedField == field ? 1 : 0);
    for (const MenuField cleared : rule.clears) {
        if (cleared != FieldNone) {
            ruleOf(cleared).paint(byKey == 1 && highlightedField == cleared ? 1 : 0);
        }
    }
    if (byKey == 0) {
        highlightedField = field;
    }
    showPointer();
}

} // namespace

void onEpisode(int byKey) {
    onListField(byKey, FieldEpisode, settings.episode, 3, paintEpisodes);
}

void onSkill(int byKey) {
    onListField(byKey, FieldSkill, settings.skill, settings.doomVersion >= 2 ? 5 : 4,
                paintSkills);
}

void onPlayType(int byKey, std::uint8_t letter) {
    if (settings.doomVersion == 0) {
        return;
    }
    hidePointer();
    if (byKey == 0 && settings.doomVersion == 1 && pointerItem() == 3) {
        // The null-modem item that this version lacks is never highlighted.
        unhighlightField(FieldNone);
        highlightedField = FieldNone;
        paintPlayTypes(0);
        showPointer();
        return;
    }
    const int offered = settings.doomVersion >= 2 ? 3 : 2;
    bool advanceValueLine = false;
    if (byKey == 1) {
        if (letter == 'T') {
            settings.playType = nextInCycle(settings.playType, 1, offered);
        } else {
            advanceValueLine = (letter == 'C' && settings.playType == 3) ||
                               (letter == 'N' && settings.playType == 2);
        }
    } else {
        unhighlightField(FieldPlayType);
        if (freshClick()) {
            if (pointerItem() <= offered) {
                settings.playType = static_cast<std::uint8_t>(pointerItem());
            } else {
                advanceValueLine = true;
            }
        }
    }
    if (advanceValueLine) {
        if (settings.playType == 2) {
            settings.nodes = nextInCycle(settings.nodes, 2, 4);
        } else if (settings.playType == 3) {
            settings.comPort = nextInCycle(settings.comPort, 1, 4);
        }
    }
    if (byKey == 1) {
        paintPlayTypes(highlightedField == FieldPlayType ? pointerItem() : 0);
    } else {
        paintPlayTypes(pointerItem());
        highlightedField = FieldPlayType;
    }
    showPointer();
}

void onLevel(int byKey) {
    hidePointer();
    if (byKey == 0) {
        unhighlightField(FieldLevel);
    }
    if (freshClick() || byKey == 1) {
        settings.level = nextInCycle(settings.level, 1, 9);
    }
    if (byKey == 1) {
        paintLevel(highlightedField == FieldLevel ? 1 : 0);
    } else {
        highlightedField = FieldLevel;
        paintLevel(1);
    }
    showPointer();
}

void onDeathmatch(int byKey) { onCheckBox(byKey, FieldDeathmatch); }
void onAltDeath(int byKey) { onCheckBox(byKey, FieldAltDeath); }
void onRespawn(int byKey) { onCheckBox(byKey, FieldRespawn); }
void onNoMonsters(int byKey) { onCheckBox(byKey, FieldNoMonsters); }
void onFastMonsters(int byKey) { onCheckBox(byKey, FieldFastMonsters); }

} // namespace menu
