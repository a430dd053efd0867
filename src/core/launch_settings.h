// The launch choices, the extra DOOM switches and the run state that every stage shares, each
// record with its one owner.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

// The choices that become DOOM parameters, and the DOOM version that decides which exist.
struct LaunchSettings {
    std::uint8_t episode = 1;
    std::uint8_t skill = 3;
    std::uint8_t playType = 1; // 1 alone, 2 IPX, 3 null-modem
    std::uint8_t nodes = 2;
    std::uint8_t comPort = 1;
    std::uint8_t level = 1;
    std::uint8_t deathmatch = 0;
    std::uint8_t altDeath = 0;
    std::uint8_t respawn = 0;
    std::uint8_t noMonsters = 0;
    std::uint8_t fastMonsters = 0;
    std::int16_t doomVersion = 0; // 0, 1, 2, 4, 5, 6 or 666: the number after "1."
};

struct ExtraSwitch {
    const char* switchText = "";
    std::uint8_t enabled = 0;
};

constexpr int ExtraSwitchCount = 5;

// What the start and the command line set: where the run began and what it was asked to do.
struct StartState {
    std::uint8_t rebuildInfo = 0;
    std::uint8_t configFromCommandLine = 0;
    std::string configFileName;
    std::uint16_t startDrive = 0;   // 1 = A:
    std::string startDirectory;     // "C:\DOOM", with drive letter
};

// What the configuration file sets for the later stages.
struct SetupState {
    std::uint8_t noSearch = 0;
    std::uint8_t sortFiles = 0;
    std::uint8_t sortByName = 1;
    std::string wadInfoFileName;
    std::uint16_t doomDrive = 0;    // 0 = the start drive
    std::string doomDirectory;
};

// What the menu keeps for the whole run: the display mode, the mouse and the keyboard cursor.
struct MenuKept {
    std::uint8_t videoModeSet = 0;
    std::uint8_t mousePresent = 0;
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
