// The start command's dialog that names the first launch limit passed (the limits themselves
// are src/launch's). Changes no choice and writes no file. Never ends the run.
#pragma once

#include <string>

#include "launch/launch_limits.h"

namespace menu {

// The dialog's three texts for a breach: the limit and its figure in two lines, and the file,
// directory or line at fault (its end, when it is longer than the box).
struct LimitTexts {
    std::string first;
    std::string second;
    std::string subject;
};
LimitTexts limitTexts(const launch::LimitBreach& breach);

// The start command's check. True when the launch can be written. Otherwise the dialog, in the
// deletion dialog's place and style, names the limit until any key closes it; the file list is
// repainted and the highlight handed back as before the command, and the answer is false.
bool launchWithinLimits();

} // namespace menu
