// The launch limits of DOS, DOSBox and DOOM, checked in their order.
#include "launch/launch_limits.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "catalogue/entry_files.h"
#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "launch/launch_script_writer.h"
#include "platform/dos.h"

namespace launch {
namespace {

// The characters of a DOS directory path after its root backslash ("C:\A\B" has 3).
std::size_t lengthAfterRoot(std::string_view directory) {
    const std::size_t root = directory.find('\\');
    return root == std::string_view::npos ? directory.size() : directory.size() - root - 1;
}

// A marked file that DOSBox would not open by its name: gone (nothing, or a directory, has the
// name now), or a file known by its identity whose name another file holds, as a case twin
// that came first or a file put in the place of the one listed.
LaunchLimit nameFault(const catalogue::WadEntry& entry) {
    if (!catalogue::currentNameOf(entry).empty()) {
        return LaunchLimit::None;
    }
    platform::FileIdentity other;
    return entry.identity.known() && platform::identityOf(catalogue::entryDosPath(entry), other)
               ? LaunchLimit::SharedDosName
               : LaunchLimit::FileGone;
}

// The DOOM directory with its drive, as START.BAT's CD line leaves DOOM in it; empty without a
// DOOMDIR (DOOM then starts in the start directory).
std::string doomDirectoryPath() {
    const std::string& doom = core::setup.doomDirectory;
    if (doom == ".") {
        return "";
    }
    const std::string current = catalogue::currentDirectoryOf(core::setup.doomDrive);
    if (doom.starts_with('\\')) {
        return current.substr(0, 2) + doom;
    }
    return core::joinDosPath(current, doom);
}

LimitBreach checkFiles() {
    int marked = 0;
    for (int i = 0; i < catalogue::entryCount; ++i) {
        marked += catalogue::entries[i]->selected ? 1 : 0;
    }
    if (marked > MaxMarkedFiles) {
        return {LaunchLimit::MarkedFiles, static_cast<std::size_t>(marked), ""};
    }
    for (int i = 0; i < catalogue::entryCount; ++i) {
        const catalogue::WadEntry& entry = *catalogue::entries[i];
        if (entry.selected) {
            const LaunchLimit fault = nameFault(entry);
            if (fault != LaunchLimit::None) {
                return {fault, 0, catalogue::entryDosPath(entry)};
            }
        }
    }
    return {};
}

LimitBreach checkPaths() {
    for (int i = 0; i < catalogue::entryCount; ++i) {
        const catalogue::WadEntry& entry = *catalogue::entries[i];
        if (entry.selected) {
            const std::string path = catalogue::entryDosPath(entry);
            if (path.size() > MaxDosPathLength) {
                return {LaunchLimit::PathLength, path.size(), path};
            }
        }
    }
    const std::string& start = core::start.startDirectory;
    if (lengthAfterRoot(start) > MaxCurrentDirectoryLength) {
        return {LaunchLimit::StartDirectory, lengthAfterRoot(start), start};
    }
    const std::string doom = doomDirectoryPath();
    if (lengthAfterRoot(doom) > MaxCurrentDirectoryLength) {
        return {LaunchLimit::DoomDirectory, lengthAfterRoot(doom), doom};
    }
    return {};
}

// Every line of START.BAT as the writer will write it.
LimitBreach checkBatchLines() {
    for (const std::string& line : composeLaunch().batchLines) {
        if (line.size() > MaxBatchLineLength) {
            return {LaunchLimit::BatchLineLength, line.size(), line};
        }
    }
    return {};
}

} // namespace

LimitBreach firstLimitBreach() {
    for (LimitBreach (*check)() : {checkFiles, checkPaths, checkBatchLines}) {
        LimitBreach breach = check();
        if (breach.limit != LaunchLimit::None) {
            return breach;
        }
    }
    return {};
}

} // namespace launch
