// The summary text of a WAD: its maps and kinds of resources in a few characters.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "catalogue/catalogue_records.h"

namespace catalogue {

// Each episode's part is at most 14 characters ("E1M1-2,4-5,7-8"), and six kind letters follow.
constexpr std::size_t MaxSummaryLength = 3 * 14 + 6;

// A summary in a fixed array: the info file's writer builds one per line without allocating.
struct SummaryText {
    std::array<char, MaxSummaryLength> chars{};
    std::size_t length = 0;

    std::string_view text() const { return {chars.data(), length}; }
};

SummaryText summaryTextOf(const WadEntry& entry);

} // namespace catalogue
