// kestrel-play from its command line to the engine.
#include "play/play_flow.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/fatal_error.h"
#include "core/text_format.h"
#include "platform/dos.h"
#include "platform/host/host_programs.h"
#include "platform/process.h"
#include "play/dosbox_start.h"
#include "play/engine_choice.h"
#include "play/network_game.h"
#include "play/play_messages.h"
#include "play/port_start.h"

namespace play {
namespace {

std::filesystem::path scratchRoot() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "kestrel" / "play";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".cache" / "kestrel" / "play";
    }
    return {};
}

// The engine keeps this process's id, so a scratch directory whose process has ended is no
// longer read by any DOSBox: those of earlier runs are removed before a new one is made.
void removeEndedScratchDirectories(const std::filesystem::path& root) {
    std::error_code error;
    std::vector<std::filesystem::path> ended;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos &&
            name.size() < 10 && !platform::processRunning(std::atoi(name.c_str()))) {
            ended.push_back(it->path());
        }
    }
    for (const std::filesystem::path& directory : ended) {
        std::filesystem::remove_all(directory, error);
    }
}

void writeScratchFiles(const EngineCommand& command) {
    const std::filesystem::path directory = command.scratchDirectory;
    std::error_code error;
    removeEndedScratchDirectories(directory.parent_path());
    std::filesystem::remove_all(directory, error);
    std::filesystem::create_directories(directory, error);
    for (const ScratchFile& file : command.files) {
        const std::filesystem::path path = directory / file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) {
            core::fatalError(1, msg::ScratchFailed, path.c_str());
        }
    }
}

std::filesystem::path kestrelProgram() {
    const std::filesystem::path self = platform::ownExecutable();
    if (!self.empty()) {
        const std::filesystem::path beside = self.parent_path() / "kestrel";
        if (platform::isExecutableFile(beside)) {
            return beside;
        }
    }
    const std::string onPath = findProgram("kestrel");
    if (onPath.empty()) {
        core::fatalError(1, msg::KestrelNotFound,
                         self.empty() ? "kestrel-play" : self.parent_path().c_str());
    }
    return onPath;
}

} // namespace

std::string scratchDirectoryOfThisRun() {
    const std::filesystem::path root = scratchRoot();
    if (root.empty()) {
        core::fatalError(1, msg::NoScratchHome);
    }
    return (root / std::to_string(platform::processId())).string();
}

void startLaunch(const PlayOptions& options, const std::string& scratchDirectory) {
    const std::string startDirectory = platform::currentDirectory();
    const launch::LaunchAsRun launch = launch::readLaunchAsRun();
    checkNetworkRole(options, launch);
    const EngineChoice choice = chooseEngine(options, launch);
    EngineCommand command;
    if (choice.engine == Engine::DosBox) {
        checkLaunchFiles(launch);
        command =
            dosBoxCommand(launch, startDirectory, scratchDirectory, dosBoxNetwork(options, launch));
    } else {
        if (launch.unknownLine != 0) {
            core::fatalError(
                1, msg::UnknownBatchLine, launch.unknownLine, launch.batchFile.c_str(),
                launch.batchLines[static_cast<std::size_t>(launch.unknownLine - 1)].c_str());
        }
        command =
            portNetworkCommand(portCommand(launch, choice.program, options.iwad), options, launch);
    }
    command.program = choice.program;
    command.programPath = choice.path;
    if (options.print) {
        platform::writeStandardOutput(printedCommand(command));
        platform::exitProcess(0);
    }
    announceNetworkGame(options, launch, choice.engine, command);
    if (!command.files.empty()) {
        writeScratchFiles(command);
    }
    platform::writeStandardError(
        core::formatText(msg::Starting, command.program.c_str(), command.programPath.c_str()));
    platform::replaceProcess(command.programPath, command.program, command.arguments,
                             command.directory);
    core::fatalError(1, msg::CannotRun, command.programPath.c_str());
}

void playMain(int argc, char** argv) {
    platform::prepareHostProcess();
    const PlayOptions options = readPlayOptions(argc, argv);
    const std::filesystem::path kestrel = kestrelProgram();
    const int code = platform::runProgram(kestrel.string(), options.kestrelArguments);
    if (code < 0) {
        core::fatalError(1, msg::CannotRun, kestrel.c_str());
    }
    if (code != 0) {
        platform::exitProcess(code);
    }
    // The drives and their names are taken after kestrel has written the launch.
    platform::resetDrives();
    platform::loadUserDriveTable();
    std::error_code error;
    platform::setStartFromWorkingDirectory(std::filesystem::current_path(error));
    startLaunch(options, scratchDirectoryOfThisRun());
}

} // namespace play
