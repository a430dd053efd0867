// WAD files for tests, written directly with the same layout as the mkwad tool.
#pragma once

#include <filesystem>
#include <string>

#include "mkwad/wad_layout.h"

namespace testsupport {

// The bytes of a WAD from an mkwad description without the output path:
// "[--iwad] [--magic=X] [--count=N] [--dirofs=N] [--truncate=N] NAME[:SIZE][@POS][*N]...".
// Throws std::invalid_argument when the description cannot be read.
std::string wadBytes(const std::string& description);

// Writes those bytes to a host file, creating its parent directories; like DosTree::write, the
// file is there when the program's next run starts.
void writeWad(const std::filesystem::path& file, const std::string& description);

} // namespace testsupport
