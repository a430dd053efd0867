// Where a DOSBox run keeps its files.
#include "play/scratch_run.h"

#include <cstdlib>
#include <filesystem>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "platform/host/scratch_directory.h"
#include "play/play_messages.h"

namespace play {
namespace {

// Chooses the root for a run's scratch files, names or makes the run's directory below it, and
// writes the command's files there. An empty base in ScratchPlace carries "no usable variable"
// from scratchPlace to the two functions that need a root, and they end the run on it. Faults
// reported by the platform layer go through refuse, which does not return.
bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

[[noreturn]] void refuse(const platform::ScratchResult& result) {
    const std::string path = core::shownText(result.path);
    // The cases need no break because fatalError does not return. Only the general message below
    // also shows the platform's reason.
    switch (result.fault) {
    case platform::ScratchFault::NotOwned:
        core::fatalError(1, msg::ScratchNotOwned, path.c_str());
    case platform::ScratchFault::OpenToOthers:
        core::fatalError(1, msg::ScratchOpenToOthers, path.c_str());
    case platform::ScratchFault::NotADirectory:
        core::fatalError(1, msg::ScratchNotDirectory, path.c_str());
    case platform::ScratchFault::None:
    case platform::ScratchFault::CannotMake:
        break;
    }
    core::fatalError(1, msg::ScratchCannotMake, path.c_str(), result.reason.c_str());
}

} // namespace

ScratchPlace scratchPlace(const char* runtimeDirectory, const char* cacheHome, const char* home) {
    // A relative value is passed over like an unset one: "run" here with "/c" as cacheHome gives
    // base "/c" and below "kestrel/play".
    if (isAbsolute(runtimeDirectory)) {
        return {runtimeDirectory, "kestrel-play"};
    }
    if (isAbsolute(cacheHome)) {
        return {cacheHome, "kestrel/play"};
    }
    if (isAbsolute(home)) {
        return {home, ".cache/kestrel/play"};
    }
    return {};
}

ScratchPlace scratchPlaceOfEnvironment() {
    return scratchPlace(std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"),
                        std::getenv("HOME"));
}

std::string printedScratchDirectory(const ScratchPlace& place) {
    if (place.base.empty()) {
        core::fatalError(1, msg::NoScratchHome);
    }
    // The X's are joined to the finished string, not with another slash, so that they extend the
    // prefix's own path component.
    return (std::filesystem::path(place.base) / place.below / platform::scratchRunPrefix())
               .lexically_normal()
               .string() +
           "XXXXXX";
}

std::string makeScratchDirectoryOfRun(const ScratchPlace& place) {
    if (place.base.empty()) {
        core::fatalError(1, msg::NoScratchHome);
    }
    const platform::ScratchResult result = platform::makeScratchDirectory(place.base, place.below);
    if (result.fault != platform::ScratchFault::None) {
        refuse(result);
    }
    return result.path;
}

void writeScratchFiles(const EngineCommand& command) {
    for (const ScratchFile& file : command.files) {
        const platform::ScratchResult result =
            platform::writeScratchFile(command.scratchDirectory, file.name, file.bytes);
        if (result.fault != platform::ScratchFault::None) {
            refuse(result);
        }
    }
}

} // namespace play
