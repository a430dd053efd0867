// The program-wide launch settings and run state with their initial values.
#include "frame/launch_settings.h"

namespace frame {
namespace {

constexpr std::array<ExtraSwitch, ExtraSwitchCount> InitialExtraSwitches{{
    {"-NOJOY", 0},
    {"-NOMOUSE", 0},
    {"-NOMUSIC", 0},
    {"-NOSFX", 0},
    {"-NOSOUND", 0},
}};

} // namespace

LaunchSettings settings;
std::array<ExtraSwitch, ExtraSwitchCount> extraSwitches = InitialExtraSwitches;
RunState state;

void resetLaunchChoices() {
    const std::int16_t version = settings.doomVersion;
    settings = LaunchSettings{};
    settings.doomVersion = version;
}

void resetFrameState() {
    settings = LaunchSettings{};
    extraSwitches = InitialExtraSwitches;
    state = RunState{};
}

} // namespace frame
