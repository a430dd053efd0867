// Analysis of one WAD file: its header, then its lump directory one entry at a time, each lump
// name classified into the maps it replaces and the kinds of resources it carries.
#include "catalogue/wad_analysis.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "catalogue/catalogue_records.h"
#include "frame/fatal_error.h"
#include "frame/launch_settings.h"
#include "frame/messages.h"
#include "platform/dos.h"

namespace catalogue {
namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t DirectoryEntrySize = 16;
constexpr std::size_t LumpNameSize = 8;

// What a matching pattern records: a ContentKind bit, a map bit, or nothing (map data).
struct Effect {
    std::uint8_t kinds = 0;
    std::uint32_t maps = 0;
};

struct Pattern {
    const char* prefix;
    Effect effect;
};

constexpr Effect MapData{};
constexpr Effect Palette{KindPalette, 0};
constexpr Effect Demos{KindDemos, 0};
constexpr Effect Sprites{KindSprites, 0};
constexpr Effect Sounds{KindSounds, 0};
constexpr Effect Music{KindMusic, 0};
constexpr Effect map(int bit) {
    return Effect{0, std::uint32_t{1} << bit};
}

// Every pattern in the order in which a lump name is tested; the first match decides. The
// groups: map data, palette, demos, maps E1M1-E3M9, the 78 sprite prefixes (POL and TRE stand
// twice; the repeats never match first), sounds, music.
// clang-format off
constexpr Pattern patterns[] = {
    {"THINGS", MapData}, {"LINEDEFS", MapData}, {"SIDEDEFS", MapData}, {"VERTEXES", MapData},
    {"SEGS", MapData}, {"SSECTORS", MapData}, {"NODES", MapData}, {"SECTORS", MapData},
    {"REJECT", MapData}, {"BLOCKMAP", MapData}, {"INFOPACK", MapData}, {"PLATFORM", MapData},
    {"PLAYPAL", Palette}, {"COLORMAP", Palette},
    {"DEMO", Demos},
    {"E1M1", map(0)}, {"E1M2", map(1)}, {"E1M3", map(2)}, {"E1M4", map(3)}, {"E1M5", map(4)},
    {"E1M6", map(5)}, {"E1M7", map(6)}, {"E1M8", map(7)}, {"E1M9", map(8)},
    {"E2M1", map(9)}, {"E2M2", map(10)}, {"E2M3", map(11)}, {"E2M4", map(12)},
    {"E2M5", map(13)}, {"E2M6", map(14)}, {"E2M7", map(15)}, {"E2M8", map(16)},
    {"E2M9", map(17)},
    {"E3M1", map(18)}, {"E3M2", map(19)}, {"E3M3", map(20)}, {"E3M4", map(21)},
    {"E3M5", map(22)}, {"E3M6", map(23)}, {"E3M7", map(24)}, {"E3M8", map(25)},
    {"E3M9", map(26)},
    {"SARG", Sprites}, {"TROO", Sprites}, {"BOSS", Sprites}, {"PLAY", Sprites},
    {"POSS", Sprites}, {"SPOS", Sprites}, {"SKUL", Sprites}, {"HEAD", Sprites},
    {"CYBR", Sprites}, {"SPID", Sprites}, {"CHG", Sprites}, {"SAW", Sprites},
    {"PIS", Sprites}, {"PBU", Sprites}, {"PSH", Sprites}, {"BAL", Sprites},
    {"PUF", Sprites}, {"BLU", Sprites}, {"MIS", Sprites}, {"TFO", Sprites},
    {"PUN", Sprites}, {"SHT", Sprites}, {"PLS", Sprites}, {"BFG", Sprites},
    {"BFS", Sprites}, {"BFE", Sprites}, {"POL", Sprites}, {"CAND", Sprites},
    {"CBRA", Sprites}, {"SHOT", Sprites}, {"MGUN", Sprites}, {"LAUN", Sprites},
    {"CSAW", Sprites}, {"CLIP", Sprites}, {"SHEL", Sprites}, {"ROCK", Sprites},
    {"STIM", Sprites}, {"MEDI", Sprites}, {"ARM", Sprites}, {"BAR", Sprites},
    {"COLU", Sprites}, {"BPAK", Sprites}, {"BROK", Sprites}, {"AMMO", Sprites},
    {"SBOX", Sprites}, {"ELEC", Sprites}, {"BKEY", Sprites}, {"YKEY", Sprites},
    {"RKEY", Sprites}, {"SUIT", Sprites}, {"PVIS", Sprites}, {"BEXP", Sprites},
    {"PMAP", Sprites}, {"PIN", Sprites}, {"BON", Sprites}, {"SOUL", Sprites},
    {"TRED", Sprites}, {"POL", Sprites}, {"COL", Sprites}, {"FSKU", Sprites},
    {"CEYE", Sprites}, {"TRE", Sprites}, {"SMI", Sprites}, {"BSKU", Sprites},
    {"RSKU", Sprites}, {"YSKU", Sprites}, {"TRE", Sprites}, {"PLAS", Sprites},
    {"BFUG", Sprites}, {"CELL", Sprites}, {"PSTR", Sprites}, {"CELP", Sprites},
    {"GOR", Sprites}, {"TGRN", Sprites}, {"TBLU", Sprites}, {"SMRT", Sprites},
    {"SMBT", Sprites}, {"SMGT", Sprites},
    {"DS", Sounds}, {"DP", Sounds},
    {"D_", Music}, {"GENMIDI", Music}, {"DMXGUS", Music},
};
// clang-format on
static_assert(std::size(patterns) == 125);

constexpr char foldLetter(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// A lump name or a pattern as one little-endian word of its 8 bytes, zero after its end. A name
// begins with a pattern when the name's word, masked to the pattern's length, equals the
// pattern's word; a shorter name has zeros where the pattern has letters and never matches.
struct PackedPattern {
    std::uint64_t word = 0;
    std::uint64_t mask = 0;
    Effect effect;
};

constexpr PackedPattern pack(const Pattern& pattern) {
    PackedPattern packed{0, 0, pattern.effect};
    for (std::size_t i = 0; pattern.prefix[i] != '\0'; ++i) {
        packed.word |= std::uint64_t{static_cast<unsigned char>(pattern.prefix[i])} << (8 * i);
        packed.mask |= std::uint64_t{0xFF} << (8 * i);
    }
    return packed;
}

// The patterns grouped by their first letter, each group in table order: a name can only match
// a pattern that begins with its own first letter, so scanning its group finds the same first
// match as scanning the whole table, in a few comparisons of one word each.
struct PatternIndex {
    std::array<PackedPattern, std::size(patterns)> packed{};
    std::array<std::uint8_t, 27> groupStart{}; // group of letter L: [start[L], start[L + 1])
};

constexpr PatternIndex buildIndex() {
    PatternIndex index;
    std::size_t next = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        index.groupStart[static_cast<std::size_t>(letter - 'A')] = static_cast<std::uint8_t>(next);
        for (const Pattern& pattern : patterns) {
            if (pattern.prefix[0] == letter) {
                index.packed[next++] = pack(pattern);
            }
        }
    }
    index.groupStart[26] = static_cast<std::uint8_t>(next);
    return index;
}

constexpr PatternIndex patternIndex = buildIndex();
static_assert(patternIndex.groupStart[26] == std::size(patterns));

constexpr std::uint64_t EveryByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}

// The name's bytes up to its first zero (all 8 when there is none), letters a-z folded to upper
// case: eight bytes at once.
std::uint64_t packedName(const unsigned char* nameBytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, nameBytes, LumpNameSize);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word); // the first character in the lowest byte
    }
    // The lowest byte whose high bit is set here is the first zero byte of the word.
    const std::uint64_t zeros = (word - EveryByte(0x01)) & ~word & EveryByte(0x80);
    if (zeros != 0) {
        const int keptBits = std::countr_zero(zeros) & ~7;
        word &= keptBits == 0 ? 0 : (~std::uint64_t{0} >> (64 - keptBits));
    }
    // A byte is a lower-case letter when its low seven bits lie in 'a'..'z' and its high bit is
    // clear; no sum below carries into the next byte.
    const std::uint64_t low7 = word & EveryByte(0x7F);
    const std::uint64_t atLeastA = low7 + EveryByte(0x80 - 'a');
    const std::uint64_t aboveZ = low7 + EveryByte(0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~aboveZ & ~word & EveryByte(0x80);
    return word - (lower >> 2); // 0x80 >> 2 is the 0x20 between the cases
}

const Effect* firstMatch(std::uint64_t name) {
    const auto first = static_cast<char>(name & 0xFF);
    if (first < 'A' || first > 'Z') {
        return nullptr;
    }
    const auto group = static_cast<std::size_t>(first - 'A');
    for (std::size_t i = patternIndex.groupStart[group]; i < patternIndex.groupStart[group + 1];
         ++i) {
        const PackedPattern& pattern = patternIndex.packed[i];
        if ((name & pattern.mask) == pattern.word) {
            return &pattern.effect;
        }
    }
    return nullptr;
}

std::int32_t littleEndian32(const unsigned char* bytes) {
    const std::uint32_t word = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                               (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(word);
}

bool isWadIdentification(const unsigned char* bytes) {
    const char id[4] = {foldLetter(char(bytes[0])), foldLetter(char(bytes[1])),
                        foldLetter(char(bytes[2])), foldLetter(char(bytes[3]))};
    return id[1] == 'W' && id[2] == 'A' && id[3] == 'D' && (id[0] == 'P' || id[0] == 'I');
}

// Records what one directory entry contributes to the entry's results.
void classifyLump(const unsigned char* directoryEntry, WadEntry& entry) {
    const std::uint64_t name = packedName(directoryEntry + 8);
    if (const Effect* effect = firstMatch(name)) {
        entry.contentKinds |= effect->kinds;
        entry.mapMask |= effect->maps;
        return;
    }
    // Any other lump with data counts as graphics; markers stored at position 0 do not.
    if (littleEndian32(directoryEntry) != 0 && name != 0) {
        entry.contentKinds |= KindGraphics;
    }
}

void readDirectory(platform::DosFile* file, WadEntry& entry, std::int32_t lumpCount) {
    unsigned char directoryEntry[DirectoryEntrySize];
    for (std::int32_t i = 0; i < lumpCount; ++i) {
        if (platform::readBlock(file, directoryEntry, DirectoryEntrySize) != DirectoryEntrySize) {
            frame::fatalError(1, frame::msg::ErrorReading, entry.fileName.c_str());
        }
        classifyLump(directoryEntry, entry);
    }
}

void analyseOpenWad(platform::DosFile* file, WadEntry& entry) {
    unsigned char header[HeaderSize];
    if (platform::readBlock(file, header, HeaderSize) != HeaderSize) {
        frame::fatalError(1, frame::msg::ErrorReading, entry.fileName.c_str());
    }
    if (!isWadIdentification(header)) {
        frame::fatalError(1, frame::msg::NotAWad, entry.fileName.c_str());
    }
    if (!platform::seekFile(file, littleEndian32(header + 8))) {
        frame::fatalError(1, frame::msg::ErrorReading, entry.fileName.c_str());
    }
    entry.contentKinds = 0;
    entry.mapMask = 0;
    readDirectory(file, entry, littleEndian32(header + 4));
}

} // namespace

void analyseWad(std::int16_t index, bool changeDirectory) {
    WadEntry& entry = *entries[static_cast<std::size_t>(index)];
    std::string savedDirectory;
    if (changeDirectory) {
        if (entry.drive != 0) {
            platform::selectDrive(entry.drive);
        }
        savedDirectory = platform::currentDirectory();
        // A failed change is not reported: the file is then looked for where we are.
        platform::changeDirectory(entry.directory);
    }
    platform::DosFile* file = platform::openFile(entry.fileName, platform::OpenMode::ReadBinary);
    if (file == nullptr) {
        frame::fatalError(1, frame::msg::ErrorOpening, entry.fileName.c_str());
    }
    analyseOpenWad(file, entry);
    platform::closeFile(file);
    if (changeDirectory) {
        platform::changeDirectory(savedDirectory);
        platform::selectDrive(frame::state.startDrive);
    }
}

} // namespace catalogue
