// The launch choices, the extra DOOM switches and the run state that every stage shares, each
// record with its one owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// How the game is played; the numbers are the items of the menu's play type list, top down.
enum class PlayType : std::uint8_t {
    Alone = 1,     // DOOM
    Ipx = 2,       // IPXSETUP, with a number of players
    NullModem = 3, // SERSETUP, with a COM port
};

// The play type's item in the menu's list (1-3), and the play type of an item.
constexpr int itemOf(PlayType type) {
    return static_cast<int>(type);
}
constexpr PlayType playTypeOfItem(int item) {
    return static_cast<PlayType>(item);
}

// The choices that become DOOM parameters, and the DOOM version that decides which exist.
struct LaunchSettings {
    std::uint8_t episode = 1;
    std::uint8_t skill = 3;
    PlayType playType = PlayType::Alone;
    std::uint8_t nodes = 2;
    std::uint8_t comPort = 1;
    std::uint8_t level = 1;
    bool deathmatch = false;
    bool altDeath = false;
    bool respawn = false;
    bool noMonsters = false;
    bool fastMonsters = false;
    std::int16_t doomVersion = 0; // 0, 1, 2, 4, 5, 6 or 666: the number after "1."
};

struct ExtraSwitch {
    const char* switchText = "";
    bool enabled = false;
};

constexpr int ExtraSwitchCount = 5;

// What the start and the command line set: where the run began and what it was asked to do.
struct StartState {
    bool rebuildInfo = false;
    bool configFromCommandLine = false;
    std::string configFileName;
    std::uint16_t startDrive = 0; // 1 = A:
    std::string startDirectory;   // "C:\DOOM", with drive letter
};

// What the configuration file sets for the later stages.
struct SetupState {
    bool noSearch = false;
    bool sortFiles = false;
    bool sortByName = true;
    std::string wadInfoFileName;
    std::uint16_t doomDrive = 0; // 0 = the start drive
    std::string doomDirectory;
};

// What the menu keeps for the whole run: the display mode, the mouse and the keyboard cursor.
struct MenuKept {
    bool videoModeSet = false;
    bool mousePresent = false;
    std::uint8_t listCursor = 0;
};

extern LaunchSettings settings;
extern std::array<ExtraSwitch, ExtraSwitchCount> extraSwitches;
extern StartState start;
extern SetupState setup;
extern MenuKept menuKept;

// Puts the launch choices back to their initial values; leaves doomVersion, extraSwitches and
// the run state alone.
void resetLaunchChoices();

// Each owner's reset to the initial values.
void resetStartState();
void resetSetupState();
void resetMenuKept();

// Initial values of everything in this file (tests, between in-process runs).
void resetCoreState();

} // namespace core
