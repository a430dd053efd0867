// kestrel-play from its command line to the engine.
#include "play/play_flow.h"

#include <cstdlib>
#include <filesystem>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/text_format.h"
#include "platform/dos.h"
#include "platform/host/host_programs.h"
#include "platform/process.h"
#include "play/before_menu.h"
#include "play/dosbox_start.h"
#include "play/engine_choice.h"
#include "play/network_game.h"
#include "play/play_messages.h"
#include "play/port_start.h"
#include "play/scratch_run.h"

namespace play {
namespace {

// Runs the menu program as a child process and, once it has ended with code 0, reads the launch it
// wrote and replaces this process with the engine. playMain fixes the order: options, the place of
// kestrel, the early checks, the menu, the drives, then startLaunch. startLaunch builds one
// EngineCommand, for DOSBox or for a port, and either prints it or announces the network game,
// writes the scratch files and starts it.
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

void startLaunch(const PlayOptions& options, const ScratchPlace& scratch) {
    const std::string startDirectory = platform::currentDirectory();
    const launch::LaunchAsRun launch = launch::readLaunchAsRun();
    // Comes before the engine is chosen and a scratch directory is made, so a launch that does not
    // fit --host or --join is refused with nothing left behind.
    checkNetworkRole(options, launch);
    const EngineChoice choice = chooseEngine(options, launch);
    EngineCommand command;
    if (choice.engine == Engine::DosBox) {
        checkLaunchFiles(launch);
        // --print makes nothing: it names the directory mkdtemp would make.
        const std::string scratchDirectory =
            options.print ? printedScratchDirectory(scratch) : makeScratchDirectoryOfRun(scratch);
        command =
            dosBoxCommand(launch, startDirectory, scratchDirectory, dosBoxNetwork(options, launch));
    } else {
        if (launch.unknownLine != 0) {
            core::fatalError(
                1, msg::UnknownBatchLine, launch.unknownLine,
                core::shownText(launch.batchFile).c_str(),
                core::shownText(launch.batchLines[static_cast<std::size_t>(launch.unknownLine - 1)])
                    .c_str());
        }
        command =
            portNetworkCommand(portCommand(launch, choice.program, options.iwad), options, launch);
    }
    command.program = choice.program;
    command.programPath = choice.path;
    // Leaves before the announcement, so --print neither tests the host's port nor prints a
    // fingerprint.
    if (options.print) {
        platform::writeStandardOutput(printedCommand(command));
        platform::exitProcess(0);
    }
    announceNetworkGame(options, launch, choice.engine, command);
    if (!command.files.empty()) {
        writeScratchFiles(command);
    }
    platform::writeStandardError(
        command.iwad.empty()
            ? core::formatText(msg::Starting, command.program.c_str(), command.programPath.c_str())
            : core::formatText(msg::StartingWithIwad, command.program.c_str(),
                               command.programPath.c_str(), command.iwad.c_str()));
    // On success this does not return, which is why the starting line is written first; reaching
    // the next line means the engine could not be started.
    platform::replaceProcess(command.programPath, command.program, command.arguments,
                             command.directory);
    core::fatalError(1, msg::CannotRun, command.programPath.c_str());
}

void playMain(int argc, char** argv) {
    platform::prepareHostProcess();
    const PlayOptions options = readPlayOptions(argc, argv);
    const std::filesystem::path kestrel = kestrelProgram();
    checkBeforeMenu(options);
    // kestrel then leaves out its line on what to do next with the launch: this is it.
    platform::setEnvironmentValue("KESTREL_PLAY", "1");
    const int code = platform::runProgram(kestrel.string(), options.kestrelArguments);
    // A negative code means kestrel itself did not start; a positive one is its own exit code and
    // is passed on without a message.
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
    // With an error_code, current_path gives an empty path on failure instead of throwing.
    if (!platform::setStartFromWorkingDirectory(std::filesystem::current_path(error))) {
        core::fatalError(1, "%s", msg::NoStartDrive);
    }
    startLaunch(options, scratchPlaceOfEnvironment());
}

} // namespace play
