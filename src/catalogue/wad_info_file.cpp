// Placeholder until this stage is built.
#include "catalogue/wad_info_file.h"

namespace catalogue {
void writeWadInfoFile(const std::string&) {}
void readWadInfoFile() {}
}
