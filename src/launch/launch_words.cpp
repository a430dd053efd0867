// The programs of the launch files by play type.
#include "launch/launch_words.h"

#include <array>

#include "core/dos_text.h"

namespace launch::words {
namespace {

struct PlayTypeProgram {
    core::PlayType playType;
    std::string_view program;
};

constexpr std::array<PlayTypeProgram, 3> Programs = {{
    {core::PlayType::Alone, "DOOM"},
    {core::PlayType::Ipx, "IPXSETUP"},
    {core::PlayType::NullModem, "SERSETUP"},
}};

} // namespace

std::string_view programName(core::PlayType playType) {
    for (const PlayTypeProgram& row : Programs) {
        if (row.playType == playType) {
            return row.program;
        }
    }
    return Programs[0].program;
}

std::optional<core::PlayType> playTypeOfProgram(std::string_view word) {
    for (const PlayTypeProgram& row : Programs) {
        if (core::equalsIgnoringCase(word, row.program)) {
            return row.playType;
        }
    }
    return std::nullopt;
}

} // namespace launch::words
