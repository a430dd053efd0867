// The configuration file reader: the stage after the command line. Reads core::start's
// configuration file name; writes core::settings (first choices, DOOM version),
// core::extraSwitches, core::setup (DOOM drive and directory, WAD info file, NOSEARCH, SORTFILES)
// and the catalogue's WADDIR and AUTOINCLUDE lists. Every fault in the file ends the run with its
// message and exit code 1.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos.h"

namespace config {

constexpr std::size_t MaxTokenLength = 127;

// The next token of the file into token; its length, 0 at the end of the file. A token past
// MaxTokenLength characters ends the run with "ERROR - Invalid configuration file".
int readConfigToken(platform::DosFile* file, std::string& token);

// Reads configFileName into the launch settings, run state and catalogue lists; ends the run on
// any fault.
void readConfiguration();

} // namespace config
