// The rules between the launch options and what a DOOM version takes away.
#include "core/option_rules.h"

#include "core/messages.h"

namespace core {
namespace {

using S = LaunchSettings;

// The configuration reader's choices first, in the order it checks them; then those that
// only a launch file makes.
constexpr VersionChoice VersionChoices[] = {
    {offersDeathmatch, [](const S& s) { return s.deathmatch; }, [](S& s) { s.deathmatch = false; },
     msg::DeathmatchNeedsVersion},
    {offersNightmare, [](const S& s) { return s.skill == 5; }, [](S& s) { s.skill = 3; },
     msg::Skill5NeedsVersion},
    {offersNullModemGame, [](const S& s) { return s.comPort != 1; }, [](S& s) { s.comPort = 1; },
     msg::ComPortNeedsVersion},
    {offersNullModemGame, [](const S& s) { return s.playType == PlayType::NullModem; },
     [](S& s) { s.playType = PlayType::Alone; }, msg::NullNeedsVersion},
    {offersIpxGame, [](const S& s) { return s.playType == PlayType::Ipx; },
     [](S& s) { s.playType = PlayType::Alone; }, msg::IpxNeedsVersion},
    // The number of players is shown and written only with the IPX game, so the reader keeps it.
    {offersIpxGame, [](const S& s) { return s.nodes != 2; }, nullptr, msg::NodesNeedVersion},
    {offersAltDeath, [](const S& s) { return s.altDeath; }, [](S& s) { s.altDeath = false; },
     nullptr},
    {offersFastMonsters, [](const S& s) { return s.fastMonsters; },
     [](S& s) { s.fastMonsters = false; }, nullptr},
    {offersMonsterSwitches, [](const S& s) { return s.respawn || s.noMonsters; },
     [](S& s) { s.respawn = s.noMonsters = false; }, nullptr},
};

} // namespace

// The first row with the flag decides, so a second row for the same flag would have no effect
// here. noMonsters gives respawn and fastMonsters; altDeath gives deathmatch and nullptr, which
// callers must skip.
std::array<LaunchFlag, 2> flagsClearedBy(LaunchFlag flag) {
    for (const FlagRule& rule : FlagRules) {
        if (rule.flag == flag) {
            return rule.clears;
        }
    }
    return {nullptr, nullptr};
}

void toggleFlag(LaunchSettings& settings, LaunchFlag flag) {
    settings.*flag = !(settings.*flag);
    // Only turning on clears the others. With respawn set, turning noMonsters on clears respawn,
    // and turning it off again does not bring respawn back.
    if (settings.*flag) {
        for (const LaunchFlag cleared : flagsClearedBy(flag)) {
            if (cleared != nullptr) {
                settings.*cleared = false;
            }
        }
    }
}

void keepFlagsApart(LaunchSettings& settings) {
    for (const FlagRule& rule : FlagRules) {
        // Each flag is read when its row is reached, after the earlier rows have done their
        // clearing, and this makes the earlier row win. With altDeath and deathmatch both set, the
        // first row clears deathmatch, so the deathmatch row is skipped and altDeath stays.
        if (!(settings.*rule.flag)) {
            continue;
        }
        for (const LaunchFlag cleared : rule.clears) {
            if (cleared != nullptr) {
                settings.*cleared = false;
            }
        }
    }
}

const char* firstUnofferedConfigChoice(const LaunchSettings& settings) {
    for (const VersionChoice& choice : VersionChoices) {
        // A value that equals the initial one is no choice: comPort 1 passes in every version.
        // Rows without a message are passed over, so altDeath is not reported here.
        if (choice.configMessage != nullptr && !choice.offered(settings.doomVersion) &&
            choice.chosen(settings)) {
            return choice.configMessage;
        }
    }
    return nullptr;
}

void takeAwayUnoffered(LaunchSettings& settings) {
    for (const VersionChoice& choice : VersionChoices) {
        // Every row is tried, so several choices can go in one call. The nodes row has no
        // takeAway: an IPX game with 4 nodes becomes Alone, yet keeps its 4.
        if (choice.takeAway != nullptr && !choice.offered(settings.doomVersion) &&
            choice.chosen(settings)) {
            choice.takeAway(settings);
        }
    }
}

} // namespace core
