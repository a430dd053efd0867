// The configuration file reader.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos.h"

namespace config {

constexpr std::size_t MaxTokenLength = 127;

// The next token of the file into token; its length, 0 at the end of the file.
int readConfigToken(platform::DosFile* file, std::string& token);

// Reads configFileName into the launch settings, run state and catalogue lists; ends the run on
// any fault.
void readConfiguration();

} // namespace config
