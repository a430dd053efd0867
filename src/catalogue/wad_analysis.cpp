// Analysis of one WAD file: its header, then its lump directory read in large blocks, each lump
// name classified into the maps it replaces and the kinds of resources it carries.
#include "catalogue/wad_analysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "catalogue/catalogue_records.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "platform/dos.h"

namespace catalogue {
namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t DirectoryEntrySize = 16;
constexpr std::size_t LumpNameSize = 8;
// Real WADs hold under 100,000 lumps; a count above this is damage, refused unread.
constexpr std::int32_t MaxLumpCount = 1'048'576;
constexpr std::size_t BlockEntries = 4096; // 64 KB of directory per read

std::array<unsigned char, BlockEntries * DirectoryEntrySize> directoryBlock;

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

// What the lumps read so far contribute to the entry, gathered here and stored once at the end.
struct Contribution {
    std::uint8_t kinds = 0;
    std::uint32_t maps = 0;
};

// What a lump of one name contributes: its pattern's kind and map, or graphics when no pattern
// matches and the lump has data (markers stored at position 0 do not count).
struct NameClass {
    std::uint32_t maps = 0;
    std::uint8_t kinds = 0;
    std::uint8_t graphicsWithData = 0; // KindGraphics or 0
};

NameClass classOfName(std::uint64_t name) {
    if (const Effect* effect = firstMatch(name)) {
        return {effect->maps, effect->kinds, 0};
    }
    return {0, 0, name != 0 ? std::uint8_t{KindGraphics} : std::uint8_t{0}};
}

void addClass(const NameClass& nameClass, const unsigned char* directoryEntry,
              Contribution& contribution) {
    contribution.maps |= nameClass.maps;
    contribution.kinds |= nameClass.kinds;
    if (littleEndian32(directoryEntry) != 0) {
        contribution.kinds |= nameClass.graphicsWithData;
    }
}

// The first four bytes of a long pattern (PLAYPAL, LINEDEFS, ...): a name that begins with one
// of them needs its later bytes to be classified.
constexpr std::uint32_t firstFourOf(const Pattern& pattern) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && pattern.prefix[i] != '\0'; ++i) {
        word |= std::uint32_t{static_cast<unsigned char>(pattern.prefix[i])} << (8 * i);
    }
    return word;
}

constexpr bool isLongPattern(const Pattern& pattern) {
    return std::char_traits<char>::length(pattern.prefix) > 4;
}

constexpr std::size_t LongPatternCount = static_cast<std::size_t>(
    std::count_if(std::begin(patterns), std::end(patterns), isLongPattern));

constexpr std::array<std::uint32_t, LongPatternCount> longPatternStarts = [] {
    std::array<std::uint32_t, LongPatternCount> starts{};
    std::size_t next = 0;
    for (const Pattern& pattern : patterns) {
        if (isLongPattern(pattern)) {
            starts[next++] = firstFourOf(pattern);
        }
    }
    return starts;
}();

// The first four bytes of a name (folded) decide its class when no long pattern begins with
// them: every pattern that can then match looks at those four bytes alone.
bool firstFourDecide(std::uint32_t folded) {
    return std::find(longPatternStarts.begin(), longPatternStarts.end(), folded) ==
           longPatternStarts.end();
}

// The classes of names seen before, by the name's eight bytes as they stand in the file: a
// map's lumps repeat in every map, and so do many names across the WADs of one search. A slot
// holds the last name that hashed to it.
struct KnownName {
    std::uint64_t raw = 0;
    std::uint32_t foldedFirstFour = 0;
    bool filled = false;
    NameClass nameClass;
};
constexpr std::size_t KnownNameSlots = 256;
std::array<KnownName, KnownNameSlots> knownNames;

const KnownName& knownName(const unsigned char* nameBytes) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, nameBytes, LumpNameSize);
    KnownName& slot = knownNames[(raw * 0x9E3779B97F4A7C15ULL) >> 56];
    if (!slot.filled || slot.raw != raw) {
        const std::uint64_t name = packedName(nameBytes);
        slot = KnownName{raw, static_cast<std::uint32_t>(name), true, classOfName(name)};
    }
    return slot;
}

std::uint32_t rawFirstFourOf(const unsigned char* directoryEntry) {
    std::uint32_t word = 0;
    std::memcpy(&word, directoryEntry + 8, sizeof word);
    return word;
}

// Classifies the entries of one block of the directory. Runs of lumps whose names share their
// first four bytes are the bulk of a large WAD (a sprite's frames, a set of flats or wall
// patches): when those four bytes decide the class, the rest of the run only has to show
// whether one of its lumps has data, which matters to graphics alone.
void classifyBlock(const unsigned char* block, std::size_t count, Contribution& contribution) {
    std::size_t i = 0;
    while (i < count) {
        const unsigned char* first = block + i * DirectoryEntrySize;
        const KnownName& known = knownName(first + 8);
        addClass(known.nameClass, first, contribution);
        ++i;
        const std::uint32_t rawFirstFour = rawFirstFourOf(first);
        if (i == count || rawFirstFourOf(first + DirectoryEntrySize) != rawFirstFour ||
            !firstFourDecide(known.foldedFirstFour)) {
            continue;
        }
        bool anyData = false;
        for (; i < count; ++i) {
            const unsigned char* lump = block + i * DirectoryEntrySize;
            if (rawFirstFourOf(lump) != rawFirstFour) {
                break;
            }
            anyData = anyData || littleEndian32(lump) != 0;
        }
        if (anyData) {
            contribution.kinds |= known.nameClass.graphicsWithData;
        }
    }
}

// The file stays open only while the analysis reads it: the fatal end of a damaged file
// closes it on the way out.
struct OpenWad {
    platform::BlockFile file;
    OpenWad() = default;
    OpenWad(const OpenWad&) = delete;
    OpenWad& operator=(const OpenWad&) = delete;
    ~OpenWad() { platform::closeBlockFile(file); }
};

[[noreturn]] void failReading(const WadEntry& entry) {
    core::fatalError(1, core::msg::ErrorReading, entry.fileName.c_str());
}

// The directory in blocks of BlockEntries entries: a few reads even for the largest WADs, and
// a buffer of fixed size whatever the file claims.
void readDirectory(const platform::BlockFile& file, WadEntry& entry, std::int64_t offset,
                   std::int32_t lumpCount) {
    Contribution contribution;
    std::int64_t done = 0;
    while (done < lumpCount) {
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(lumpCount - done, static_cast<std::int64_t>(BlockEntries)));
        const std::size_t bytes = count * DirectoryEntrySize;
        if (platform::readBlockAt(file, offset + done * std::int64_t{DirectoryEntrySize},
                                  directoryBlock.data(), bytes) != bytes) {
            failReading(entry);
        }
        classifyBlock(directoryBlock.data(), count, contribution);
        done += static_cast<std::int64_t>(count);
    }
    entry.contentKinds = contribution.kinds;
    entry.mapMask = contribution.maps;
}

// The header in one read, the directory in as few as its size allows. A directory that claims
// more lumps than any real WAD holds, or that would pass the end of the file, fails before any
// of it is read: a sparse file claiming two billion lumps would otherwise be read for minutes.
// A count of zero or below reads nothing.
void analyseOpenWad(const platform::BlockFile& file, WadEntry& entry) {
    unsigned char header[HeaderSize];
    if (platform::readBlockAt(file, 0, header, HeaderSize) != HeaderSize) {
        failReading(entry);
    }
    if (!isWadIdentification(header)) {
        core::fatalError(1, core::msg::NotAWad, entry.fileName.c_str());
    }
    const std::int32_t lumpCount = littleEndian32(header + 4);
    const std::int64_t offset = littleEndian32(header + 8);
    if (offset < 0) {
        failReading(entry);
    }
    entry.contentKinds = 0;
    entry.mapMask = 0;
    if (lumpCount <= 0) {
        return;
    }
    if (lumpCount > MaxLumpCount ||
        offset + std::int64_t{lumpCount} * std::int64_t{DirectoryEntrySize} > file.size) {
        failReading(entry);
    }
    readDirectory(file, entry, offset, lumpCount);
}

} // namespace

void analyseOpenedWad(std::int16_t index, platform::BlockFile& file) {
    OpenWad wad;
    wad.file = file;
    file = platform::BlockFile{};
    analyseOpenWad(wad.file, *entries[static_cast<std::size_t>(index)]);
}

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
    {
        OpenWad wad;
        if (!platform::openBlockFile(entry.fileName, wad.file)) {
            core::fatalError(1, core::msg::ErrorOpening, entry.fileName.c_str());
        }
        analyseOpenWad(wad.file, entry);
    }
    if (changeDirectory) {
        platform::changeDirectory(savedDirectory);
        platform::selectDrive(core::start.startDrive);
    }
}

} // namespace catalogue
