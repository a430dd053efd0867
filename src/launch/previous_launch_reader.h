// READ PREVIOUS: the launch settings and marked files back from START.BAT and START.OPT.
#pragma once

#include <cstdint>

namespace launch {

void readPreviousLaunch(std::uint8_t byKey);

} // namespace launch
