// Placeholder until this stage is built.
#include "config/path_rules.h"

namespace config {
std::string normalisePath(std::string_view text) { return std::string(text); }
}
