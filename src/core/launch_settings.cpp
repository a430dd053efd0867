// The program-wide launch settings and run state with their initial values.
#include "core/launch_settings.h"

namespace core {
namespace {

// The switch texts and their off state are kept apart from the live array, because a plain
// ExtraSwitch{} has an empty text; both the start value and resetCoreState copy from here.
constexpr std::array<ExtraSwitch, ExtraSwitchCount> InitialExtraSwitches{{
    {"-NOJOY", false},
    {"-NOMOUSE", false},
    {"-NOMUSIC", false},
    {"-NOSFX", false},
    {"-NOSOUND", false},
}};

} // namespace

LaunchSettings settings;
std::array<ExtraSwitch, ExtraSwitchCount> extraSwitches = InitialExtraSwitches;
StartState start;
SetupState setup;
MenuKept menuKept;

void resetLaunchChoices() {
    // Held across the assignment, since LaunchSettings{} puts the version back to 0.
    const std::int16_t version = settings.doomVersion;
    settings = LaunchSettings{};
    settings.doomVersion = version;
}

void resetStartState() {
    start = StartState{};
}
void resetSetupState() {
    setup = SetupState{};
}
void resetMenuKept() {
    menuKept = MenuKept{};
}

void resetCoreState() {
    settings = LaunchSettings{};
    extraSwitches = InitialExtraSwitches;
    resetStartState();
    resetSetupState();
    resetMenuKept();
}

} // namespace core
