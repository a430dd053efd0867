// The WAD info file: one line "drive directory file summary" per catalogue entry, written after
// a rebuilding search and read on every run.
#include "catalogue/wad_info_file.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue/catalogue_records.h"
#include "catalogue/summary_text.h"
#include "frame/fatal_error.h"
#include "frame/launch_settings.h"
#include "frame/messages.h"
#include "platform/dos.h"

namespace catalogue {
namespace {

constexpr int MaxDriveNumber = 26;           // Z:
constexpr std::size_t MinFileNameLength = 5; // "A.WAD"

// ---- Writing -------------------------------------------------------------------------------

void writeLine(platform::DosFile* file, const WadEntry& entry) {
    const std::string summary = buildSummaryText(entry);
    const bool written = platform::printToFile(file, "%d %s %s ", entry.drive,
                                               entry.directory.c_str(), entry.fileName.c_str()) &&
                         platform::printToFile(file, "%-16s\n", summary.c_str());
    if (!written) {
        frame::fatalError(1, "%s", frame::msg::CannotWriteInfo);
    }
}

// ---- Reading -------------------------------------------------------------------------------

// The open file with one character of look-ahead, so that a word ends without taking the
// character that follows it: the summary field starts with that character.
struct InfoReader {
    platform::DosFile* file = nullptr;
    int pending = -2; // -2: nothing held
};

int peekChar(InfoReader& reader) {
    if (reader.pending == -2) {
        reader.pending = platform::readChar(reader.file);
    }
    return reader.pending;
}

int takeChar(InfoReader& reader) {
    const int c = peekChar(reader);
    reader.pending = -2;
    return c;
}

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next blank-delimited word, after any blanks and line ends; empty at the end of the file.
// Words of any length are read whole.
std::string readWord(InfoReader& reader) {
    while (isSpace(peekChar(reader))) {
        takeChar(reader);
    }
    std::string word;
    for (int c = peekChar(reader); c != -1 && !isSpace(c); c = peekChar(reader)) {
        word.push_back(static_cast<char>(takeChar(reader)));
    }
    return word;
}

// The 16 characters after the file name, blanks included. A newline ends them early (it stays
// in the text); the rest of the 16 places are blanks. Without a newline among them the rest of
// the line is skipped.
std::string readInfoText(InfoReader& reader) {
    std::string text;
    bool lineEnded = false;
    while (text.size() < InfoTextLength) {
        const int c = takeChar(reader);
        if (c == -1) {
            break;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\n') {
            lineEnded = true;
            break;
        }
    }
    text.resize(InfoTextLength, ' ');
    if (!lineEnded) {
        for (int c = takeChar(reader); c != -1 && c != '\n'; c = takeChar(reader)) {
        }
    }
    return text;
}

// The decimal number at the start of the word, as atoi reads it; 0 without digits. Long digit
// strings stop growing once they are past any drive number.
long driveNumberOf(const std::string& word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        if (value < 1000) {
            value = value * 10 + (word[i] - '0');
        }
    }
    return negative ? -value : value;
}

struct InfoLine {
    long drive = 0;
    std::string directory;
    std::string fileName;
    std::string text;
};

// A line that cannot name a catalogue entry: a drive that does not exist, or words longer than
// the DOS fields that hold them, or a name too short for "X.WAD".
bool isUsable(const InfoLine& line) {
    return line.drive >= 0 && line.drive <= MaxDriveNumber &&
           line.directory.size() <= MaxDirectoryLength &&
           line.fileName.size() <= MaxFileNameLength && line.fileName.size() >= MinFileNameLength;
}

char upperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// drive, directory and file name as one key, letters A-Z in upper case; the NUL bytes cannot
// stand in words, so the pieces stay apart.
std::string matchKey(long drive, std::string_view directory, std::string_view fileName) {
    std::string key;
    key.reserve(directory.size() + fileName.size() + 3);
    key.push_back(static_cast<char>(drive));
    key.push_back('\0');
    for (char c : directory) {
        key.push_back(upperLetter(c));
    }
    key.push_back('\0');
    for (char c : fileName) {
        key.push_back(upperLetter(c));
    }
    return key;
}

// Each key's first entry in catalogue order: the entry that a line sets. Built once per read,
// since the search's catalogue does not change while the file is read.
using EntryIndex = std::unordered_map<std::string, int>;

EntryIndex indexEntries() {
    EntryIndex index;
    index.reserve(static_cast<std::size_t>(entryCount));
    for (int i = 0; i < entryCount; ++i) {
        const WadEntry& entry = *entries[static_cast<std::size_t>(i)];
        index.emplace(matchKey(entry.drive, entry.directory, entry.fileName), i);
    }
    return index;
}

void appendEntry(const InfoLine& line) {
    if (entryCount >= MaxWadEntries) {
        return; // lines past the catalogue's capacity are ignored, as the search ignores files
    }
    std::unique_ptr<WadEntry> entry = newWadEntry();
    entry->fileName = line.fileName;
    entry->displayName = displayNameOf(line.fileName);
    entry->drive = static_cast<std::uint8_t>(line.drive);
    entry->directory = line.directory;
    entry->infoText = line.text;
    entry->selected = 0;
    entries[static_cast<std::size_t>(entryCount)] = std::move(entry);
    ++entryCount;
}

void setMatchingText(const InfoLine& line, const EntryIndex& index) {
    const auto match = index.find(matchKey(line.drive, line.directory, line.fileName));
    if (match != index.end()) {
        entries[static_cast<std::size_t>(match->second)]->infoText = line.text;
    }
}

void readLines(InfoReader& reader) {
    const bool building = frame::state.noSearch == 1;
    const EntryIndex index = building ? EntryIndex{} : indexEntries();
    for (std::string word = readWord(reader); !word.empty(); word = readWord(reader)) {
        InfoLine line;
        line.drive = driveNumberOf(word);
        line.directory = readWord(reader);
        line.fileName = readWord(reader);
        line.text = readInfoText(reader);
        if (!isUsable(line)) {
            continue;
        }
        if (building) {
            appendEntry(line);
        } else {
            setMatchingText(line, index);
        }
    }
}

} // namespace

void writeWadInfoFile(const std::string& fileName) {
    platform::DosFile* file = platform::openFile(fileName, platform::OpenMode::WriteText);
    if (file == nullptr) {
        frame::fatalError(1, "%s", frame::msg::CannotWriteInfo);
    }
    for (int i = 0; i < entryCount; ++i) {
        writeLine(file, *entries[static_cast<std::size_t>(i)]);
    }
    if (!platform::closeFile(file)) {
        frame::fatalError(1, "%s", frame::msg::CannotWriteInfo);
    }
}

void readWadInfoFile() {
    InfoReader reader;
    reader.file = platform::openFile(frame::state.wadInfoFileName, platform::OpenMode::ReadText);
    if (reader.file == nullptr) {
        frame::fatalError(1, "%s", frame::msg::DriveReadError);
    }
    readLines(reader);
    platform::closeFile(reader.file);
    if (entryCount == 0) {
        platform::deleteFile(frame::state.wadInfoFileName);
        frame::fatalError(1, "%s", frame::msg::NoWadFiles);
    }
}

} // namespace catalogue
