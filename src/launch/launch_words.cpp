// The programs of the launch files by play type.
#include "launch/launch_words.h"

#include <array>

#include "core/dos_text.h"

namespace launch::words {
namespace {

// The index is the play type less one, and both functions below rely on this order: IPXSETUP at
// index 1 is play type 2.
constexpr std::array<std::string_view, 3> ProgramNames = {"DOOM", "IPXSETUP", "SERSETUP"};

} // namespace

std::string_view programName(std::uint8_t playType) {
    // The range test must come first: for play type 0, subtracting 1u would wrap to an index far
    // outside the table.
    return (playType >= 1 && playType <= ProgramNames.size()) ? ProgramNames[playType - 1u]
                                                              : ProgramNames[0];
}

std::uint8_t playTypeOfProgram(std::string_view word) {
    for (std::size_t i = 0; i < ProgramNames.size(); ++i) {
        if (core::equalsIgnoringCase(word, ProgramNames[i])) {
            return static_cast<std::uint8_t>(i + 1);
        }
    }
    return 0;
}

} // namespace launch::words
