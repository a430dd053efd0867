// The programs a launch starts, by play type.
#include "launch/launch_words.h"

#include <array>

#include "core/dos_text.h"

namespace launch::words {
namespace {

// One table serves both directions, play type to program and word to play type, so what is written
// can be read back.
struct PlayTypeProgram {
    core::PlayType playType;
    std::string_view program;
    // True on exactly one row per play type: Alone has two rows, and this flag makes its lookup
    // give DOOM.
    bool menuWrites; // the program the menu writes for the play type
};

constexpr std::array<PlayTypeProgram, 4> Programs = {{
    {core::PlayType::Alone, "DOOM", true},
    {core::PlayType::Alone, "DOOM2", false},
    {core::PlayType::Ipx, "IPXSETUP", true},
    {core::PlayType::NullModem, "SERSETUP", true},
}};

} // namespace

std::string_view programName(core::PlayType playType) {
    for (const PlayTypeProgram& row : Programs) {
        if (row.menuWrites && row.playType == playType) {
            return row.program;
        }
    }
    // Reached only for a play type without a marked row; the fallback depends on DOOM staying
    // first in the table.
    return Programs[0].program;
}

std::optional<core::PlayType> playTypeOfProgram(std::string_view word) {
    for (const PlayTypeProgram& row : Programs) {
        if (row.menuWrites && core::equalsIgnoringCase(word, row.program)) {
            return row.playType;
        }
    }
    return std::nullopt;
}

// Ignores menuWrites, so "doom2" gives true here but nullopt from playTypeOfProgram.
bool isLaunchProgram(std::string_view word) {
    for (const PlayTypeProgram& row : Programs) {
        if (core::equalsIgnoringCase(word, row.program)) {
            return true;
        }
    }
    return false;
}

} // namespace launch::words
