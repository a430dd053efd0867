// READ PREVIOUS: the launch settings and marked files back from START.BAT and START.OPT.
//
// The files are read token by token as the writer lays them out; whatever else stands in them is
// skipped. A bad value or path stops the reading, and what was read before it stays.
#include "launch/previous_launch_reader.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "platform/dos.h"

namespace launch {
namespace {

// The file being read and the token that is current in it.
struct TokenReader {
    platform::DosFile* file = nullptr;
    bool batchFile = true; // START.BAT: "%%" stands for '%'
    std::string token;
    bool ended = false; // no token was left
    bool error = false; // a bad value: the reading stops
};

bool isWhiteSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A batch file writes '%' as "%%".
std::string withoutDoubledPercent(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
    return plain;
}

// The next run of characters without white space, of any length.
void nextToken(TokenReader& in) {
    in.token.clear();
    int c = platform::readChar(in.file);
    while (c >= 0 && isWhiteSpace(c)) {
        c = platform::readChar(in.file);
    }
    if (c < 0) {
        in.ended = true;
        return;
    }
    while (c >= 0 && !isWhiteSpace(c)) {
        in.token += static_cast<char>(c);
        c = platform::readChar(in.file);
    }
    if (in.batchFile) {
        in.token = withoutDoubledPercent(in.token);
    }
}

void closeReader(TokenReader& in) {
    if (in.file != nullptr) {
        platform::closeFile(in.file);
        in.file = nullptr;
    }
}

// ---- Program name ----------------------------------------------------------------------------

constexpr const char* ProgramNames[] = {"DOOM", "IPXSETUP", "SERSETUP"};

int playTypeOfProgram(std::string_view token) {
    for (int i = 0; i < 3; ++i) {
        if (core::equalsIgnoringCase(token, ProgramNames[i])) {
            return i + 1;
        }
    }
    return 0;
}

// The directory after CD is passed over: a DOOM directory named DOOM is not the program.
void findProgramName(TokenReader& in) {
    for (;;) {
        nextToken(in);
        if (in.ended) {
            in.error = true;
            return;
        }
        if (core::equalsIgnoringCase(in.token, "CD")) {
            nextToken(in);
            continue;
        }
        const int playType = playTypeOfProgram(in.token);
        if (playType != 0) {
            core::settings.playType = static_cast<std::uint8_t>(playType);
            return;
        }
    }
}

// ---- File paths ------------------------------------------------------------------------------

// doomDirectory + "\" + a relative directory, without doubling the backslash of a root.
std::string belowDoomDirectory(const std::string& relative) {
    const std::string& doom = core::setup.doomDirectory;
    if (!doom.empty() && doom.back() == '\\') {
        return doom + relative;
    }
    return doom + "\\" + relative;
}

void selectMatchingEntry(int drive, const std::string& directory, const std::string& name) {
    for (int i = 0; i < catalogue::entryCount; ++i) {
        catalogue::WadEntry& entry = *catalogue::entries[i];
        if (entry.drive == drive && entry.directory == directory && entry.displayName == name) {
            entry.selected = 1;
            return;
        }
    }
}

// One path of a -FILE list, as the writer forms it: without drive letter on the DOOM drive,
// relative paths below the DOOM directory, the start drive's letter for the start drive.
void matchFilePath(TokenReader& in, std::string path) {
    int drive = core::setup.doomDrive;
    if (path.size() >= 2 && path[1] == ':') {
        const char letter = core::upperAscii(path[0]);
        if (letter < 'A' || letter > 'Z') {
            in.error = true;
            return;
        }
        drive = letter - 'A' + 1;
        if (drive == core::start.startDrive) {
            drive = 0;
        }
        path.erase(0, 2);
    }
    if (path.size() < 4 ||
        !core::equalsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".WAD")) {
        in.error = true;
        return;
    }
    path.resize(path.size() - 4);
    if (path.empty() || path.back() == '\\') {
        in.error = true;
        return;
    }
    for (char& c : path) {
        c = core::upperAscii(c);
    }

    const bool onDoomDrive = drive == core::setup.doomDrive;
    const std::size_t cut = path.rfind('\\');
    std::string directory;
    std::string name;
    if (cut == std::string::npos) {
        name = path;
        directory = onDoomDrive ? core::setup.doomDirectory : std::string(".");
    } else if (cut == 0) {
        directory = "\\";
        name = path.substr(1);
    } else {
        directory = path.substr(0, cut);
        name = path.substr(cut + 1);
        if (onDoomDrive && directory[0] != '\\') {
            directory = belowDoomDirectory(directory);
        }
    }
    if (name.size() > catalogue::DisplayNameLength) {
        in.error = true;
        return;
    }
    name.resize(catalogue::DisplayNameLength, ' ');
    selectMatchingEntry(drive, directory, name);
}

// ---- Keywords --------------------------------------------------------------------------------

// The next token must be one character from low to high; its digit, or -1 with error set.
int readDigit(TokenReader& in, char low, char high) {
    nextToken(in);
    if (in.token.size() != 1 || in.token[0] < low || in.token[0] > high) {
        in.error = true;
        return -1;
    }
    return in.token[0] - '0';
}

void readWarp(TokenReader& in) {
    const int episode = readDigit(in, '1', '3');
    if (episode < 0) {
        return;
    }
    core::settings.episode = static_cast<std::uint8_t>(episode);
    const int level = readDigit(in, '1', '9');
    if (level < 0) {
        return;
    }
    core::settings.level = static_cast<std::uint8_t>(level);
    nextToken(in);
}

// The port digit is part of the token itself: -COM2.
void readComPort(TokenReader& in) {
    if (in.token.size() != 5 || in.token[4] < '1' || in.token[4] > '4') {
        in.error = true;
        return;
    }
    core::settings.comPort = static_cast<std::uint8_t>(in.token[4] - '0');
    nextToken(in);
}

// Paths up to the end of the file or the next token that begins with '-', which stays current.
void readFileList(TokenReader& in) {
    nextToken(in);
    while (!in.ended && !in.error && in.token[0] != '-') {
        matchFilePath(in, in.token);
        if (!in.error) {
            nextToken(in);
        }
    }
}

using Handler = void (*)(TokenReader&);

// A keyword sets a flag, or reads a one-digit value from low to high into its field, or has its
// own handler; -DEVPARM sets nothing.
struct Keyword {
    const char* text;
    bool prefixOnly;
    std::uint8_t core::LaunchSettings::*field;
    char low;
    char high;
    Handler handler;
};

using S = core::LaunchSettings;
constexpr Keyword Keywords[] = {
    {"-SKILL", false, &S::skill, '1', '5', nullptr},
    {"-DEATHMATCH", false, &S::deathmatch, 0, 0, nullptr},
    {"-ALTDEATH", false, &S::altDeath, 0, 0, nullptr},
    {"-NOMONSTERS", false, &S::noMonsters, 0, 0, nullptr},
    {"-RESPAWN", false, &S::respawn, 0, 0, nullptr},
    {"-FAST", false, &S::fastMonsters, 0, 0, nullptr},
    {"-DEVPARM", false, nullptr, 0, 0, nullptr},
    {"-WARP", false, nullptr, 0, 0, readWarp},
    {"-COM", true, nullptr, 0, 0, readComPort},
    {"-NODES", false, &S::nodes, '2', '4', nullptr},
    {"-EPISODE", false, &S::episode, '1', '3', nullptr},
    {"-FILE", false, nullptr, 0, 0, readFileList},
};

bool matches(const Keyword& keyword, std::string_view token) {
    return keyword.prefixOnly ? core::startsWithIgnoringCase(token, keyword.text)
                              : core::equalsIgnoringCase(token, keyword.text);
}

void handleKeyword(TokenReader& in, const Keyword& keyword) {
    if (keyword.handler != nullptr) {
        keyword.handler(in);
        return;
    }
    if (keyword.field != nullptr && keyword.low != 0) {
        const int digit = readDigit(in, keyword.low, keyword.high);
        if (digit < 0) {
            return;
        }
        core::settings.*keyword.field = static_cast<std::uint8_t>(digit);
    } else if (keyword.field != nullptr) {
        core::settings.*keyword.field = 1;
    }
    nextToken(in);
}

// "@path": the parameters continue in the response file, which is not a batch file. Only
// START.BAT names a response file; an "@" token inside it is skipped, so a response file that
// names itself cannot keep the reading going round for ever.
void openResponseFile(TokenReader& in) {
    const std::string path = in.token.substr(1);
    closeReader(in);
    in.file = platform::openFile(path, platform::OpenMode::ReadText);
    if (in.file == nullptr) {
        in.error = true;
        return;
    }
    in.batchFile = false;
    nextToken(in);
}

void readParameters(TokenReader& in) {
    nextToken(in);
    while (!in.ended && !in.error) {
        bool consumed = false;
        if (in.token[0] == '@' && in.batchFile) {
            openResponseFile(in);
        }
        for (const Keyword& keyword : Keywords) {
            if (in.ended || in.error) {
                break;
            }
            if (matches(keyword, in.token)) {
                handleKeyword(in, keyword);
                consumed = true;
            }
        }
        if (!consumed && !in.ended && !in.error) {
            nextToken(in);
        }
    }
}

// ---- After reading -------------------------------------------------------------------------

// Clears what the DOOM version does not offer and restores the invariants of the switches.
void makeConsistent() {
    core::LaunchSettings& s = core::settings;
    if (s.doomVersion < 5) {
        s.fastMonsters = 0;
        s.altDeath = 0;
    }
    if (s.doomVersion < 2) {
        s.deathmatch = 0;
        s.respawn = 0;
        s.noMonsters = 0;
        s.comPort = 1;
        if (s.skill == 5) {
            s.skill = 3;
        }
        if (s.playType == 3) {
            s.playType = 1;
        }
        if (s.playType == 2 && s.doomVersion < 1) {
            s.playType = 1;
        }
    }
    if (s.deathmatch == 1 && s.altDeath == 1) {
        s.deathmatch = 0;
    }
    if (s.noMonsters == 1) {
        s.respawn = 0;
        s.fastMonsters = 0;
    }
}

} // namespace

bool readPreviousLaunch() {
    TokenReader in;
    in.file = platform::openFile("START.BAT", platform::OpenMode::ReadText);
    if (in.file == nullptr) {
        return false;
    }
    core::resetLaunchChoices();
    for (int i = 0; i < catalogue::entryCount; ++i) {
        catalogue::entries[i]->selected = 0;
    }
    findProgramName(in);
    if (!in.error) {
        readParameters(in);
    }
    closeReader(in);
    makeConsistent();
    return true;
}

} // namespace launch
