// The configuration file reader: tokens, the keyword table and its handlers, the defaults and
// the check of the options against the configured DOOM version.
#include "config/config_reader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "config/path_rules.h"
#include "core/doom_versions.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "core/option_rules.h"
#include "platform/dos.h"

namespace config {
namespace {

// What one run of the reader has seen; it decides the defaults and where a WADDIR switch may
// stand.
struct Reader {
    platform::DosFile* file = nullptr;
    std::string token;
    bool doomDirRead = false;
    bool wadDirRead = false;
    bool wadInfoFileRead = false;
    bool doomVersionRead = false;
};

// A path argument after the path rules: the drive (0 = the start drive) and the path.
struct PathArgument {
    std::uint8_t drive = 0;
    std::string path;
};

bool isWhitespace(int c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

using core::upperAscii;
using core::upperCase;

bool sameWord(std::string_view a, std::string_view b) {
    return core::equalsIgnoringCase(a, b);
}

void nextToken(Reader& reader) {
    readConfigToken(reader.file, reader.token);
}

[[noreturn]] void failWithToken(const char* format, const std::string& token) {
    core::fatalError(1, format, token.c_str());
}

// ---- Path arguments ------------------------------------------------------------------------

// The token through the path rules, its drive letter turned into a drive number (the start
// drive's letter gives 0) and, with a drive letter, the path in upper case.
PathArgument pathArgument(const std::string& token, const char* missingPathMessage,
                          bool upperCaseWithoutDrive) {
    const std::string normalised = normalisePath(token);
    PathArgument argument;
    if (normalised.size() >= 2 && normalised[1] == ':') {
        if (normalised.size() == 2) {
            core::fatalError(1, "%s", missingPathMessage);
        }
        const int drive = upperAscii(normalised[0]) - 'A' + 1;
        argument.drive = static_cast<std::uint8_t>(drive == core::start.startDrive ? 0 : drive);
        argument.path = upperCase(normalised.substr(2));
        return argument;
    }
    argument.path = upperCaseWithoutDrive ? upperCase(normalised) : normalised;
    return argument;
}

// A drive exists when, once selected, it is the current drive. It is left selected; the main
// flow returns to the start drive.
void checkDoomDirDrive(int drive) {
    platform::selectDrive(drive);
    if (platform::currentDrive() != drive) {
        core::fatalError(1, core::msg::NoDoomDirDrive, static_cast<char>('A' + drive - 1));
    }
}

// ---- Keyword handlers: each reads its arguments and then the next token --------------------

bool endsWadList(const std::string& token, std::string_view listKeyword);

void onDoomDir(Reader& reader) {
    nextToken(reader);
    if (reader.token.empty()) {
        core::fatalError(1, "%s", core::msg::InvalidConfig);
    }
    const PathArgument argument = pathArgument(reader.token, core::msg::MissingDoomDir, false);
    if (argument.drive != 0) {
        checkDoomDirDrive(argument.drive);
    }
    core::setup.doomDrive = argument.drive;
    core::setup.doomDirectory = argument.path;
    reader.doomDirRead = true;
    nextToken(reader);
}

void addWadDirSwitch(const Reader& reader) {
    if (!reader.wadDirRead) {
        core::fatalError(1, core::msg::BadlyPlacedSwitch, "/S");
    }
    catalogue::wadDirectories[catalogue::wadDirectoryCount - 1]->searchSubdirs = 1;
}

void addWadDirPath(Reader& reader) {
    if (catalogue::wadDirectoryCount >= catalogue::MaxWadDirectories) {
        core::fatalError(1, "%s", core::msg::TooManyWadDirs);
    }
    std::unique_ptr<catalogue::WadDirectory> record = catalogue::newWadDirectory();
    const PathArgument argument = pathArgument(reader.token, core::msg::MissingWadDir, true);
    record->drive = argument.drive;
    record->path = argument.path;
    record->searchSubdirs = 0;
    catalogue::wadDirectories[catalogue::wadDirectoryCount] = std::move(record);
    ++catalogue::wadDirectoryCount;
    reader.wadDirRead = true;
}

void onWadDir(Reader& reader) {
    for (nextToken(reader); !endsWadList(reader.token, "WADDIR"); nextToken(reader)) {
        if (sameWord(reader.token, "/S") || sameWord(reader.token, "-S")) {
            addWadDirSwitch(reader);
        } else {
            addWadDirPath(reader);
        }
    }
}

// A path is split at its last backslash into directory and file name; a file of the root
// keeps "\" as its directory, the form that the search gives such files.
void splitAutoInclude(const std::string& path, catalogue::WadEntry& record) {
    const std::size_t backslash = path.rfind('\\');
    if (backslash == std::string::npos) {
        record.directory = ".";
        record.fileName = path;
    } else if (backslash == 0) {
        record.directory = "\\";
        record.fileName = path.substr(1);
    } else {
        record.directory = path.substr(0, backslash);
        record.fileName = path.substr(backslash + 1);
    }
}

void onAutoInclude(Reader& reader) {
    for (nextToken(reader); !endsWadList(reader.token, "AUTOINCLUDE"); nextToken(reader)) {
        if (catalogue::autoIncludeCount >= catalogue::MaxAutoIncludes) {
            core::fatalError(1, "%s", core::msg::TooManyAutoIncludes);
        }
        std::unique_ptr<catalogue::WadEntry> record = catalogue::newWadEntry();
        const PathArgument argument =
            pathArgument(reader.token, core::msg::MissingAutoInclude, true);
        record->drive = argument.drive;
        splitAutoInclude(argument.path, *record);
        catalogue::autoIncludes[catalogue::autoIncludeCount] = std::move(record);
        ++catalogue::autoIncludeCount;
    }
}

void onWadInfoFile(Reader& reader) {
    nextToken(reader);
    if (reader.token.empty()) {
        core::fatalError(1, "%s", core::msg::InvalidConfig);
    }
    core::setup.wadInfoFileName = normalisePath(reader.token);
    reader.wadInfoFileRead = true;
    nextToken(reader);
}

struct PlayTypeWord {
    const char* word;
    core::PlayType playType;
};

constexpr std::array<PlayTypeWord, 3> PlayTypeWords = {{
    {"ALONE", core::PlayType::Alone},
    {"IPX", core::PlayType::Ipx},
    {"NULL", core::PlayType::NullModem},
}};

void onSetPlayType(Reader& reader) {
    nextToken(reader);
    if (reader.token.empty()) {
        core::fatalError(1, "%s", core::msg::MissingPlayType);
    }
    for (const PlayTypeWord& word : PlayTypeWords) {
        if (sameWord(reader.token, word.word)) {
            core::settings.playType = word.playType;
            nextToken(reader);
            return;
        }
    }
    failWithToken(core::msg::UnknownPlayType, reader.token);
}

// SETSKILL, SETCOMPORT and SETNODES take one digit of a range.
struct DigitSetting {
    char lowest;
    char highest;
    std::uint8_t core::LaunchSettings::*field;
    const char* message;
};

void setDigit(Reader& reader, const DigitSetting& setting) {
    nextToken(reader);
    const std::string& token = reader.token;
    if (token.size() != 1 || token[0] < setting.lowest || token[0] > setting.highest) {
        failWithToken(setting.message, token);
    }
    core::settings.*setting.field = static_cast<std::uint8_t>(token[0] - '0');
    nextToken(reader);
}

void onSetSkill(Reader& reader) {
    setDigit(reader, {'1', '5', &core::LaunchSettings::skill, core::msg::InvalidSkill});
}

void onSetComPort(Reader& reader) {
    setDigit(reader, {'1', '4', &core::LaunchSettings::comPort, core::msg::InvalidComPort});
}

void onSetNodes(Reader& reader) {
    setDigit(reader, {'2', '4', &core::LaunchSettings::nodes, core::msg::InvalidNodes});
}

void onDeathmatch(Reader& reader) {
    core::settings.deathmatch = true;
    nextToken(reader);
}

void onNoSearch(Reader& reader) {
    core::setup.noSearch = true;
    nextToken(reader);
}

// The versions that exist, as the numbers after "1.".
constexpr std::array<int, 7> DoomVersions = {0, 1, 2, 4, 5, 6, 666};

// Any number above the 16-bit range stands for itself as this value, which no version has.
constexpr int VersionOutOfRange = 32768;

void onDoomVersion(Reader& reader) {
    core::settings.doomVersion = 0;
    nextToken(reader);
    const std::string& token = reader.token;
    if (token.size() < 2 || token[0] != '1' || token[1] != '.') {
        failWithToken(core::msg::InvalidVersion, token);
    }
    int value = 0;
    for (std::size_t i = 2; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') {
            failWithToken(core::msg::InvalidVersion, token);
        }
        value = value * 10 + (token[i] - '0');
        if (value > VersionOutOfRange) {
            value = VersionOutOfRange;
        }
    }
    bool exists = false;
    for (int version : DoomVersions) {
        exists = exists || version == value;
    }
    if (!exists) {
        failWithToken(core::msg::NoSuchVersion, token);
    }
    core::settings.doomVersion = static_cast<std::int16_t>(value);
    reader.doomVersionRead = true;
    nextToken(reader);
}

void onAddSwitches(Reader& reader) {
    for (nextToken(reader); !reader.token.empty() && reader.token[0] == '-'; nextToken(reader)) {
        bool known = false;
        for (core::ExtraSwitch& row : core::extraSwitches) {
            if (sameWord(reader.token, row.switchText)) {
                row.enabled = true;
                known = true;
            }
        }
        if (!known) {
            failWithToken(core::msg::UnknownSwitch, reader.token);
        }
    }
}

void onSortFiles(Reader& reader) {
    nextToken(reader);
    if (reader.token.empty()) {
        core::fatalError(1, "%s", core::msg::MissingSortCriteria);
    }
    if (sameWord(reader.token, "NAME")) {
        core::setup.sortByName = true;
    } else if (sameWord(reader.token, "INFO")) {
        core::setup.sortByName = false;
    } else {
        failWithToken(core::msg::UnknownSortCriteria, reader.token);
    }
    core::setup.sortFiles = true;
    nextToken(reader);
}

struct Keyword {
    const char* word;
    void (*handler)(Reader&);
};

constexpr std::array<Keyword, 13> Keywords = {{
    {"DOOMDIR", onDoomDir},
    {"WADDIR", onWadDir},
    {"AUTOINCLUDE", onAutoInclude},
    {"WADINFOFILE", onWadInfoFile},
    {"SETPLAYTYPE", onSetPlayType},
    {"SETSKILL", onSetSkill},
    {"SETCOMPORT", onSetComPort},
    {"SETNODES", onSetNodes},
    {"DEATHMATCH", onDeathmatch},
    {"DOOMVERSION", onDoomVersion},
    {"NOSEARCH", onNoSearch},
    {"ADDSWITCHES", onAddSwitches},
    {"SORTFILES", onSortFiles},
}};

const Keyword* keywordOf(const std::string& token) {
    for (const Keyword& keyword : Keywords) {
        if (sameWord(token, keyword.word)) {
            return &keyword;
        }
    }
    return nullptr;
}

// A WADDIR or AUTOINCLUDE list runs to the end of the file or to any other keyword; its own
// keyword inside the list is an item.
bool endsWadList(const std::string& token, std::string_view listKeyword) {
    if (token.empty()) {
        return true;
    }
    const Keyword* keyword = keywordOf(token);
    return keyword != nullptr && !sameWord(token, listKeyword);
}

// ---- After the file ------------------------------------------------------------------------

// The default WAD directory is DOOM's own directory, on DOOM's drive.
void fillDefaults(const Reader& reader) {
    if (!reader.doomDirRead) {
        core::setup.doomDirectory = ".";
        core::setup.doomDrive = 0;
    }
    if (!reader.wadDirRead) {
        std::unique_ptr<catalogue::WadDirectory> record = catalogue::newWadDirectory();
        record->drive = static_cast<std::uint8_t>(core::setup.doomDrive);
        record->path = core::setup.doomDirectory;
        record->searchSubdirs = 0;
        catalogue::wadDirectories[0] = std::move(record);
        catalogue::wadDirectoryCount = 1;
    }
    if (!reader.wadInfoFileRead) {
        core::setup.wadInfoFileName = "WADS.DSC";
    }
    if (!reader.doomVersionRead) {
        core::settings.doomVersion = 0;
    }
}

// A choice that the DOOM version lacks ends the run, the first in the option rules' order.
void checkDoomVersion() {
    if (const char* message = core::firstUnofferedConfigChoice(core::settings)) {
        core::fatalError(1, "%s", message);
    }
}

void readKeywords(Reader& reader) {
    nextToken(reader);
    while (!reader.token.empty()) {
        const Keyword* keyword = keywordOf(reader.token);
        if (keyword == nullptr) {
            failWithToken(core::msg::UnknownKeyword, reader.token);
        }
        keyword->handler(reader);
    }
}

} // namespace

int readConfigToken(platform::DosFile* file, std::string& token) {
    token.clear();
    int c = platform::readChar(file);
    for (;;) {
        while (c >= 0 && isWhitespace(c)) {
            c = platform::readChar(file);
        }
        if (c != '#') {
            break;
        }
        while (c >= 0 && c != '\n') {
            c = platform::readChar(file);
        }
        if (c < 0) {
            return 0;
        }
        c = platform::readChar(file);
    }
    // A token longer than the DOS buffer is refused; collecting stops as soon as it is too long.
    while (c >= 0 && !isWhitespace(c)) {
        if (token.size() == MaxTokenLength) {
            core::fatalError(1, "%s", core::msg::InvalidConfig);
        }
        token += static_cast<char>(c);
        c = platform::readChar(file);
    }
    return static_cast<int>(token.size());
}

void readConfiguration() {
    catalogue::wadDirectoryCount = 0;
    catalogue::autoIncludeCount = 0;
    Reader reader;
    const std::string& name = core::start.configFileName;
    reader.file = name.empty() ? nullptr : platform::openFile(name, platform::OpenMode::ReadText);
    if (reader.file == nullptr) {
        if (core::start.configFromCommandLine) {
            core::fatalError(1, "%s", core::msg::ConfigNotFound);
        }
    } else {
        readKeywords(reader);
        platform::closeFile(reader.file);
    }
    fillDefaults(reader);
    checkDoomVersion();
}

} // namespace config
