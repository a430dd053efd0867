// A launch in DOSBox.
#include "play/dosbox_start.h"

#include <filesystem>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"
#include "play/dosbox_drives.h"
#include "play/play_messages.h"

namespace play {

// Turns a launch into a DOSBox command: a program, its arguments and the contents of three files
// for a scratch directory. The mapped drives are collected first, because the scratch directory
// needs a letter that none of them has. The configuration's autoexec section then mounts what
// mountable accepts, changes to the start directory, calls the batch file and exits. Nothing is
// started here and no file is written; the returned EngineCommand carries it all.
const DosBoxProgram& dosBoxOfDrives() {
    const platform::DosBoxKind kind = platform::dosBoxOfDrives();
    for (const DosBoxProgram& dosBox : DosBoxPrograms) {
        if (dosBox.kind == kind) {
            return dosBox;
        }
    }
    return DosBoxPrograms[0];
}

std::vector<DriveMount> mappedDrives() {
    std::vector<DriveMount> drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root{letter, ':', '\\'};
        const std::filesystem::path host = platform::hostPathOf(root);
        std::error_code error;
        if (!host.empty() && std::filesystem::is_directory(host, error)) {
            drives.push_back({letter, host.string()});
        }
    }
    return drives;
}

char scratchLetter(const std::vector<DriveMount>& drives) {
    // Searches downwards from Y, leaving out Z, which DOSBox keeps for its own built-in drive.
    // With C and Y mapped the result is X; 0 means that A to Y are all taken.
    for (char letter = 'Y'; letter >= 'A'; --letter) {
        bool taken = false;
        for (const DriveMount& drive : drives) {
            taken = taken || drive.letter == letter;
        }
        if (!taken) {
            return letter;
        }
    }
    return 0;
}

std::string unquotableReason(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "a control character";
        }
        if (c == '"') {
            return "a double quote";
        }
        if (c == '|' || c == '<' || c == '>') {
            return std::string("a '") + c + "'";
        }
    }
    return {};
}

std::string scratchBatch(const launch::LaunchAsRun& launch, char letter) {
    std::string text;
    for (const std::string& line : launch.batchLines) {
        if (const auto program = launch::rules::afterEchoPipe(line)) {
            text += std::string(*program) + " < " + letter + ":\\" + ScratchEnter;
        } else {
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

EngineCommand dosBoxCommand(const launch::LaunchAsRun& launch, const std::string& startDirectory,
                            const std::string& scratchDirectory, const DosBoxAdditions& additions) {
    const std::vector<DriveMount> drives = mappedDrives();
    const char letter = scratchLetter(drives);
    if (letter == 0) {
        core::fatalError(1, msg::NoFreeLetter);
    }
    std::vector<DriveMount> mounts = drives;
    mounts.push_back({letter, scratchDirectory});

    std::string config = "# kestrel-play: the launch of " + launch.batchFile +
                         ", added to your own DOSBox configuration.\n" + additions.sections +
                         "[autoexec]\n" + std::string(launch::words::EchoOff) + "\n";
    // The scratch letter counts as used, so a scratch directory that cannot be mounted ends the
    // run; left out, it would take the batch file called below with it.
    const std::string used = drivesOfLaunch(launch, startDirectory) + letter;
    for (const DriveMount& mount : mounts) {
        if (!mountable(mount.letter, mount.host, used.find(mount.letter) != std::string::npos)) {
            continue;
        }
        // A drive that the user's own autoexec mounted is given its drive table directory.
        const char lower = static_cast<char>(mount.letter - 'A' + 'a');
        config += std::string("mount -u ") + lower + " >NUL\n";
        config +=
            std::string("mount ") + lower + " \"" + launch::rules::batchText(mount.host) + "\"\n";
    }
    // C:\GAMES gives \GAMES, and a bare C: gives the root. The drive is changed on a line of its
    // own, since CD does not switch drives.
    const std::string startPath = startDirectory.size() > 2 ? startDirectory.substr(2) : "\\";
    const std::string reason = unquotableReason(startPath);
    if (!reason.empty()) {
        core::fatalError(1, msg::BadDosPath, core::shownText(startDirectory).c_str(),
                         reason.c_str());
    }
    config += startDirectory.substr(0, 2) + "\n";
    config += std::string(launch::words::ChangeDirectory) + " " +
              launch::rules::batchText(startPath) + "\n";
    for (const std::string& line : additions.beforeLaunch) {
        config += line + "\n";
    }
    // CALL returns here when the batch file ends, so that EXIT is reached and closes DOSBox.
    config += std::string("CALL ") + letter + ":\\" + std::string(ScratchBatch) + "\n";
    config += "EXIT\n";

    EngineCommand command;
    command.program = dosBoxOfDrives().program;
    command.scratchDirectory = scratchDirectory;
    // The user's own configuration is loaded first and the scratch one is added to it.
    command.arguments = {"-userconf", "-conf", scratchDirectory + "/" + ScratchConfig};
    command.files = {{ScratchConfig, config},
                     {std::string(ScratchBatch), scratchBatch(launch, letter)},
                     {ScratchEnter, "\r\n"}};
    return command;
}

} // namespace play
