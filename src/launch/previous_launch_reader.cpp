// READ PREVIOUS: the launch settings and marked files back from START.BAT and START.OPT.
//
// The files are read token by token as the writer lays them out; whatever else stands in them is
// skipped. A bad value or path stops the reading, and what was read before it stays. As DOOM
// does, the words that follow the "@" word on the START.BAT line come after the response
// file's own: a file list that START.OPT ends goes on there.
#include "launch/previous_launch_reader.h"

#include <array>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/doom_versions.h"
#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "core/option_rules.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"

namespace launch {
namespace {

// START.BAT, the response file while it is being read, and the token that is current.
struct TokenReader {
    platform::DosFile* batch = nullptr;
    platform::DosFile* response = nullptr;
    bool responseFileOpened = false; // only the first "@" word names a response file
    std::string token;
    bool ended = false; // no token was left
    bool error = false; // a bad value: the reading stops

    bool inBatchFile() const { return response == nullptr; }
};

bool isWhiteSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void closeAndForget(platform::DosFile*& file) {
    if (file != nullptr) {
        platform::closeFile(file);
        file = nullptr;
    }
}

// The next run of characters without white space in one file, of any length; false at its end.
bool readToken(platform::DosFile* file, std::string& token) {
    token.clear();
    int c = platform::readChar(file);
    while (c >= 0 && isWhiteSpace(c)) {
        c = platform::readChar(file);
    }
    if (c < 0) {
        return false;
    }
    while (c >= 0 && !isWhiteSpace(c)) {
        token += static_cast<char>(c);
        c = platform::readChar(file);
    }
    return true;
}

// The next token: of the response file while it lasts, then of START.BAT again.
void nextToken(TokenReader& in) {
    if (in.response != nullptr) {
        if (readToken(in.response, in.token)) {
            return;
        }
        closeAndForget(in.response);
    }
    if (!readToken(in.batch, in.token)) {
        in.ended = true;
        return;
    }
    in.token = rules::fromBatchText(in.token);
}

void closeReader(TokenReader& in) {
    closeAndForget(in.response);
    closeAndForget(in.batch);
}

// ---- Program name ----------------------------------------------------------------------------

// The directory after CD is passed over: a DOOM directory named DOOM is not the program.
void findProgramName(TokenReader& in) {
    for (;;) {
        nextToken(in);
        if (in.ended) {
            in.error = true;
            return;
        }
        if (core::equalsIgnoringCase(in.token, words::ChangeDirectory)) {
            nextToken(in);
            continue;
        }
        if (const auto playType = words::playTypeOfProgram(in.token)) {
            core::settings.playType = *playType;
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
            entry.selected = true;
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
    // ".\NAME" is a bare name that the writer kept from reading as a switch.
    if (path.starts_with(words::CurrentDirectoryPrefix) &&
        path.find('\\', words::CurrentDirectoryPrefix.size()) == std::string::npos) {
        path.erase(0, words::CurrentDirectoryPrefix.size());
    }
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

// Paths up to the end of the files or the next token that begins with '-', which stays current.
void readFileList(TokenReader& in) {
    nextToken(in);
    while (!in.ended && !in.error && !rules::endsFileList(in.token)) {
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
    std::string_view text;
    bool prefixOnly;
    bool core::LaunchSettings::*flag;
    std::uint8_t core::LaunchSettings::*field;
    char low;
    char high;
    Handler handler;
};

using S = core::LaunchSettings;
constexpr Keyword LeadingKeywords[] = {
    {words::Skill, false, nullptr, &S::skill, '1', '5', nullptr},
    {words::Deathmatch, false, &S::deathmatch, nullptr, 0, 0, nullptr},
    {words::AltDeath, false, &S::altDeath, nullptr, 0, 0, nullptr},
};
constexpr Keyword TrailingKeywords[] = {
    {words::DevParm, false, nullptr, nullptr, 0, 0, nullptr},
    {words::Warp, false, nullptr, nullptr, 0, 0, readWarp},
    {words::ComPort, true, nullptr, nullptr, 0, 0, readComPort},
    {words::Nodes, false, nullptr, &S::nodes, '2', '4', nullptr},
    {words::Episode, false, nullptr, &S::episode, '1', '3', nullptr},
    {words::File, false, nullptr, nullptr, 0, 0, readFileList},
};

// Every keyword in the order the reading tries them, the flags of -DEVPARM's switches from the
// words table between the two lists.
constexpr auto Keywords = [] {
    std::array<Keyword, std::size(LeadingKeywords) + std::size(words::DevParmSwitches) +
                            std::size(TrailingKeywords)>
        all{};
    std::size_t at = 0;
    for (const Keyword& keyword : LeadingKeywords) {
        all[at++] = keyword;
    }
    for (const words::FlagSwitch& item : words::DevParmSwitches) {
        all[at++] = Keyword{item.word, false, item.flag, nullptr, 0, 0, nullptr};
    }
    for (const Keyword& keyword : TrailingKeywords) {
        all[at++] = keyword;
    }
    return all;
}();

bool matches(const Keyword& keyword, std::string_view token) {
    return keyword.prefixOnly ? core::startsWithIgnoringCase(token, keyword.text)
                              : core::equalsIgnoringCase(token, keyword.text);
}

void handleKeyword(TokenReader& in, const Keyword& keyword) {
    if (keyword.handler != nullptr) {
        keyword.handler(in);
        return;
    }
    if (keyword.field != nullptr) {
        const int digit = readDigit(in, keyword.low, keyword.high);
        if (digit < 0) {
            return;
        }
        core::settings.*keyword.field = static_cast<std::uint8_t>(digit);
    } else if (keyword.flag != nullptr) {
        core::settings.*keyword.flag = true;
    }
    nextToken(in);
}

// "@path": the parameters continue in the response file, which is not a batch file, and after
// its end with the rest of START.BAT. Only the first "@" word of START.BAT names a response
// file, as for DOOM; an "@" token inside the response file is skipped, so a response file that
// names itself cannot keep the reading going round for ever.
void openResponseFile(TokenReader& in) {
    const std::string path = in.token.substr(1);
    in.responseFileOpened = true;
    in.response = platform::openFile(path, platform::OpenMode::ReadText);
    if (in.response == nullptr) {
        in.error = true;
        return;
    }
    nextToken(in);
}

void readParameters(TokenReader& in) {
    nextToken(in);
    while (!in.ended && !in.error) {
        bool consumed = false;
        if (rules::namesResponseFile(in.token) && in.inBatchFile() && !in.responseFileOpened) {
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

} // namespace

bool readPreviousLaunch() {
    TokenReader in;
    in.batch = platform::openFile(words::BatchFileName, platform::OpenMode::ReadText);
    if (in.batch == nullptr) {
        return false;
    }
    core::resetLaunchChoices();
    for (int i = 0; i < catalogue::entryCount; ++i) {
        catalogue::entries[i]->selected = false;
    }
    findProgramName(in);
    if (!in.error) {
        readParameters(in);
    }
    closeReader(in);
    // What the DOOM version lacks goes, and a hand-made launch that names both of an excluding
    // pair of switches keeps one.
    core::takeAwayUnoffered(core::settings);
    core::keepFlagsApart(core::settings);
    return true;
}

} // namespace launch
