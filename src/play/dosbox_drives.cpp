// Which drives of the drive table DOSBox is given.
#include "play/dosbox_drives.h"

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/text_format.h"
#include "launch/launch_rules.h"
#include "platform/process.h"
#include "play/dosbox_start.h"
#include "play/play_messages.h"

namespace play {
namespace {

// The drive letter a DOS path names, or that of DOOM's directory when it names none.
char driveOf(std::string_view path, char doomDrive) {
    if (path.size() >= 2 && path[1] == ':') {
        return core::upperAscii(path[0]);
    }
    return doomDrive;
}

void addDrive(std::string& drives, char letter) {
    // Keeps each letter once, in order of first use. The range test also drops the 0 that
    // drivesOfLaunch passes for an empty directory.
    if (letter >= 'A' && letter <= 'Z' && drives.find(letter) == std::string::npos) {
        drives += letter;
    }
}

} // namespace

std::string drivesOfLaunch(const launch::LaunchAsRun& launch, const std::string& startDirectory) {
    std::string drives;
    addDrive(drives, startDirectory.empty() ? 0 : core::upperAscii(startDirectory[0]));
    for (const std::string& line : launch.batchLines) {
        const std::string_view command = launch::rules::commandText(line);
        // Only a bare drive change such as d: counts here; a longer command that merely starts
        // with a drive adds nothing.
        if (command.size() == 2 && command[1] == ':') {
            addDrive(drives, core::upperAscii(command[0]));
        }
    }
    // Used as it stands, without upperAscii, so the DOOM directory has to begin with a capital
    // drive letter to be counted.
    const char doomDrive = launch.doomDirectory.empty() ? 0 : launch.doomDirectory[0];
    addDrive(drives, doomDrive);
    if (!launch.responseFile.empty()) {
        addDrive(drives, driveOf(launch.responseFile, doomDrive));
    }
    for (const std::string& file : launch.files) {
        addDrive(drives, driveOf(file, doomDrive));
    }
    return drives;
}

bool mountable(char letter, std::string_view host, bool used) {
    std::string_view path = host;
    // Trailing slashes do not count towards the length, though a lone / stays: /home/a// is
    // measured as 7 characters. The character check and the messages still use the whole host
    // path.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const std::string reason = unquotableReason(host);
    const std::string shown = core::shownText(host);
    if (reason.empty() && path.size() <= MaxMountPath) {
        return true;
    }
    // Both calls in this block end the run, so the code below it deals only with drives the launch
    // does not need.
    if (used) {
        if (!reason.empty()) {
            core::fatalError(1, msg::Unmountable, shown.c_str(), reason.c_str());
        }
        core::fatalError(1, msg::MountTooLong, shown.c_str(), path.size(), MaxMountPath,
                         dosBoxOfDrives().title);
    }
    // When a path has both a bad character and too great a length, the character is the reason
    // given, as for a used drive.
    const std::string why = !reason.empty()
                                ? "it holds " + reason
                                : core::formatText("%zu characters; %s takes %zu", path.size(),
                                                   dosBoxOfDrives().title, MaxMountPath);
    platform::writeStandardError(
        core::formatText(msg::DriveLeftOut, letter, shown.c_str(), why.c_str()));
    return false;
}

} // namespace play
