// The launch files that the writer makes read back to the same settings and marked files, over
// many generated set-ups; the files that cannot come back are exactly the ones whose paths the
// reader must take for another place.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "core/launch_settings.h"
#include "launch/launch_limits.h"
#include "launch/launch_script_writer.h"
#include "launch/previous_launch_reader.h"
#include "launch_fixture.h"
#include "menu/buttons.h"

namespace {

using launchtest::describe;
using launchtest::DriveD;
using launchtest::DriveE;
using launchtest::LaunchTree;
using launchtest::selectedEntries;

constexpr std::int16_t Versions[] = {0, 1, 2, 4, 5, 6, 666};
constexpr const char* StartDirectories[] = {"C:\\TOOLS", "C:\\", "C:\\GAMES\\START", "C:\\100%"};

struct DoomPlace {
    int drive;
    const char* directory;
};
// No DOOMDIR; on the start drive, absolute and relative; on D:, below the root and the root.
constexpr DoomPlace DoomPlaces[] = {
    {0, "."},           {0, "\\DOOM"},      {0, "\\GAMES\\DOOM"}, {0, "DOOM"},
    {0, "GAMES\\DOOM"}, {DriveD, "\\DOOM"}, {DriveD, "\\"},
};

struct EntrySpec {
    int drive;
    std::string directory;
    std::string fileName;
};

struct Generated {
    std::int16_t version = 0;
    std::string startDirectory;
    DoomPlace doom{};
    core::LaunchSettings settings;
    std::vector<EntrySpec> entries;
    std::set<int> selected;
};

template <typename T, std::size_t N> const T& pick(std::mt19937& random, const T (&items)[N]) {
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}
int between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}
std::uint8_t flag(std::mt19937& random) {
    return static_cast<std::uint8_t>(between(random, 0, 1));
}

// A directory joined to a name below it, without doubling the backslash of a root.
std::string join(const std::string& directory, const std::string& name) {
    return (directory.back() == '\\' ? directory : directory + "\\") + name;
}

// Settings within what the version offers, keeping the invariants of the switches.
core::LaunchSettings settingsFor(std::mt19937& random, std::int16_t version) {
    core::LaunchSettings s;
    s.doomVersion = version;
    s.episode = static_cast<std::uint8_t>(between(random, 1, 3));
    s.level = static_cast<std::uint8_t>(between(random, 1, 9));
    s.skill = static_cast<std::uint8_t>(between(random, 1, version < 2 ? 4 : 5));
    const int highestPlayType = version == 0 ? 1 : (version < 2 ? 2 : 3);
    s.playType = core::playTypeOfItem(between(random, 1, highestPlayType));
    if (version >= 1) {
        s.nodes = static_cast<std::uint8_t>(between(random, 2, 4));
    }
    if (version >= 2) {
        s.comPort = static_cast<std::uint8_t>(between(random, 1, 4));
        s.noMonsters = flag(random);
        s.respawn = s.noMonsters ? false : flag(random);
        const int match = between(random, 0, version >= 5 ? 2 : 1);
        s.deathmatch = match == 1 ? 1 : 0;
        s.altDeath = match == 2 ? 1 : 0;
    }
    if (version >= 5 && !s.noMonsters) {
        s.fastMonsters = flag(random);
    }
    return s;
}

// Places on the start drive, the DOOM drive, a third drive; ".", the DOOM directory and below
// it, a name that only begins like it, relative directories, the root.
std::vector<std::string> directoriesFor(const DoomPlace& doom) {
    std::vector<std::string> directories = {".", "\\", "\\WADS", "\\MY%DIR", "WADS", ".\\SUB"};
    if (std::string(doom.directory) != ".") {
        directories.push_back(doom.directory);
        directories.push_back(join(doom.directory, "WADS"));
        directories.push_back(join(doom.directory, "WADS\\SUB"));
        if (std::string(doom.directory) != "\\") {
            directories.push_back(std::string(doom.directory) + "ED");
        }
    }
    return directories;
}

Generated generate(std::mt19937& random) {
    Generated g;
    g.version = pick(random, Versions);
    g.startDirectory = pick(random, StartDirectories);
    g.doom = pick(random, DoomPlaces);
    g.settings = settingsFor(random, g.version);
    const std::vector<std::string> directories = directoriesFor(g.doom);
    const int drives[] = {0, DriveD, DriveE};
    // Few names, so that one name lies in several places.
    constexpr const char* Names[] = {"MAP", "A%B", "DOOMWADS", "X_1", "~Z!"};
    std::set<std::string> places;
    const int count = between(random, 0, 12);
    for (int i = 0; i < count; ++i) {
        EntrySpec entry{pick(random, drives),
                        directories[between(random, 0, int(directories.size()) - 1)],
                        std::string(pick(random, Names)) + ".WAD"};
        const std::string place = std::to_string(entry.drive) + entry.directory + entry.fileName;
        if (!places.insert(place).second) {
            continue;
        }
        if (flag(random) == 1) {
            g.selected.insert(int(g.entries.size()));
        }
        g.entries.push_back(entry);
    }
    return g;
}

std::string describe(const Generated& g) {
    std::string text = "version " + std::to_string(g.version) + ", start " + g.startDirectory +
                       ", DOOM drive " + std::to_string(g.doom.drive) + " " + g.doom.directory +
                       ", settings " + describe(g.settings) + "\nentries:";
    for (std::size_t i = 0; i < g.entries.size(); ++i) {
        text += "\n  " + std::to_string(i) + ": drive " + std::to_string(g.entries[i].drive) + " " +
                g.entries[i].directory + " " + g.entries[i].fileName +
                (g.selected.count(int(i)) ? " (selected)" : "");
    }
    return text;
}

// The files that the path rules cannot bring back: on the DOOM drive while a DOOMDIR is set,
// one in "." (its bare name reads as a file of the DOOM directory), and one in a relative
// directory not below the DOOM directory (it reads as relative to the DOOM directory). Each
// reads back as that other place, which may be the place of another entry.
struct ReadBack {
    bool comesBack = true;
    std::string directory; // where the reader looks instead
};

ReadBack readBackOf(const EntrySpec& entry, const DoomPlace& doom) {
    const std::string doomDirectory = doom.directory;
    if (entry.drive != doom.drive) {
        return {};
    }
    if (entry.directory == ".") {
        return doomDirectory == "." ? ReadBack{} : ReadBack{false, doomDirectory};
    }
    const bool relative = entry.directory[0] != '\\';
    if (relative && !entry.directory.starts_with(doomDirectory + "\\")) {
        return {false, join(doomDirectory, entry.directory)};
    }
    return {};
}

// The marks the reader must give: the selected files that come back, and for each one that
// cannot, the first entry of the place that its path names instead.
std::string expectedSelection(const Generated& g) {
    std::set<int> expected;
    for (const int index : g.selected) {
        const EntrySpec& entry = g.entries[index];
        const ReadBack back = readBackOf(entry, g.doom);
        if (back.comesBack) {
            expected.insert(index);
            continue;
        }
        for (std::size_t i = 0; i < g.entries.size(); ++i) {
            const EntrySpec& other = g.entries[i];
            if (other.drive == g.doom.drive && other.directory == back.directory &&
                other.fileName == entry.fileName) {
                expected.insert(int(i));
                break;
            }
        }
    }
    std::string text;
    for (const int index : expected) {
        text += (text.empty() ? "" : " ") + std::to_string(index);
    }
    return text;
}

// What the files carry: nodes and COM port are written only for the play types that use them.
core::LaunchSettings expectedSettings(const Generated& g) {
    core::LaunchSettings s = g.settings;
    if (s.playType != core::PlayType::Ipx) {
        s.nodes = 2;
    }
    if (s.playType != core::PlayType::NullModem) {
        s.comPort = 1;
    }
    return s;
}

// Whether a START.BAT line of the choices passes what DOS reads of a batch line.
bool hasOverlongLine() {
    for (const std::string& line : launch::composeLaunch().batchLines) {
        if (line.size() > launch::MaxBatchLineLength) {
            return true;
        }
    }
    return false;
}

void fillCatalogue(const Generated& g, std::mt19937& random) {
    for (std::size_t i = 0; i < g.entries.size(); ++i) {
        // Marks left from the menu must not survive the reading.
        LaunchTree::addEntry(g.entries[i].drive, g.entries[i].directory, g.entries[i].fileName,
                             flag(random) == 1);
    }
}

TEST(LaunchRoundTrip, WrittenFilesReadBackToTheSameChoices) {
    std::mt19937 random(20240611);
    int exceptions = 0;
    int refused = 0;
    LaunchTree launch;
    for (int round = 0; round < 3000; ++round) {
        Generated g = generate(random);
        std::array<std::uint8_t, core::ExtraSwitchCount> switches{};
        for (std::uint8_t& enabled : switches) {
            enabled = flag(random);
        }
        int exitCode = -1;
        for (;;) {
            SCOPED_TRACE("round " + std::to_string(round) + ": " + describe(g));
            launch.restart(g.startDirectory);
            core::setup.doomDrive = static_cast<std::uint16_t>(g.doom.drive);
            core::setup.doomDirectory = g.doom.directory;
            core::settings = g.settings;
            for (int i = 0; i < core::ExtraSwitchCount; ++i) {
                core::extraSwitches[i].enabled = switches[i];
            }
            for (std::size_t i = 0; i < g.entries.size(); ++i) {
                LaunchTree::addEntry(g.entries[i].drive, g.entries[i].directory,
                                     g.entries[i].fileName, g.selected.count(int(i)) == 1);
            }
            // A START.BAT line too long for DOS is refused by the start command before anything
            // is written; the same choices with one file fewer are tried instead.
            if (!hasOverlongLine() || g.selected.empty()) {
                break;
            }
            ++refused;
            g.selected.erase(std::prev(g.selected.end()));
            catalogue::releaseCatalogue();
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + describe(g));
        launch.run.error.clear();
        exitCode = LaunchTree::writeScript();
        ASSERT_EQ(exitCode, 0) << launch.run.error;

        // The writer released the catalogue; the menu of the next run has its own choices.
        fillCatalogue(g, random);
        core::settings = settingsFor(random, g.version);
        menu::onReadPrevious(menu::Trigger::Key);

        ASSERT_EQ(describe(core::settings), describe(expectedSettings(g)))
            << "START.BAT:\n"
            << launch.startFile("START.BAT");
        const std::string expected = expectedSelection(g);
        ASSERT_EQ(selectedEntries(), expected)
            << "START.BAT:\n"
            << launch.startFile("START.BAT") << "START.OPT:\n"
            << (g.version >= 5 ? launch.startFile("START.OPT") : "");
        for (const int index : g.selected) {
            exceptions += readBackOf(g.entries[index], g.doom).comesBack ? 0 : 1;
        }
    }
    EXPECT_GT(exceptions, 0) << "the generator reaches the files that cannot come back";
    EXPECT_GT(refused, 0) << "the generator reaches DOOM lines too long for DOS";
}

} // namespace
