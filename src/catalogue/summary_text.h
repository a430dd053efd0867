// The summary text of a WAD: its maps and kinds of resources in a few characters.
#pragma once

#include <string>

#include "catalogue/catalogue_records.h"

namespace catalogue {

std::string buildSummaryText(const WadEntry& entry);

} // namespace catalogue
