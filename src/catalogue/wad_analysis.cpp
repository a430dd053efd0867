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

constexpr bool patternsHaveTwoLetters() {
    for (const Pattern& pattern : patterns) {
        if (pattern.prefix[0] == '\0' || pattern.prefix[1] == '\0') {
            return false;
        }
    }
    return true;
}
static_assert(patternsHaveTwoLetters(), "the start table below looks at two characters");

// The first two characters of a name choose the patterns it can match: every character that
// stands first or second in a pattern has a code of its own (a-z that of A-Z), the end of the
// name (a zero byte) has code 0, and every other byte shares code 1.
constexpr std::size_t StartCodeCount = [] {
    std::array<bool, 256> used{};
    std::size_t count = 2;
    for (const Pattern& pattern : patterns) {
        for (std::size_t i = 0; i < 2; ++i) {
            const auto c = static_cast<unsigned char>(pattern.prefix[i]);
            count += used[c] ? 0 : 1;
            used[c] = true;
        }
    }
    return count;
}();

constexpr std::array<std::uint8_t, 256> startCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    std::uint8_t next = 2;
    for (const Pattern& pattern : patterns) {
        for (std::size_t i = 0; i < 2; ++i) {
            const auto c = static_cast<unsigned char>(pattern.prefix[i]);
            if (codes[c] == 0) {
                codes[c] = next++;
            }
        }
    }
    for (std::size_t c = 1; c < codes.size(); ++c) {
        const auto folded = static_cast<unsigned char>(foldLetter(static_cast<char>(c)));
        codes[c] = codes[folded] != 0 ? codes[folded] : 1;
    }
    codes[0] = 0;
    return codes;
}();

// The patterns in groups by their first two characters, each group in table order, so that
// scanning a name's group finds the same first match as scanning the whole table. A group whose
// first pattern is two characters long is decided by them alone: that pattern matches first.
struct StartGroup {
    std::uint8_t begin = 0;
    std::uint8_t count = 0;
    bool decided = false;
    bool hasLong = false; // a pattern of the group is longer than four characters
};

struct StartTable {
    std::array<PackedPattern, std::size(patterns)> packed{};
    std::array<StartGroup, StartCodeCount * StartCodeCount> groups{};
};

constexpr std::size_t groupOf(const Pattern& pattern) {
    const std::size_t code0 = startCodes[static_cast<unsigned char>(pattern.prefix[0])];
    const std::size_t code1 = startCodes[static_cast<unsigned char>(pattern.prefix[1])];
    return code0 * StartCodeCount + code1;
}

// A counting sort of the patterns by group, each group keeping table order: one pass counts,
// one places (a scan of every pattern for every group would pass the compilers' step limits).
constexpr StartTable buildStartTable() {
    StartTable table;
    for (const Pattern& pattern : patterns) {
        StartGroup& start = table.groups[groupOf(pattern)];
        if (start.count == 0) {
            start.decided = pattern.prefix[2] == '\0';
        }
        start.hasLong = start.hasLong || std::char_traits<char>::length(pattern.prefix) > 4;
        ++start.count;
    }
    std::size_t next = 0;
    for (StartGroup& start : table.groups) {
        start.begin = static_cast<std::uint8_t>(next);
        next += start.count;
    }
    std::array<std::uint8_t, StartCodeCount * StartCodeCount> placed{};
    for (const Pattern& pattern : patterns) {
        const std::size_t group = groupOf(pattern);
        table.packed[table.groups[group].begin + placed[group]++] = pack(pattern);
    }
    return table;
}

constexpr StartTable startTable = buildStartTable();

constexpr std::uint64_t EveryByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}

// A name's eight bytes as one word, the first character in the lowest byte.
std::uint64_t rawName(const unsigned char* nameBytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, nameBytes, LumpNameSize);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The name's eight bytes with letters a-z folded to upper case, eight bytes at once. Bytes after
// a zero byte are not cleared: a pattern that reaches past the name's end has a letter where the
// name has its zero, so no comparison of a pattern's bytes depends on them.
std::uint64_t foldedName(std::uint64_t word) {
    // A byte is a lower-case letter when its low seven bits lie in 'a'..'z' and its high bit is
    // clear; no sum below carries into the next byte.
    const std::uint64_t low7 = word & EveryByte(0x7F);
    const std::uint64_t atLeastA = low7 + EveryByte(0x80 - 'a');
    const std::uint64_t aboveZ = low7 + EveryByte(0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~aboveZ & ~word & EveryByte(0x80);
    return word - (lower >> 2); // 0x80 >> 2 is the 0x20 between the cases
}

// The names that are a pattern exactly, as they stand in the file (upper case, zeros after
// their end): the map markers and map data lumps that make up most of a map WAD, and the other
// markers. Their class is taken from a table made at compile time by scanning the ordered
// pattern list, with one hash and usually one comparison; any other name goes by its group.
struct ExactName {
    std::uint64_t raw = 0; // 0: an empty slot (no pattern is empty)
    Effect effect;
};
constexpr std::size_t ExactSlots = 256;

constexpr std::size_t exactSlotOf(std::uint64_t raw) {
    return static_cast<std::size_t>((raw * 0x9E3779B97F4A7C15ULL) >> 56);
}

// The effect of the first pattern of the list that the name (an exact pattern) begins with.
constexpr Effect orderedScanEffect(const char* name) {
    for (const Pattern& pattern : patterns) {
        std::size_t i = 0;
        while (pattern.prefix[i] != '\0' && pattern.prefix[i] == name[i]) {
            ++i;
        }
        if (pattern.prefix[i] == '\0') {
            return pattern.effect;
        }
    }
    return Effect{};
}

constexpr std::array<ExactName, ExactSlots> exactNames = [] {
    std::array<ExactName, ExactSlots> table{};
    for (const Pattern& pattern : patterns) {
        const std::uint64_t raw = pack(pattern).word;
        std::size_t slot = exactSlotOf(raw);
        while (table[slot].raw != 0 && table[slot].raw != raw) {
            slot = (slot + 1) % ExactSlots;
        }
        table[slot] = ExactName{raw, orderedScanEffect(pattern.prefix)};
    }
    return table;
}();

// The exact pattern that the name is, or nullptr.
[[gnu::always_inline]] inline const Effect* exactMatch(std::uint64_t raw) {
    for (std::size_t slot = exactSlotOf(raw); exactNames[slot].raw != 0;
         slot = (slot + 1) % ExactSlots) {
        if (exactNames[slot].raw == raw) {
            return &exactNames[slot].effect;
        }
    }
    return nullptr;
}

// The bytes of a name (as a raw word) that decide its class: its first two, four or all eight.
constexpr std::uint64_t FirstTwo = 0xFFFF;
constexpr std::uint64_t FirstFour = 0xFFFF'FFFF;
constexpr std::uint64_t AllEight = ~std::uint64_t{0};

// The first pattern of the table that a name begins with (nullptr for none), and which of the
// name's bytes decide that: every name that agrees with it there has the same first match.
struct Match {
    const Effect* effect = nullptr;
    std::uint64_t deciding = AllEight;
};

// The group of the name's first two characters, and within it one masked comparison per
// pattern. The name's first four bytes decide when no long pattern of its group (longer than
// four characters) begins with those four; all eight when one does.
[[gnu::always_inline]] inline Match firstMatch(std::uint64_t raw) {
    if (const Effect* exact = exactMatch(raw)) {
        return {exact, AllEight};
    }
    const StartGroup group =
        startTable.groups[startCodes[raw & 0xFF] * StartCodeCount + startCodes[(raw >> 8) & 0xFF]];
    if (group.decided) {
        return {&startTable.packed[group.begin].effect, FirstTwo};
    }
    if (group.count == 0) {
        return {nullptr, FirstTwo};
    }
    const std::uint64_t name = foldedName(raw);
    const PackedPattern* const begin = &startTable.packed[group.begin];
    const PackedPattern* const end = begin + group.count;
    if (!group.hasLong) {
        for (const PackedPattern* pattern = begin; pattern != end; ++pattern) {
            if ((name & pattern->mask) == pattern->word) {
                return {&pattern->effect, FirstFour};
            }
        }
        return {nullptr, FirstFour};
    }
    Match match{nullptr, FirstFour};
    for (const PackedPattern* pattern = end; pattern != begin;) {
        --pattern;
        if ((name & pattern->mask) == pattern->word) {
            match.effect = &pattern->effect;
        }
        if (pattern->mask > FirstFour && ((name ^ pattern->word) & FirstFour) == 0) {
            match.deciding = AllEight;
        }
    }
    return match;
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

// The end of the run of entries from entry on whose names have the first sizeof(Word) bytes of
// the name at run: four entries compared at a time where four are left.
template <typename Word>
[[gnu::always_inline]] inline const unsigned char*
runEndOf(const unsigned char* entry, const unsigned char* end, const unsigned char* run) {
    const auto wordAt = [](const unsigned char* at) {
        Word word = 0;
        std::memcpy(&word, at + 8, sizeof word);
        return word;
    };
    const Word key = wordAt(run);
    // Most runs of names that are not frames or patches end at once.
    if (entry == end || wordAt(entry) != key) {
        return entry;
    }
    entry += DirectoryEntrySize;
    while (end - entry >= std::ptrdiff_t{4 * DirectoryEntrySize}) {
        const Word differ =
            static_cast<Word>((wordAt(entry) ^ key) | (wordAt(entry + DirectoryEntrySize) ^ key) |
                              (wordAt(entry + 2 * DirectoryEntrySize) ^ key) |
                              (wordAt(entry + 3 * DirectoryEntrySize) ^ key));
        if (differ != 0) {
            break;
        }
        entry += 4 * DirectoryEntrySize;
    }
    while (entry != end && wordAt(entry) == key) {
        entry += DirectoryEntrySize;
    }
    return entry;
}

// The end of the run of entries from entry on whose names agree with the name at run in the
// bytes that decide its class.
[[gnu::always_inline]] inline const unsigned char* runEnd(const unsigned char* entry,
                                                          const unsigned char* end,
                                                          const unsigned char* run,
                                                          std::uint64_t deciding) {
    switch (deciding) {
    case FirstTwo:
        return runEndOf<std::uint16_t>(entry, end, run);
    case FirstFour:
        return runEndOf<std::uint32_t>(entry, end, run);
    default:
        return runEndOf<std::uint64_t>(entry, end, run);
    }
}

// Classifies the entries of one block of the directory. Each name is looked at once: a name
// that agrees with the one before it in the bytes that decided that one's class has its class
// too, so a run of such names (a sprite's frames, a set of flats or wall patches: the bulk of a
// large WAD) is classified by its first, and the rest of the run only has to show whether one
// of its lumps has data, which matters to graphics alone. A lump adds its pattern's kind and
// map, or graphics when no pattern matches, the name is not empty and the lump has data
// (markers stored at position 0 do not count).
void classifyBlock(const unsigned char* block, std::size_t count, Contribution& contribution) {
    std::uint8_t kinds = 0;
    std::uint32_t maps = 0;
    const unsigned char* const end = block + count * DirectoryEntrySize;
    const unsigned char* entry = block;
    while (entry != end) {
        const unsigned char* const run = entry;
        const std::uint64_t raw = rawName(run + 8);
        const Match match = firstMatch(raw);
        entry += DirectoryEntrySize;
        if (match.effect != nullptr) {
            kinds |= match.effect->kinds;
            maps |= match.effect->maps;
        } else if ((raw & 0xFF) != 0 && (kinds & KindGraphics) == 0) {
            bool data = littleEndian32(run) != 0;
            while (!data && entry != end && runEnd(entry, end, run, match.deciding) != entry) {
                data = littleEndian32(entry) != 0;
                entry += DirectoryEntrySize;
            }
            kinds |= data ? std::uint8_t{KindGraphics} : std::uint8_t{0};
        }
        entry = runEnd(entry, end, run, match.deciding);
    }
    contribution.kinds |= kinds;
    contribution.maps |= maps;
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

// What the analysis of an open file made of it.
enum class Analysed : std::uint8_t {
    Done,
    NoWadFile, // a file opened on its listed type that is no regular file, or under 12 bytes
};

// Before a file opened on its listed type alone (its size unknown) is said to be damaged, its
// status shows that it is the regular file it was listed as: one that is not (it was replaced
// after the listing) is left out as a find that stat'ed it would have left it out.
bool isRegularFile(platform::BlockFile& file) {
    return file.size >= 0 || platform::checkBlockFile(file);
}

// The directory in blocks of BlockEntries entries: a few reads even for the largest WADs, and
// a buffer of fixed size whatever the file claims. A block that comes back short passes the end
// of the file.
Analysed readDirectory(platform::BlockFile& file, WadEntry& entry, std::int64_t offset,
                       std::int32_t lumpCount) {
    Contribution contribution;
    std::int64_t done = 0;
    while (done < lumpCount) {
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(lumpCount - done, static_cast<std::int64_t>(BlockEntries)));
        const std::size_t bytes = count * DirectoryEntrySize;
        if (platform::readBlockAt(file, offset + done * std::int64_t{DirectoryEntrySize},
                                  directoryBlock.data(), bytes) != bytes) {
            if (!isRegularFile(file)) {
                return Analysed::NoWadFile;
            }
            failReading(entry);
        }
        classifyBlock(directoryBlock.data(), count, contribution);
        done += static_cast<std::int64_t>(count);
    }
    entry.contentKinds = contribution.kinds;
    entry.mapMask = contribution.maps;
    return Analysed::Done;
}

// The header in one read, the directory in as few as its size allows. A directory that claims
// more lumps than any real WAD holds, or that would pass the end of the file, fails before any
// of it is read: a sparse file claiming two billion lumps would otherwise be read for minutes.
// A count of zero or below reads nothing. Of a file opened on its listed type alone the size is
// not known: a header that comes back short shows a file under 12 bytes (which the search does
// not take) once its status is taken, and a directory that passes the end of the file fails at
// the block read that comes back short.
Analysed analyseOpenWad(platform::BlockFile& file, WadEntry& entry) {
    const bool sizeKnown = file.size >= 0;
    unsigned char header[HeaderSize];
    if (platform::readBlockAt(file, 0, header, HeaderSize) != HeaderSize) {
        if (!sizeKnown && (!platform::checkBlockFile(file) || file.size < MinimumWadSize)) {
            return Analysed::NoWadFile;
        }
        failReading(entry);
    }
    if (!isWadIdentification(header)) {
        if (!isRegularFile(file)) {
            return Analysed::NoWadFile;
        }
        core::fatalError(1, core::msg::NotAWad, entry.fileName.c_str());
    }
    const std::int32_t lumpCount = littleEndian32(header + 4);
    const std::int64_t offset = littleEndian32(header + 8);
    if (offset < 0) {
        if (!isRegularFile(file)) {
            return Analysed::NoWadFile;
        }
        failReading(entry);
    }
    entry.contentKinds = 0;
    entry.mapMask = 0;
    if (lumpCount <= 0) {
        return Analysed::Done;
    }
    if (lumpCount > MaxLumpCount ||
        (sizeKnown &&
         offset + std::int64_t{lumpCount} * std::int64_t{DirectoryEntrySize} > file.size)) {
        if (!isRegularFile(file)) {
            return Analysed::NoWadFile;
        }
        failReading(entry);
    }
    return readDirectory(file, entry, offset, lumpCount);
}

} // namespace

bool analyseOpenedWad(std::int16_t index, platform::BlockFile& file) {
    OpenWad wad;
    wad.file = file;
    file = platform::BlockFile{};
    return analyseOpenWad(wad.file, *entries[static_cast<std::size_t>(index)]) == Analysed::Done;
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
        // Opened by name, its size taken: it is a regular file, and the analysis is done.
        analyseOpenWad(wad.file, entry);
    }
    if (changeDirectory) {
        platform::changeDirectory(savedDirectory);
        platform::selectDrive(core::start.startDrive);
    }
}

} // namespace catalogue
