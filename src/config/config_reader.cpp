// Placeholder until this stage is built.
#include "config/config_reader.h"

namespace config {
int readConfigToken(platform::DosFile*, std::string& token) { token.clear(); return 0; }
void readConfiguration() {}
}
