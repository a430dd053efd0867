// A launch in a native port.
#include "play/port_start.h"

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "launch/launch_rules.h"
#include "launch/launch_words.h"
#include "platform/dos.h"
#include "play/play_messages.h"

namespace play {
namespace {

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::filesystem::path findIwad(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (isFile(it->path())) {
            files.push_back(it->path());
        }
    }
    for (const char* name : IwadNames) {
        for (const std::filesystem::path& file : files) {
            if (core::equalsIgnoringCase(file.filename().string(), name)) {
                return file;
            }
        }
    }
    return {};
}

std::string launchFileHostPath(const launch::LaunchAsRun& launch, const std::string& dosPath) {
    const std::filesystem::path host = platform::hostPathOf(dosPath);
    if (!isFile(host)) {
        core::fatalError(1, msg::WadMissing, dosPath.c_str(), launch.doomDirectory.c_str());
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
        iwad = std::filesystem::absolute(iwadOption, error);
        if (!isFile(iwad)) {
            core::fatalError(1, msg::IwadMissing, iwadOption.c_str());
        }
    } else {
        iwad = findIwad(command.directory);
        if (iwad.empty()) {
            std::string names;
            for (const char* name : IwadNames) {
                names += names.empty() ? "" : ", ";
                names += name;
            }
            core::fatalError(1, msg::NoIwad, command.directory.c_str(), names.c_str());
        }
    }
    command.arguments = {"-iwad", iwad.string()};

    // The words of DOOM's file list become host paths.
    const launch::rules::WordSpan files = launch::rules::fileListSpan(launch.arguments);
    for (std::size_t i = 0; i < launch.arguments.size(); ++i) {
        const std::string& argument = launch.arguments[i];
        const bool inFileList = i >= files.first && i < files.end;
        command.arguments.push_back(inFileList ? launchFileHostPath(launch, argument) : argument);
    }
    return command;
}

} // namespace play
