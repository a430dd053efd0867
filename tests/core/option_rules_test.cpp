// The option rules: exclusions hold both ways, and a version takes away only what it lacks.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/option_rules.h"

namespace {

using core::LaunchFlag;
using core::LaunchSettings;

// The lookup goes one way only, from flag to what it clears, so a caller that wants both
// directions has to ask twice with the arguments swapped.
bool clears(LaunchFlag flag, LaunchFlag other) {
    for (const LaunchFlag cleared : core::flagsClearedBy(flag)) {
        if (cleared == other) {
            return true;
        }
    }
    return false;
}

// The menu shows two excluding boxes side by side: setting either clears the other, so no
// order of clicks can leave both set.
TEST(OptionRules, EveryExclusionHoldsBothWays) {
    for (const core::FlagRule& rule : core::FlagRules) {
        for (const LaunchFlag cleared : rule.clears) {
            // A null entry in a rule's clears names no flag, so it has no reverse to look up.
            if (cleared != nullptr) {
                EXPECT_TRUE(clears(cleared, rule.flag));
            }
        }
    }
}

TEST(OptionRules, AnyOrderOfTogglesLeavesNoExcludedPair) {
    const LaunchFlag flags[] = {&LaunchSettings::deathmatch, &LaunchSettings::altDeath,
                                &LaunchSettings::respawn, &LaunchSettings::noMonsters,
                                &LaunchSettings::fastMonsters};
    for (unsigned order = 0; order < 1024; ++order) {
        LaunchSettings s;
        for (int step = 0; step < 5; ++step) {
            // Each step shifts two more bits away and takes the whole remainder modulo 5, not just
            // two bits. Order 27 gives 27, 6, 1, 0, 0, so the indexes are 2, 1, 1, 0, 0: respawn
            // once, then altDeath and deathmatch twice each.
            core::toggleFlag(s, flags[(order >> (2 * step)) % 5]);
        }
        LaunchSettings apart = s;
        // Run on a copy, keepFlagsApart serves as the check: if the toggles left no excluded pair,
        // it has nothing to clear and all five flags stay equal.
        core::keepFlagsApart(apart);
        SCOPED_TRACE(order);
        EXPECT_EQ(apart.deathmatch, s.deathmatch);
        EXPECT_EQ(apart.altDeath, s.altDeath);
        EXPECT_EQ(apart.respawn, s.respawn);
        EXPECT_EQ(apart.noMonsters, s.noMonsters);
        EXPECT_EQ(apart.fastMonsters, s.fastMonsters);
    }
}

TEST(OptionRules, VersionsTakeAwayWhatTheyLackAndKeepTheRest) {
    LaunchSettings every;
    every.skill = 5;
    every.playType = core::PlayType::NullModem;
    every.comPort = 3;
    every.nodes = 4;
    // Set directly, not through toggleFlag, so no exclusion clears one flag while another is being
    // set.
    every.deathmatch = every.altDeath = every.fastMonsters = every.respawn = true;
    struct Case {
        core::DoomVersion version;
        const char* configMessage; // the first choice the configuration could not make
    };
    const Case cases[] = {
        {0, core::msg::DeathmatchNeedsVersion},
        {1, core::msg::DeathmatchNeedsVersion},
        {2, nullptr},
        {666, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LaunchSettings s = every;
        s.doomVersion = c.version;
        // This must come before takeAwayUnoffered, which changes s. EXPECT_STREQ accepts a null
        // pointer only against another null.
        EXPECT_STREQ(core::firstUnofferedConfigChoice(s), c.configMessage);
        core::takeAwayUnoffered(s);
        // The expected values come from the offers functions, so this checks agreement with them,
        // not which version offers what.
        EXPECT_EQ(s.skill, core::offersNightmare(c.version) ? 5 : 3);
        EXPECT_EQ(s.playType, core::offersNullModemGame(c.version) ? core::PlayType::NullModem
                                                                   : core::PlayType::Alone);
        EXPECT_EQ(s.comPort, core::offersNullModemGame(c.version) ? 3 : 1);
        EXPECT_EQ(s.nodes, 4);
        EXPECT_EQ(s.deathmatch, core::offersDeathmatch(c.version));
        EXPECT_EQ(s.altDeath, core::offersAltDeath(c.version));
        EXPECT_EQ(s.fastMonsters, core::offersFastMonsters(c.version));
        EXPECT_EQ(s.respawn, core::offersMonsterSwitches(c.version));
        // The node count stays 4 even for version 0, so once deathmatch is gone it becomes the
        // first choice reported there.
        EXPECT_STREQ(core::firstUnofferedConfigChoice(s),
                     c.version < 1 ? core::msg::NodesNeedVersion : nullptr);
    }
}

} // namespace
