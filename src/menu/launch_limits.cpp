// The start command's dialog that names the launch limit passed.
#include "menu/launch_limits.h"

#include <string>
#include <string_view>

#include "core/launch_settings.h"
#include "launch/launch_limits.h"
#include "launch/launch_words.h"
#include "menu/dialog_box.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/screen.h"

namespace menu {
namespace {

using launch::LaunchLimit;
using launch::MaxBatchLineLength;
using launch::MaxCurrentDirectoryLength;
using launch::MaxDosPathLength;
using launch::MaxMarkedFiles;

constexpr int FirstTextRow = 18;
constexpr int SecondTextRow = 19;
constexpr int SubjectRow = 20;
constexpr int PromptRow = 22;
constexpr std::string_view Prompt = "PRESS ANY KEY";
constexpr std::string_view Elision = "...";

// The end of a text that is longer than the box, after "...".
std::string fitted(const std::string& text) {
    const std::size_t width = static_cast<std::size_t>(DialogInnerWidth);
    if (text.size() <= width) {
        return text;
    }
    // The elision uses part of the width, so the result is exactly width long: with a width of 40,
    // a text of 50 loses its first 13 characters and keeps 37 after the dots. The subtraction is
    // unsigned, so the width must not be less than the elision's length.
    return std::string(Elision) + text.substr(text.size() - (width - Elision.size()));
}

} // namespace

LimitTexts limitTexts(const launch::LimitBreach& breach) {
    const std::string figure = std::to_string(breach.figure);
    const auto takes = [](const char* who, std::size_t limit) {
        return std::string(who) + " takes " + std::to_string(limit);
    };
    // Only the subject is cut to the box; the other two lines go out uncut, so any new wording has
    // to fit by itself.
    const std::string subject = fitted(breach.subject);
    switch (breach.limit) {
    case LaunchLimit::MarkedFiles:
        // The count concerns the marked files together, so no single one is named and the subject
        // stays empty.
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
    // launchWithinLimits returns before asking for these texts; a direct call with None gets three
    // empty strings.
    case LaunchLimit::None:
        break;
    }
    return {};
}

bool launchWithinLimits() {
    const launch::LimitBreach breach = launch::firstLimitBreach();
    if (breach.limit == launch::LaunchLimit::None) {
        return true;
    }
    const LimitTexts texts = limitTexts(breach);
    // The start command highlighted START DOOM; with a mouse the button stays so, as the pointer
    // rests on it after a click, and the event loop moves the highlight after a key.
    const bool startHighlighted = highlightedField == FieldStart;
    beginDialog();
    drawDialogBox();
    // The four lines are printed for every breach, with an empty text where limitTexts gives none;
    // row 21, between subject and prompt, gets no text.
    printDialogLine(FirstTextRow, ColourRed, texts.first);
    printDialogLine(SecondTextRow, ColourRed, texts.second);
    printDialogLine(SubjectRow, ColourLightRed, texts.subject);
    printDialogLine(PromptRow, ColourRed, Prompt);
    takeDialogKey();
    endDialog();
    if (startHighlighted && core::menuKept.mousePresent) {
        // The pointer is hidden while the button under it is repainted, and highlightedField is
        // set to match, so that later handlers know which field to turn back to normal.
        hidePointer();
        paintStart(1);
        highlightedField = FieldStart;
        showPointer();
    }
    return false;
}

} // namespace menu
