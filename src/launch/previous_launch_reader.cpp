// Placeholder until this stage is built.
#include "launch/previous_launch_reader.h"

namespace launch {
void readPreviousLaunch(std::uint8_t) {}
}
