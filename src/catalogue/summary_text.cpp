// Placeholder until this stage is built.
#include "catalogue/summary_text.h"

namespace catalogue {
std::string buildSummaryText(const WadEntry&) { return {}; }
}
