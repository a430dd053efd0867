// Which engine starts a launch.
#include "play/engine_choice.h"

#include <cstdlib>
#include <filesystem>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "platform/dos.h"
#include "platform/host/host_programs.h"
#include "play/dosbox_start.h"
#include "play/play_messages.h"
#include "play/system_places.h"

namespace play {
namespace {

// Where a program kestrel-play knows comes from (its Debian package), as a note for the message.
std::string packageNote(std::string_view program) {
    // The comparison is by content, since program is a string_view. A --port word that is in
    // neither table, such as a path, falls through to an empty note, and the message then names
    // the program alone.
    for (const DosBoxProgram& dosBox : DosBoxPrograms) {
        if (program == dosBox.program) {
            return dosBox.notFoundNote;
        }
    }
    for (const char* port : PortNames) {
        if (program == port) {
            return " (Debian package " + std::string(port) + ", which puts it in /usr/games)";
        }
    }
    return {};
}

EngineChoice found(Engine engine, const std::string& program, bool lookUp) {
    EngineChoice choice{engine, program, {}};
    // With lookUp false, as for --print, path stays empty and nothing can fail here, so a command
    // can be printed on a machine that has no engine.
    if (lookUp) {
        choice.path = findEngine(program);
        if (choice.path.empty()) {
            core::fatalError(1, msg::EngineNotFound, program.c_str(), packageNote(program).c_str());
        }
    }
    return choice;
}

} // namespace

std::string findProgram(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    // A name with a slash never reaches the PATH search: either it is an executable file as it
    // stands, or the result is empty.
    if (name.find('/') != std::string_view::npos) {
        return platform::isExecutableFile(name) ? std::string(name) : std::string{};
    }
    std::vector<std::filesystem::path> directories;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        // For "/usr/bin::/opt" the rounds give "/usr/bin", "." and "/opt". Without a colon,
        // substr(0, npos) takes all that is left and the next line but two ends the loop.
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        directories.emplace_back(directory.empty() ? "." : directory);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    for (const std::filesystem::path& directory : directories) {
        const std::filesystem::path candidate = directory / name;
        if (platform::isExecutableFile(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

std::string findEngine(std::string_view name) {
    std::string path = findProgram(name);
    // Only a bare name goes on to GamesDirectories; a failed name with a slash must not turn into
    // a program of the same name elsewhere.
    if (!path.empty() || name.empty() || name.find('/') != std::string_view::npos) {
        return path;
    }
    for (const char* directory : GamesDirectories) {
        const std::filesystem::path candidate = systemPlace(directory) / name;
        if (platform::isExecutableFile(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

bool dosProgramPresent(const launch::LaunchAsRun& launch) {
    for (const char* extension : {".COM", ".EXE", ".BAT"}) {
        platform::FindState state;
        platform::FoundFile file;
        // launch.program carries no extension, so "DOOM" is tried as DOOM.COM, DOOM.EXE and
        // DOOM.BAT, through the DOS layer because doomDirectory is a DOS path.
        const std::string name = launch.program + extension;
        if (platform::findFirst(core::joinDosPath(launch.doomDirectory, name), 0, state, file)) {
            return true;
        }
    }
    return false;
}

EngineChoice chooseEngine(const PlayOptions& options, const launch::LaunchAsRun& launch) {
    const DosBoxProgram& dosBoxProgram = dosBoxOfDrives();
    const std::string dosBoxName = dosBoxProgram.program;
    if (options.engine == Engine::DosBox) {
        return found(Engine::DosBox, dosBoxName, !options.print);
    }
    if (options.engine == Engine::Port) {
        return found(Engine::Port, options.portProgram, !options.print);
    }
    // Unlike the two named choices above, this one has to look even for --print, because the
    // result depends on what is installed.
    const std::string dosbox = findEngine(dosBoxName);
    const bool dosProgram = dosProgramPresent(launch);
    // Both halves are needed: a DOS program without DOSBox goes on to the ports, as does DOSBox
    // without the program.
    if (dosProgram && !dosbox.empty()) {
        return {Engine::DosBox, dosBoxName, dosbox};
    }
    for (const char* port : PortNames) {
        const std::string path = findEngine(port);
        if (!path.empty()) {
            return {Engine::Port, port, path};
        }
    }
    // DOSBox is here but the DOS program is not, and no port was found, so the message names the
    // missing program instead of asking for another engine.
    if (!dosbox.empty()) {
        core::fatalError(1, msg::NoDosProgram, core::shownText(launch.doomDirectory).c_str(),
                         core::shownText(launch.program + ".EXE").c_str(), dosBoxName.c_str());
    }
    // The package is empty for dosbox-x, and the comma goes with it, so the list then starts at
    // chocolate-doom.
    const std::string packages = std::string(dosBoxProgram.package) +
                                 (*dosBoxProgram.package != '\0' ? ", " : "") +
                                 "chocolate-doom, crispy-doom; the ports go to /usr/games";
    core::fatalError(1, msg::NoEngine, (dosBoxName + ", chocolate-doom and crispy-doom").c_str(),
                     packages.c_str());
}

} // namespace play
