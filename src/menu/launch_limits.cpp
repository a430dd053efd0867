// The start command's check of the launch limits, and the dialog that names the one passed.
#include "menu/launch_limits.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "launch/launch_script_writer.h"
#include "launch/launch_words.h"
#include "menu/dialog_box.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/screen.h"
#include "menu/wad_deletion.h"
#include "platform/dos.h"

namespace menu {
namespace {

constexpr int FirstTextRow = 18;
constexpr int SecondTextRow = 19;
constexpr int SubjectRow = 20;
constexpr int PromptRow = 22;
constexpr std::string_view Prompt = "PRESS ANY KEY";
constexpr std::string_view Elision = "...";

// The characters of a DOS directory path after its root backslash ("C:\A\B" has 3).
std::size_t lengthAfterRoot(std::string_view directory) {
    const std::size_t root = directory.find('\\');
    return root == std::string_view::npos ? directory.size() : directory.size() - root - 1;
}

// A marked file that DOSBox would not open by its name: gone (nothing, or a directory, has the
// name now), or a file known by its identity whose name another file holds, as a case twin
// that came first or a file put in the place of the one listed.
LaunchLimit nameFault(const catalogue::WadEntry& entry) {
    if (!currentNameOf(entry).empty()) {
        return LaunchLimit::None;
    }
    platform::FileIdentity other;
    return entry.identity.known() && platform::identityOf(deletionPath(entry), other)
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
    const std::string current = currentDirectoryOf(core::setup.doomDrive);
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
                return {fault, 0, deletionPath(entry)};
            }
        }
    }
    return {};
}

LimitBreach checkPaths() {
    for (int i = 0; i < catalogue::entryCount; ++i) {
        const catalogue::WadEntry& entry = *catalogue::entries[i];
        if (entry.selected) {
            const std::string path = deletionPath(entry);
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
    for (const std::string& line : launch::composeLaunch().batchLines) {
        if (line.size() > MaxBatchLineLength) {
            return {LaunchLimit::BatchLineLength, line.size(), line};
        }
    }
    return {};
}

// The end of a text that is longer than the box, after "...".
std::string fitted(const std::string& text) {
    const std::size_t width = static_cast<std::size_t>(DialogInnerWidth);
    if (text.size() <= width) {
        return text;
    }
    return std::string(Elision) + text.substr(text.size() - (width - Elision.size()));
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

LimitTexts limitTexts(const LimitBreach& breach) {
    const std::string figure = std::to_string(breach.figure);
    const auto takes = [](const char* who, std::size_t limit) {
        return std::string(who) + " takes " + std::to_string(limit);
    };
    const std::string subject = fitted(breach.subject);
    switch (breach.limit) {
    case LaunchLimit::MarkedFiles:
        return {figure + " WAD files marked:", takes("DOOM", MaxMarkedFiles), ""};
    case LaunchLimit::FileGone:
        return {"A marked file is no longer there:", "", subject};
    case LaunchLimit::SharedDosName:
        return {"A marked file shares its DOS name", "with another file:", subject};
    case LaunchLimit::PathLength:
        return {"Path of " + figure + " characters:", takes("DOS", MaxDosPathLength), subject};
    case LaunchLimit::StartDirectory:
        return {"Start directory of " + figure + " characters:",
                takes("DOS", MaxCurrentDirectoryLength), subject};
    case LaunchLimit::DoomDirectory:
        return {"DOOM directory of " + figure + " characters:",
                takes("DOS", MaxCurrentDirectoryLength), subject};
    case LaunchLimit::BatchLineLength:
        return {std::string(launch::words::BatchFileName) + " line of " + figure + " characters:",
                takes("DOS", MaxBatchLineLength), subject};
    case LaunchLimit::None:
        break;
    }
    return {};
}

bool launchWithinLimits() {
    const LimitBreach breach = firstLimitBreach();
    if (breach.limit == LaunchLimit::None) {
        return true;
    }
    const LimitTexts texts = limitTexts(breach);
    // The start command highlighted START DOOM; with a mouse the button stays so, as the pointer
    // rests on it after a click, and the event loop moves the highlight after a key.
    const bool startHighlighted = highlightedField == FieldStart;
    beginDialog();
    drawDialogBox();
    printDialogLine(FirstTextRow, ColourRed, texts.first);
    printDialogLine(SecondTextRow, ColourRed, texts.second);
    printDialogLine(SubjectRow, ColourLightRed, texts.subject);
    printDialogLine(PromptRow, ColourRed, Prompt);
    takeDialogKey();
    endDialog();
    if (startHighlighted && core::menuKept.mousePresent) {
        hidePointer();
        paintStart(1);
        highlightedField = FieldStart;
        showPointer();
    }
    return false;
}

} // namespace menu
