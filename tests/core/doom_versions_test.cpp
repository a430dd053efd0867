// The DOOM version rules: each option from the release that brought it, over every DOOMVERSION
// number there is.
#include <gtest/gtest.h>

#include "core/doom_versions.h"

namespace {

TEST(DoomVersions, EachRuleHoldsFromItsFirstRelease) {
    struct Case {
        const char* rule;
        core::VersionRule offered;
        // This is the number after "1.", so 666 means release 1.666 and counts as later than 6.
        core::DoomVersion firstVersion;
    };
    const Case cases[] = {
        {"IPX game", core::offersIpxGame, 1},
        {"null-modem game", core::offersNullModemGame, 2},
        {"NIGHTMARE", core::offersNightmare, 2},
        {"deathmatch", core::offersDeathmatch, 2},
        {"no monsters and respawn", core::offersMonsterSwitches, 2},
        {"deathmatch 2.0", core::offersAltDeath, 5},
        {"fast monsters", core::offersFastMonsters, 5},
        {"response file", core::readsResponseFile, 5},
    };
    // The value 0 is also what the settings hold when no DOOMVERSION is given, and it lies below
    // every first release in the table.
    const core::DoomVersion versions[] = {0, 1, 2, 4, 5, 6, 666};
    for (const Case& c : cases) {
        for (const core::DoomVersion version : versions) {
            SCOPED_TRACE(testing::Message() << c.rule << ", version 1." << version);
            // For a rule that starts at 5, the expected answers are false for 0, 1, 2 and 4, then
            // true for 5, 6 and 666.
            EXPECT_EQ(c.offered(version), version >= c.firstVersion);
        }
    }
}

} // namespace
