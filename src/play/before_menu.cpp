// What kestrel-play checks before the menu.
#include "play/before_menu.h"

#include <filesystem>

#include "config/config_reader.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/text_format.h"
#include "launch/launch_as_run.h"
#include "platform/dos.h"
#include "platform/process.h"
#include "play/engine_choice.h"
#include "play/iwad_choice.h"
#include "play/play_messages.h"

namespace play {
namespace {

// Checks that a launch could work before a menu is shown. The entry point sets up the DOS layer's
// drives and start directory, reads the DOOM directory from the configuration, has an engine
// chosen for it and, for a port, looks for an IWAD. The drives come first because the later steps
// open DOS files and turn DOS paths into host paths. A failed check ends the run through
// fatalError, while finding only DOOM II's IWADs just writes a warning.
bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void checkIwad(const PlayOptions& options, const std::string& doomDirectory) {
    // An IWAD named in the options settles the check either way, and the directories are not
    // searched.
    if (!options.iwad.empty()) {
        std::error_code error;
        if (!isFile(std::filesystem::absolute(options.iwad, error))) {
            core::fatalError(1, msg::IwadMissing, options.iwad.c_str());
        }
        return;
    }
    const std::vector<std::filesystem::path> directories =
        iwadDirectories(platform::hostPathOf(doomDirectory));
    const IwadsFound found = findIwads(directories);
    if (!found.episodes.empty()) {
        return;
    }
    if (found.doomTwo.empty()) {
        const std::string names = namesText(EpisodeIwadNames) + ", " + namesText(DoomTwoIwadNames);
        core::fatalError(1, msg::NoIwad, directoriesText(directories).c_str(), names.c_str());
    }
    platform::writeStandardError(core::formatText(msg::OnlyDoomTwoIwad, found.doomTwo.c_str()));
}

// A DOOMDIR path as a DOS path with its drive, from the start directory.
std::string fromStart(const std::string& path) {
    const std::string start = platform::currentDirectory();
    if (path == ".") {
        return start;
    }
    if (path.size() >= 2 && path[1] == ':') {
        return path;
    }
    if (!path.empty() && path[0] == '\\') {
        // A path from the root takes the start's drive: with the start C:\KES, \DOOM becomes
        // C:\DOOM.
        return start.substr(0, 2) + path;
    }
    return core::joinDosPath(start, path);
}

} // namespace

std::string configuredDoomDirectory(const std::vector<std::string>& kestrelArguments) {
    std::string configFile = "KESTREL.CFG";
    for (const std::string& argument : kestrelArguments) {
        // A later argument replaces an earlier one, and a lone + is passed over because it names
        // no file.
        if (argument.size() > 1 && argument[0] == '+') {
            configFile = argument.substr(1);
        }
    }
    std::string doomDirectory = ".";
    platform::DosFile* file = platform::openFile(configFile, platform::OpenMode::ReadText);
    if (file == nullptr) {
        return doomDirectory;
    }
    std::string token;
    bool pathNext = false;
    while (config::readConfigToken(file, token) > 0) {
        // The token after the keyword is stored as the path and then compared with the keyword
        // itself, so DOOMDIR DOOMDIR C:\DOOM ends with C:\DOOM. A keyword at the end of the file
        // changes nothing.
        if (pathNext) {
            doomDirectory = core::upperCase(token);
        }
        pathNext = core::equalsIgnoringCase(token, "DOOMDIR");
    }
    platform::closeFile(file);
    return doomDirectory;
}

void checkBeforeMenu(const PlayOptions& options) {
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    if (!platform::setStartFromWorkingDirectory(std::filesystem::current_path(error))) {
        core::fatalError(1, "%s", msg::NoStartDrive);
    }
    // The menu's launches run DOOM; a network game's IPXSETUP or SERSETUP lies beside it.
    launch::LaunchAsRun expected;
    expected.program = "DOOM";
    expected.doomDirectory = fromStart(configuredDoomDirectory(options.kestrelArguments));
    const EngineChoice choice = chooseEngine(options, expected);
    if (choice.engine == Engine::Port) {
        checkIwad(options, expected.doomDirectory);
    }
}

} // namespace play
