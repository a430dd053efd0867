// A launch in a native port.
#include "play/port_start.h"

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"
#include "play/iwad_choice.h"
#include "play/play_messages.h"

namespace play {
namespace {

// Turns a recorded launch into the command that starts a native port, and ends the run when a file
// it names is missing. portCommand settles the directory first, because the search for a fitting
// IWAD starts from it, and copies the arguments last. Words of the file list pass through
// launchFileHostPath, which checkLaunchFiles also calls, for its check alone.
bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::filesystem::path findIwad(const std::filesystem::path& directory) {
    return firstIwadIn({directory}, IwadNames);
}

std::string launchFileHostPath(const launch::LaunchAsRun& launch, const std::string& dosPath) {
    const std::filesystem::path host = platform::hostPathOf(dosPath);
    if (!isFile(host)) {
        core::fatalError(1, msg::WadMissing, core::shownText(dosPath).c_str(),
                         core::shownText(launch.doomDirectory).c_str());
    }
    return host.string();
}

void checkLaunchFiles(const launch::LaunchAsRun& launch) {
    for (const std::string& file : launch.files) {
        launchFileHostPath(launch, file);
    }
}

EngineCommand portCommand(const launch::LaunchAsRun& launch, const std::string& program,
                          const std::string& iwadOption) {
    EngineCommand command;
    command.program = program;
    command.directory = platform::hostPathOf(launch.doomDirectory).string();

    std::filesystem::path iwad;
    if (!iwadOption.empty()) {
        std::error_code error;
        // A relative option counts from this process's current directory, so it is fixed here: the
        // port starts in DOOM's directory, where the same words could name another file.
        iwad = std::filesystem::absolute(iwadOption, error);
        if (!isFile(iwad)) {
            core::fatalError(1, msg::IwadMissing, core::shownText(iwadOption).c_str());
        }
    } else {
        iwad = chooseIwad(launch.arguments, iwadDirectories(command.directory));
    }
    command.iwad = iwad.string();
    command.arguments = {"-iwad", command.iwad};

    // The words of DOOM's file list become host paths.
    const launch::rules::WordSpan files = launch::rules::fileListSpan(launch.arguments);
    for (std::size_t i = 0; i < launch.arguments.size(); ++i) {
        const std::string& argument = launch.arguments[i];
        // The end is exclusive: a span with first 2 and end 4 converts words 2 and 3.
        const bool inFileList = i >= files.first && i < files.end;
        command.arguments.push_back(inFileList ? launchFileHostPath(launch, argument) : argument);
    }
    return command;
}

} // namespace play
