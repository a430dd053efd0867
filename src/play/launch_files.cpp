// START.BAT and START.OPT as DOS runs them.
#include "play/launch_files.h"

#include <array>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "platform/dos.h"
#include "play/play_messages.h"

namespace play {
namespace {

// The programs a launch starts; a line that runs one of them without the pipe (as a DOSBox
// 0.74 user may have rewritten it) is the program line too.
constexpr std::array<std::string_view, 4> LaunchPrograms = {"DOOM", "DOOM2", "IPXSETUP",
                                                            "SERSETUP"};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Also strips a '\r' at the end, since readLines cuts lines at '\n' alone. The result is a view
// into the caller's text and lives no longer than that.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The line as the shell takes its command: blanks and a leading '@' (no echo) skipped.
std::string_view commandText(std::string_view line) {
    line = trimmed(line);
    // One '@' is removed, with the blanks on either side of it; a second one stays part of the
    // command.
    if (!line.empty() && line.front() == '@') {
        line = trimmed(line.substr(1));
    }
    return line;
}

// The word after a command name that may be followed at once by a path ("CD\DOOM", "CD..").
std::optional<std::string_view> argumentOf(std::string_view command, std::string_view name) {
    if (!core::startsWithIgnoringCase(command, name)) {
        return std::nullopt;
    }
    const std::string_view rest = command.substr(name.size());
    // The name must end where the command word ends: "CDPLAY" is not CD, while "CD\DOOM" gives
    // "\DOOM" and "CD.." gives "..". A name with nothing after it gives an empty argument, which
    // is not the same as nullopt.
    if (!rest.empty() && !isBlank(rest.front()) && rest.front() != '\\' && rest.front() != '.') {
        return std::nullopt;
    }
    return trimmed(rest);
}

// Lines that readLaunch can pass over because they do not affect how the program starts. An ECHO
// with a pipe or redirection is not one of them, since it may start a program or write a file.
bool isNote(std::string_view command) {
    return command.empty() || command.starts_with("::") || argumentOf(command, "REM") ||
           (argumentOf(command, "ECHO") && command.find('|') == std::string_view::npos &&
            command.find('<') == std::string_view::npos &&
            command.find('>') == std::string_view::npos);
}

// Exactly two characters: "d:" changes the drive, but "D:DOOM" runs a program on it.
bool isDriveChange(std::string_view command) {
    return command.size() == 2 && command[1] == ':' && core::upperAscii(command[0]) >= 'A' &&
           core::upperAscii(command[0]) <= 'Z';
}

// A batch word with "%%" read as '%'.
std::string unescaped(std::string_view text) {
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        word += text[i];
        // Skips the second of a pair, so "%%%" is read as one pair and a single sign and gives
        // "%%".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
    return word;
}

std::vector<std::string> readLines(platform::DosFile* file) {
    std::vector<std::string> lines;
    std::string line;
    // Tells whether characters have come since the last '\n'. It keeps a last line that has no
    // line end, while "A\n" still gives one line and not an empty second one.
    bool open = false;
    for (int c = platform::readChar(file); c != -1; c = platform::readChar(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += static_cast<char>(c);
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

std::string readBytes(platform::DosFile* file) {
    std::string bytes;
    std::array<char, 4096> block{};
    for (std::size_t got = platform::readBlock(file, block.data(), block.size()); got > 0;
         got = platform::readBlock(file, block.data(), block.size())) {
        bytes.append(block.data(), got);
    }
    return bytes;
}

// Chooses the message for a file that could not be opened. The search includes hidden and system
// files, so that one which exists but cannot be read is not reported as missing.
[[noreturn]] void missing(const std::string& dosPath) {
    platform::FindState state;
    platform::FoundFile found;
    const bool there =
        platform::findFirst(dosPath, platform::AttrHidden | platform::AttrSystem, state, found);
    core::fatalError(1, there ? msg::LaunchFileUnreadable : msg::LaunchFileMissing,
                     dosPath.c_str());
}

} // namespace

// The result points into the line that was passed in, so that line must outlive it; readLaunch
// passes lines held in launch.batchLines.
std::optional<std::string_view> afterEchoPipe(std::string_view line) {
    std::string_view command = commandText(line);
    if (!core::startsWithIgnoringCase(command, "ECHO.")) {
        return std::nullopt;
    }
    command = trimmed(command.substr(5));
    if (command.empty() || command.front() != '|') {
        return std::nullopt;
    }
    return trimmed(command.substr(1));
}

// Quotes have no special meaning: a quoted text with a blank in it gives two words. Splitting
// comes before "%%" is reduced, and a text of blanks gives no words.
std::vector<std::string> batchWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(unescaped(text.substr(start, i - start)));
        }
    }
    return words;
}

std::vector<std::string> responseFileWords(std::string_view bytes) {
    // The range ends at 'z', so '{', '|', '}' and '~' separate words just as blanks and line ends
    // do: "A{B.WAD" gives "A" and "B.WAD".
    const auto inWord = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= '!' && byte <= 'z';
    };
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < bytes.size()) {
        while (i < bytes.size() && !inWord(bytes[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < bytes.size() && inWord(bytes[i])) {
            ++i;
        }
        if (i > start) {
            words.emplace_back(bytes.substr(start, i - start));
        }
    }
    return words;
}

std::vector<std::string> argumentsWithResponseFile(const std::vector<std::string>& words,
                                                   const std::vector<std::string>& fileWords) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only the first '@' word counts. With the file words "-FILE A.WAD", the line "-WARP 1
        // @X.OPT -SKILL 4" gives "-FILE A.WAD -SKILL 4"; a later '@' word would be passed on
        // unread.
        if (words[i].starts_with('@')) {
            std::vector<std::string> arguments = fileWords;
            arguments.insert(arguments.end(), words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             words.end());
            return arguments;
        }
    }
    return words;
}

std::vector<std::string> fileList(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    std::size_t i = 0;
    while (i < arguments.size() && !core::equalsIgnoringCase(arguments[i], "-FILE")) {
        ++i;
    }
    // Steps past "-FILE" itself. When there was none, i is already at the end and moves one beyond
    // it, which the bound still rejects, so the list stays empty.
    for (++i; i < arguments.size() && !arguments[i].starts_with('-'); ++i) {
        files.push_back(arguments[i]);
    }
    return files;
}

std::string programOf(std::string_view commandLine) {
    const std::vector<std::string> words = batchWords(commandText(commandLine));
    if (words.empty()) {
        return {};
    }
    // The view refers to the first element of words, which must stay unchanged until the
    // upper-case copy is returned.
    std::string_view name = words.front();
    const std::size_t slash = name.find_last_of("\\:");
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // The extension is cut only after the directory is gone; otherwise the dots in "..\DOOM.EXE"
    // would leave an empty name. The colon counts as a separator above, so "D:DOOM" gives "DOOM".
    name = name.substr(0, name.find('.'));
    return core::upperCase(name);
}

PlayLaunch readLaunch() {
    PlayLaunch launch;
    // Taken before any line is followed, because the drive and CD lines below change the current
    // directory.
    launch.batchFile = core::joinDosPath(platform::currentDirectory(), "START.BAT");
    platform::DosFile* bat = platform::openFile("START.BAT", platform::OpenMode::ReadText);
    if (bat == nullptr) {
        missing(launch.batchFile);
    }
    launch.batchLines = readLines(bat);
    platform::closeFile(bat);

    bool found = false;
    // Follows the lines in order and stops at the first that starts a program; whatever comes
    // after it is kept in batchLines but has no effect here.
    for (std::size_t i = 0; i < launch.batchLines.size() && !found; ++i) {
        const std::string_view line = launch.batchLines[i];
        const std::string_view command = commandText(line);
        std::string_view programText;
        // Behind the pipe any program name is accepted, while a line without it must name one of
        // LaunchPrograms.
        if (const auto piped = afterEchoPipe(line)) {
            programText = *piped;
        } else if (isNote(command)) {
            continue;
        } else if (isDriveChange(command)) {
            // Drives count from 1, so 'C' is 3. Success is judged by reading the current drive
            // back after selecting it.
            const int drive = core::upperAscii(command[0]) - 'A' + 1;
            platform::selectDrive(drive);
            if (platform::currentDrive() != drive) {
                core::fatalError(1, msg::NoSuchDrive, launch.batchFile.c_str(),
                                 core::upperAscii(command[0]));
            }
            continue;
        } else if (const auto path = argumentOf(command, "CD") ? argumentOf(command, "CD")
                                                               : argumentOf(command, "CHDIR")) {
            const std::string directory = unescaped(*path);
            // CD without a path only shows the directory in DOS, so it changes nothing here. The
            // path is unescaped first, because "%%" in a batch file stands for one '%' in the
            // name.
            if (!directory.empty() && !platform::changeDirectory(directory)) {
                core::fatalError(1, msg::NoSuchDirectory, launch.batchFile.c_str(),
                                 directory.c_str());
            }
            continue;
        } else {
            const std::string program = programOf(command);
            bool known = false;
            for (const std::string_view name : LaunchPrograms) {
                known = known || program == name;
            }
            if (!known) {
                // Keeps the first such line only, counted from 1: index 4 is stored as 5. The line
                // itself is skipped, not run.
                if (launch.unknownLine == 0) {
                    launch.unknownLine = static_cast<int>(i) + 1;
                }
                continue;
            }
            programText = command;
        }
        // Set before the words are checked, so a pipe with nothing behind it leaves found true and
        // the program name empty. That is why the test after the loop looks at both.
        found = true;
        launch.programLine = i;
        launch.program = programOf(programText);
        std::vector<std::string> words = batchWords(programText);
        if (words.empty()) {
            break; // "ECHO.|" with nothing after it starts no program
        }
        // Removes the program's own name, so that only its arguments are searched for a response
        // file and passed on.
        words.erase(words.begin());
        std::vector<std::string> fileWords;
        for (const std::string& word : words) {
            if (word.starts_with('@')) {
                launch.responseFile = word.substr(1);
                break;
            }
        }
        if (!launch.responseFile.empty()) {
            // Opened after the drive and CD lines have taken effect, so a relative name is looked
            // up in the directory the program starts in, which may differ from START.BAT's.
            platform::DosFile* opt =
                platform::openFile(launch.responseFile, platform::OpenMode::ReadBinary);
            if (opt == nullptr) {
                missing(launch.responseFile);
            }
            fileWords = responseFileWords(readBytes(opt));
            platform::closeFile(opt);
        }
        // Without a response file fileWords is empty and, as no word starts with '@', the words
        // come back unchanged.
        launch.arguments = argumentsWithResponseFile(words, fileWords);
    }
    if (!found || launch.program.empty()) {
        core::fatalError(1, msg::NoProgramLine, launch.batchFile.c_str());
    }
    // Read only now, when the DOS layer stands where the followed lines left it. The file list is
    // likewise taken from the final arguments, so a -FILE inside the response file counts.
    launch.doomDirectory = platform::currentDirectory();
    launch.files = fileList(launch.arguments);
    return launch;
}

} // namespace play
