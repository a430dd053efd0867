// The WAD info file: one summary line per WAD file, kept between runs.
#pragma once

#include <string>

namespace catalogue {

void writeWadInfoFile(const std::string& fileName);
void readWadInfoFile();

} // namespace catalogue
