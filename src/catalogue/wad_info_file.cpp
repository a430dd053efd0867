// The WAD info file: one line "drive directory file summary" per catalogue entry, written after
// a rebuilding search and read on every run.
#include "catalogue/wad_info_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/summary_text.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "platform/dos.h"

namespace catalogue {
namespace {

constexpr int MaxDriveNumber = 26;           // Z:
constexpr std::size_t MinFileNameLength = 5; // "A.WAD"

// ---- Writing -------------------------------------------------------------------------------

// The text of a string up to its first NUL, as "%s" prints it.
std::string_view printed(const std::string& text) {
    return std::string_view(text.c_str());
}

// "drive directory file summary\n", the summary padded to 16 characters, built in one buffer
// that is kept from line to line and written at once: one writeText per line keeps the points
// where the file's buffer is flushed, and so its writes, the same for any catalogue.
void writeLine(platform::DosFile* file, const WadEntry& entry, std::string& line) {
    char drive[4];
    const auto end = std::to_chars(drive, drive + sizeof drive, int{entry.drive}).ptr;
    const SummaryText summary = summaryTextOf(entry);
    const std::string_view directory = printed(entry.directory);
    const std::string_view fileName = printed(entry.fileName);
    const std::size_t textLength = std::max(summary.length, InfoTextLength);
    line.resize(static_cast<std::size_t>(end - drive) + directory.size() + fileName.size() +
                textLength + 4);
    char* out = line.data();
    const auto put = [&out](std::string_view piece, char after) {
        out = std::copy(piece.begin(), piece.end(), out);
        *out++ = after;
    };
    put({drive, static_cast<std::size_t>(end - drive)}, ' ');
    put(directory, ' ');
    put(fileName, ' ');
    out = std::copy(summary.chars.begin(), summary.chars.begin() + summary.length, out);
    out = std::fill_n(out, textLength - summary.length, ' ');
    *out = '\n';
    if (!platform::writeText(file, line)) {
        core::fatalError(1, "%s", core::msg::CannotWriteInfo);
    }
}

// ---- Reading -------------------------------------------------------------------------------
//
// The file is read in blocks of 64 KB, straight from the file into one buffer: a WAD info file
// of 1000 lines takes one read. Characters come out in DOS text mode: CR LF reads as '\n' (a
// lone CR stays), and Ctrl-Z ends the file.
//
// The reader goes through the file with one character in hand: each step takes the character
// that the previous one stopped at, and returns the one that it stops at. A word thus ends
// without consuming the character after it, with which the summary field starts.
//
// Inside a block, the bytes before its first Ctrl-Z read as themselves except CR. The loops
// that pass over a word, a summary or the rest of a line take such bytes straight from the
// block and leave the block's end, CR and Ctrl-Z to next().

constexpr std::size_t InfoBlockSize = 64 * 1024;
constexpr int CtrlZ = 0x1A;

std::array<unsigned char, InfoBlockSize> infoBlock;

struct InfoReader {
    platform::BlockFile file;
    std::int64_t offset = 0;  // file offset of the byte after the block
    std::size_t position = 0; // next byte of the block
    std::size_t length = 0;   // bytes of the block that hold data
    std::size_t plainEnd = 0; // bytes of the block before its first Ctrl-Z
    bool ended = false;       // the end of the file or a Ctrl-Z was met

    InfoReader() = default;
    InfoReader(const InfoReader&) = delete;
    InfoReader& operator=(const InfoReader&) = delete;
    ~InfoReader() { platform::closeBlockFile(file); }

    // The next character, or -1 at the end. The common byte, neither CR nor Ctrl-Z, is taken
    // from the block at once.
    int next() {
        if (position < plainEnd) {
            const int c = infoBlock[position];
            if (c != '\r') {
                ++position;
                return c;
            }
        }
        return nextAnyCase();
    }

    // Reads the next block; false at the end of the file as it was at the open.
    bool refill() {
        position = 0;
        length = 0;
        plainEnd = 0;
        if (offset >= file.size) {
            return false;
        }
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(file.size - offset, std::int64_t{InfoBlockSize}));
        length = platform::readBlockAt(file, offset, infoBlock.data(), want);
        offset += static_cast<std::int64_t>(length);
        const void* ctrlZ = std::memchr(infoBlock.data(), CtrlZ, length);
        plainEnd = ctrlZ == nullptr
                       ? length
                       : static_cast<std::size_t>(static_cast<const unsigned char*>(ctrlZ) -
                                                  infoBlock.data());
        return length > 0;
    }

    [[gnu::noinline]] int nextAnyCase() {
        if (ended || (position >= length && !refill())) {
            ended = true;
            return -1;
        }
        const int c = infoBlock[position++];
        if (c == CtrlZ) {
            ended = true;
            return -1;
        }
        // A CR at the end of a block looks at the first byte of the next one.
        if (c == '\r' && (position < length || refill()) && infoBlock[position] == '\n') {
            ++position;
            return '\n';
        }
        return c;
    }
};

constexpr bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a character read (0-255, or -1 at the end of the file) belongs to a word: a table by
// c + 1, so that the word loops ask one question per character.
constexpr std::array<bool, 257> WordCharacters = [] {
    std::array<bool, 257> table{};
    for (int c = 0; c <= 255; ++c) {
        table[static_cast<std::size_t>(c + 1)] = !isSpace(c);
    }
    return table;
}();

bool inWord(int c) {
    return WordCharacters[static_cast<std::size_t>(c + 1)];
}

// The first character from c on that is not a blank or a line end.
int skipSpaces(InfoReader& file, int c) {
    while (isSpace(c)) {
        c = file.next();
    }
    return c;
}

// A word as far as its field can hold it, with its whole length: a longer word makes its
// line unusable, so its further characters are counted but not kept. Words of any length are
// thus read whole without growing a buffer. The field's text ends at its first zero byte, which
// a damaged file can put inside a word.
template <std::size_t Capacity> struct InfoWord {
    std::array<char, Capacity> kept{};
    std::size_t length = 0;
    std::size_t textLength = 0; // kept characters before the first zero byte

    std::string_view text() const { return {kept.data(), textLength}; }
};

// The blank-delimited word that starts with c; returns the character after it. After each
// character from next(), the word's further bytes in the block are taken in one run: CR is a
// blank, so a run ends at it as at any blank.
template <std::size_t Capacity> int readWord(InfoReader& file, int c, InfoWord<Capacity>& word) {
    std::size_t length = 0;
    while (inWord(c)) {
        const std::size_t start = file.position;
        std::size_t end = start;
        while (end < file.plainEnd && inWord(infoBlock[end])) {
            ++end;
        }
        if (length < Capacity) {
            word.kept[length] = static_cast<char>(c);
            const std::size_t kept = std::min(end - start, Capacity - length - 1);
            std::memcpy(word.kept.data() + length + 1, infoBlock.data() + start, kept);
        }
        length += 1 + (end - start);
        file.position = end;
        c = file.next();
    }
    word.length = length;
    const std::string_view kept(word.kept.data(), std::min(length, Capacity));
    word.textLength = std::min(kept.find('\0'), kept.size());
    return c;
}

// The drive word that starts with c: its leading decimal number as atoi reads it, 0 without
// digits. Long digit strings stop growing once they are past any drive number; the rest of the
// word is passed over. Returns the character after the word.
int readDriveNumber(InfoReader& file, int c, long& drive) {
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = file.next();
    }
    long value = 0;
    for (; c >= '0' && c <= '9'; c = file.next()) {
        if (value < 1000) {
            value = value * 10 + (c - '0');
        }
    }
    while (inWord(c)) {
        c = file.next();
    }
    drive = negative ? -value : value;
    return c;
}

using InfoText = std::array<char, InfoTextLength>;

// How many of the count bytes come before the first stop byte.
std::size_t lengthBefore(const unsigned char* bytes, std::size_t count, unsigned char stop) {
    const void* found = std::memchr(bytes, stop, count);
    return found == nullptr
               ? count
               : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
}

// The 16 characters from c on, blanks included. A newline ends them early (it stays in the
// text); the rest of the 16 places are blanks. Without a newline among them the rest of the
// line is skipped. Returns the first character of the next line, or -1.
int readInfoText(InfoReader& file, int c, InfoText& text) {
    text.fill(' ');
    std::size_t i = 0;
    while (i < InfoTextLength && c != -1) {
        text[i++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
        const unsigned char* start = infoBlock.data() + file.position;
        std::size_t plain = std::min(file.plainEnd - file.position, InfoTextLength - i);
        plain = lengthBefore(start, plain, '\n');
        plain = lengthBefore(start, plain, '\r');
        std::memcpy(text.data() + i, start, plain);
        i += plain;
        file.position += plain;
        c = file.next();
    }
    // Every LF in the block ends a line, alone or after a CR, so the rest of the line is passed
    // over up to the first one; a CR before it needs no look.
    while (c != -1 && c != '\n') {
        const std::size_t rest = file.plainEnd - std::min(file.position, file.plainEnd);
        const std::size_t skipped = lengthBefore(infoBlock.data() + file.position, rest, '\n');
        if (skipped < rest) {
            file.position += skipped + 1;
            c = '\n';
        } else {
            file.position += rest;
            c = file.next();
        }
    }
    return c == -1 ? -1 : file.next();
}

// One line's fields. A single one serves every line.
struct InfoLine {
    long drive = 0;
    InfoWord<MaxDirectoryLength> directory;
    InfoWord<MaxFileNameLength> fileName;
    InfoText text{};
};

// Reads the line whose first word starts with c (not a blank); returns the first character
// after the line.
int readInfoLine(InfoReader& file, int c, InfoLine& line) {
    c = readDriveNumber(file, c, line.drive);
    c = readWord(file, skipSpaces(file, c), line.directory);
    c = readWord(file, skipSpaces(file, c), line.fileName);
    return readInfoText(file, c, line.text);
}

constexpr bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The bytes for which a rule holds, as a table by byte: each byte of a name costs one look-up.
template <typename Rule> constexpr std::array<bool, 256> byteTable(Rule rule) {
    std::array<bool, 256> table{};
    for (int c = 0; c <= 255; ++c) {
        table[static_cast<std::size_t>(c)] = rule(static_cast<unsigned char>(c));
    }
    return table;
}

// A '/' would lead the host path elsewhere than the DOS path says.
constexpr std::array<bool, 256> DirectoryBytes =
    byteTable([](unsigned char c) { return c != '/' && !isControl(c); });

// Not a blank, a control character, a dot or a byte that DOS names cannot hold.
constexpr std::array<bool, 256> ShortNameBytes = byteTable([](unsigned char c) {
    constexpr std::string_view Refused = "\"*,/:;<=>?[\\]|";
    return c > 0x20 && !isControl(c) &&
           Refused.find(static_cast<char>(c)) == std::string_view::npos && c != '.';
});

bool allBytesIn(std::string_view text, const std::array<bool, 256>& table) {
    return std::all_of(text.begin(), text.end(),
                       [&table](char c) { return table[static_cast<unsigned char>(c)]; });
}

// A directory word that is a DOS path: no host separator, no control character.
bool isDosDirectory(std::string_view directory) {
    return allBytesIn(directory, DirectoryBytes);
}

// A file word that is a DOS 8.3 name: 1-8 name bytes, then at most one dot and 0-3 more.
bool isShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
           allBytesIn(base, ShortNameBytes) && allBytesIn(extension, ShortNameBytes);
}

// A line that cannot name a catalogue entry: a drive that does not exist, or words longer than
// the DOS fields that hold them, or a name too short for "X.WAD" (counted up to a zero byte,
// where the name's text ends), or words that are not a DOS directory and 8.3 name.
bool isUsable(const InfoLine& line) {
    return line.drive >= 0 && line.drive <= MaxDriveNumber &&
           line.directory.length <= MaxDirectoryLength &&
           line.fileName.length <= MaxFileNameLength &&
           line.fileName.text().size() >= MinFileNameLength &&
           isDosDirectory(line.directory.text()) && isShortName(line.fileName.text());
}

using core::equalsIgnoringCase;

// FNV-1a over the drive and the two names, with a separator that no name ends in so that the
// pieces stay apart. Clearing bit 5 of each byte gives a lower-case letter its capital's value,
// so names equal but for the letter case hash alike; the few other bytes that it pairs only
// share a hash, and the names are compared whenever hashes agree.
std::uint32_t keyHash(long drive, std::string_view directory, std::string_view fileName) {
    std::uint32_t hash = 2166136261U;
    const auto mix = [&hash](char c) {
        hash = (hash ^ (static_cast<unsigned char>(c) & 0xDFU)) * 16777619U;
    };
    mix(static_cast<char>(drive));
    for (const char c : directory) {
        mix(c);
    }
    mix('\0');
    for (const char c : fileName) {
        mix(c);
    }
    return hash;
}

bool namesEntry(const WadEntry& entry, long drive, std::string_view directory,
                std::string_view fileName) {
    return entry.drive == drive && equalsIgnoringCase(entry.directory, directory) &&
           equalsIgnoringCase(entry.fileName, fileName);
}

// Each key's first entry in catalogue order: the entry that a line sets. An open-addressing
// table of entry numbers with their hashes, built once per read since the search's catalogue
// does not change while the file is read.
struct IndexSlot {
    std::uint32_t hash = 0;
    std::int16_t entry = -1; // -1: empty
};

constexpr std::size_t IndexSlots = 2048; // a power of two, at least twice MaxWadEntries
static_assert(IndexSlots >= 2 * MaxWadEntries);

struct EntryIndex {
    std::vector<IndexSlot> slots;
    std::vector<bool> firstOfKey; // by entry number: no earlier entry has the same key
};

// The slot that holds the first entry with this key, or the empty slot where it would go.
IndexSlot& slotFor(EntryIndex& index, std::uint32_t hash, long drive, std::string_view directory,
                   std::string_view fileName) {
    for (std::size_t i = hash & (IndexSlots - 1);; i = (i + 1) & (IndexSlots - 1)) {
        IndexSlot& slot = index.slots[i];
        if (slot.entry < 0 ||
            (slot.hash == hash && namesEntry(*entries[static_cast<std::size_t>(slot.entry)], drive,
                                             directory, fileName))) {
            return slot;
        }
    }
}

EntryIndex indexEntries() {
    EntryIndex index{std::vector<IndexSlot>(IndexSlots),
                     std::vector<bool>(static_cast<std::size_t>(entryCount))};
    for (int i = 0; i < entryCount; ++i) {
        const WadEntry& entry = *entries[static_cast<std::size_t>(i)];
        const std::uint32_t hash = keyHash(entry.drive, entry.directory, entry.fileName);
        IndexSlot& slot = slotFor(index, hash, entry.drive, entry.directory, entry.fileName);
        if (slot.entry < 0) {
            slot = IndexSlot{hash, static_cast<std::int16_t>(i)};
            index.firstOfKey[static_cast<std::size_t>(i)] = true;
        }
    }
    return index;
}

void appendEntry(const InfoLine& line) {
    std::unique_ptr<WadEntry> entry = newWadEntry();
    // The new record's strings are empty: appending fills them without a general replace. The
    // directory, of up to 129 characters, is assigned, which copies through memcpy rather than
    // an inline string instruction that is slow to start for a dozen bytes.
    entry->fileName.append(line.fileName.text());
    entry->displayName = displayNameOf(entry->fileName);
    entry->drive = static_cast<std::uint8_t>(line.drive);
    entry->directory.assign(line.directory.text());
    entry->infoText.append(line.text.data(), line.text.size());
    entry->selected = false;
    entries[static_cast<std::size_t>(entryCount)] = std::move(entry);
    ++entryCount;
}

// The entry that a line sets, or -1. A file written after a search lists the entries in
// catalogue order with their names as stored, so the entry after the previous line's is tried
// first: when its names are the line's, byte for byte, and no earlier entry has its key, it is
// the entry that the table would give.
int matchingEntry(const InfoLine& line, EntryIndex& index, int expected) {
    const std::string_view directory = line.directory.text();
    const std::string_view fileName = line.fileName.text();
    if (expected < entryCount && index.firstOfKey[static_cast<std::size_t>(expected)]) {
        const WadEntry& entry = *entries[static_cast<std::size_t>(expected)];
        if (entry.drive == line.drive && entry.directory == directory &&
            entry.fileName == fileName) {
            return expected;
        }
    }
    const std::uint32_t hash = keyHash(line.drive, directory, fileName);
    return slotFor(index, hash, line.drive, directory, fileName).entry;
}

// Under NOSEARCH the lines build the catalogue: once it is full, as the search ignores further
// files, the rest of the file is ignored and left unread. Otherwise each line sets the text of
// the search's entry that it names, a later line over an earlier one.
void readLines(InfoReader& file) {
    const bool building = core::setup.noSearch;
    EntryIndex index = building ? EntryIndex{} : indexEntries();
    InfoLine line;
    int expected = 0;
    for (int c = skipSpaces(file, file.next()); c != -1; c = skipSpaces(file, c)) {
        if (building && entryCount >= MaxWadEntries) {
            break;
        }
        c = readInfoLine(file, c, line);
        if (!isUsable(line)) {
            continue;
        }
        if (building) {
            appendEntry(line);
            continue;
        }
        const int found = matchingEntry(line, index, expected);
        if (found >= 0) {
            entries[static_cast<std::size_t>(found)]->infoText.assign(line.text.data(),
                                                                      line.text.size());
            expected = found + 1;
        }
    }
}

} // namespace

void writeWadInfoFile(const std::string& fileName) {
    platform::DosFile* file = platform::openFile(fileName, platform::OpenMode::WriteText);
    if (file == nullptr) {
        core::fatalError(1, "%s", core::msg::CannotWriteInfo);
    }
    std::string line;
    for (int i = 0; i < entryCount; ++i) {
        writeLine(file, *entries[static_cast<std::size_t>(i)], line);
    }
    if (!platform::closeFile(file)) {
        core::fatalError(1, "%s", core::msg::CannotWriteInfo);
    }
}

void readWadInfoFile() {
    {
        InfoReader file;
        if (!platform::openBlockFile(core::setup.wadInfoFileName, file.file)) {
            core::fatalError(1, "%s", core::msg::DriveReadError);
        }
        readLines(file);
    }
    if (entryCount == 0) {
        platform::deleteFile(core::setup.wadInfoFileName);
        core::fatalError(1, "%s", core::msg::NoWadFiles);
    }
}

} // namespace catalogue
