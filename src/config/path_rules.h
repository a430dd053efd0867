// Check of a configuration path or name and its cut to the DOS 8.3 pattern.
#pragma once

#include <string>
#include <string_view>

namespace config {

// The normalised text, or the end of the run with the drive-name or name message.
std::string normalisePath(std::string_view text);

} // namespace config
