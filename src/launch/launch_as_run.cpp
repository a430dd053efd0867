// START.BAT and START.OPT as DOS and DOOM run them.
#include "launch/launch_as_run.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "launch/launch_as_run_messages.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"

namespace launch {
namespace {

// The word after a command name that may be followed at once by a path ("CD\DOOM", "CD.."),
// in a command that commandText has trimmed.
std::optional<std::string_view> argumentOf(std::string_view command, std::string_view name) {
    if (!core::startsWithIgnoringCase(command, name)) {
        return std::nullopt;
    }
    std::string_view rest = command.substr(name.size());
    // A longer word that only begins with the name is no match: for "CD", "CDROM" leaves "ROM" and
    // is refused, while "CD.." leaves ".." and is taken.
    if (!rest.empty() && !rules::isBatchBlank(rest.front()) && rest.front() != '\\' &&
        rest.front() != '.') {
        return std::nullopt;
    }
    while (!rest.empty() && rules::isBatchBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    // May be empty, which means the command stands without an argument; nullopt means it is
    // another command.
    return rest;
}

// A line that can be passed over without changing where or how the program starts. An ECHO with a
// pipe or a redirection does more than show text, so it is not a note.
bool isNote(std::string_view command) {
    return command.empty() || command.starts_with(words::Label) ||
           argumentOf(command, words::Remark) ||
           (argumentOf(command, words::Echo) && command.find('|') == std::string_view::npos &&
            command.find('<') == std::string_view::npos &&
            command.find('>') == std::string_view::npos);
}

bool isDriveChange(std::string_view command) {
    return command.size() == 2 && command[1] == ':' && core::upperAscii(command[0]) >= 'A' &&
           core::upperAscii(command[0]) <= 'Z';
}

// Blank lines are kept as empty strings, so index plus 1 is the line number in the file. A last
// line without a line end still counts: "A\nB" and "A\nB\n" both give two lines.
std::vector<std::string> readLines(platform::DosFile* file) {
    std::vector<std::string> lines;
    std::string line;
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
        // Only the bytes just read are added, as the last block is usually shorter than the
        // buffer; zero bytes are kept too.
        bytes.append(block.data(), got);
    }
    return bytes;
}

// A file of the launch that cannot be opened: absent, there but no regular file (a device, a
// FIFO, a directory, or a link to one, which the DOS layer never opens), or unreadable.
[[noreturn]] void missing(const std::string& dosPath) {
    const std::string shown = core::shownText(dosPath);
    std::error_code error;
    const std::filesystem::path host = platform::hostPathOf(dosPath);
    // status follows links, so a link to a FIFO is judged by the FIFO. With the error_code it
    // reports a failure in its result instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(host, error);
    if (!host.empty() && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status)) {
        core::fatalError(1, msg::LaunchFileNotRegular, shown.c_str());
    }
    platform::FindState state;
    platform::FoundFile found;
    // Hidden and system files are included, so that one which exists but cannot be opened is not
    // reported as missing.
    const bool there =
        platform::findFirst(dosPath, platform::AttrHidden | platform::AttrSystem, state, found);
    core::fatalError(1, there ? msg::LaunchFileUnreadable : msg::LaunchFileMissing, shown.c_str());
}

} // namespace

// Walks the batch file line by line and carries out its drive and directory changes through the
// DOS layer, up to the first program line. The response file is therefore opened from where the
// program would start. The current drive and directory stay changed on return.
LaunchAsRun readLaunchAsRun() {
    LaunchAsRun launch;
    // Joined before any directory change, so that later messages still name the place the batch
    // file was read from.
    launch.batchFile = core::joinDosPath(platform::currentDirectory(), words::BatchFileName);
    platform::DosFile* bat = platform::openFile(words::BatchFileName, platform::OpenMode::ReadText);
    if (bat == nullptr) {
        missing(launch.batchFile);
    }
    launch.batchLines = readLines(bat);
    platform::closeFile(bat);

    bool found = false;
    for (std::size_t i = 0; i < launch.batchLines.size() && !found; ++i) {
        const std::string_view line = launch.batchLines[i];
        const std::string_view command = rules::commandText(line);
        std::string_view programText;
        if (const auto piped = rules::afterEchoPipe(line)) {
            programText = *piped;
        } else if (isNote(command)) {
            continue;
        } else if (isDriveChange(command)) {
            // Drives count from 1, so "c:" gives 3.
            const int drive = core::upperAscii(command[0]) - 'A' + 1;
            platform::selectDrive(drive);
            // Reading the drive back shows whether the change took effect.
            if (platform::currentDrive() != drive) {
                core::fatalError(1, msg::NoSuchDrive, core::shownText(launch.batchFile).c_str(),
                                 core::upperAscii(command[0]));
            }
            continue;
        } else if (const auto path = argumentOf(command, words::ChangeDirectory)
                                         ? argumentOf(command, words::ChangeDirectory)
                                         : argumentOf(command, words::ChangeDirectoryLong)) {
            const std::string directory = rules::fromBatchText(*path);
            // A bare CD changes nothing in DOS, it only shows the directory.
            if (!directory.empty() && !platform::changeDirectory(directory)) {
                core::fatalError(1, msg::NoSuchDirectory, core::shownText(launch.batchFile).c_str(),
                                 core::shownText(directory).c_str());
            }
            continue;
        } else {
            // A line that runs a launch's program without the pipe (as a DOSBox 0.74 user may
            // have rewritten it) is the program line too.
            if (!words::isLaunchProgram(rules::programOf(command))) {
                // Keeps the first unknown line only, counted from 1, with 0 for none; the search
                // for the program goes on.
                if (launch.unknownLine == 0) {
                    launch.unknownLine = static_cast<int>(i) + 1;
                }
                continue;
            }
            programText = command;
        }
        found = true;
        // An index from 0 into batchLines, unlike unknownLine.
        launch.programLine = i;
        launch.program = rules::programOf(programText);
        std::vector<std::string> lineWords = rules::batchWords(programText);
        if (lineWords.empty()) {
            break; // "ECHO.|" with nothing after it starts no program
        }
        // The first word is the program itself; the rest are its arguments.
        lineWords.erase(lineWords.begin());
        std::vector<std::string> fileWords;
        for (const std::string& word : lineWords) {
            if (rules::namesResponseFile(word)) {
                // Drops the leading mark. The first such word is the only one whose file is read.
                launch.responseFile = word.substr(1);
                break;
            }
        }
        if (!launch.responseFile.empty()) {
            platform::DosFile* opt =
                platform::openFile(launch.responseFile, platform::OpenMode::ReadBinary);
            if (opt == nullptr) {
                missing(launch.responseFile);
            }
            fileWords = rules::responseFileWords(readBytes(opt));
            platform::closeFile(opt);
        }
        launch.arguments = rules::argumentsWithResponseFile(lineWords, fileWords);
    }
    // A program line that names no program ends the run just as a batch file without one does.
    if (!found || launch.program.empty()) {
        core::fatalError(1, msg::NoProgramLine, core::shownText(launch.batchFile).c_str());
    }
    // Taken after the walk, so it reflects each change made before the program line.
    launch.doomDirectory = platform::currentDirectory();
    // Works on the joined arguments, so files named in the response file count as well.
    launch.files = rules::fileList(launch.arguments);
    return launch;
}

} // namespace launch
