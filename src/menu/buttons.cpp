// The START DOOM and READ PREVIOUS buttons.
#include "menu/buttons.h"

#include "launch/previous_launch_reader.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "menu/launch_limits.h"
#include "menu/screen.h"

namespace menu {
namespace {

void repaintChoices() {
    paintEpisodes(0);
    paintLevel(0);
    paintSkills(0);
    paintPlayTypes(0);
    paintCheckBoxes();
    paintFileList();
}

} // namespace

int onStart(Trigger trigger) {
    hidePointer();
    unhighlightField(FieldStart);
    paintStart(1);
    highlightedField = FieldStart;
    showPointer();
    // The limits are checked only after a click or the key, because that check can open a dialog;
    // a pointer merely passing over gets 1 without it.
    return (freshClick() || trigger == Trigger::Key) && launchWithinLimits() ? 0 : 1;
}

void onReadPrevious(Trigger trigger) {
    hidePointer();
    if (trigger == Trigger::Pointer) {
        unhighlightField(FieldReadPrevious);
        paintReadPrevious(1);
        highlightedField = FieldReadPrevious;
        // Passing over must not replace the current choices; this early way out needs its own
        // showPointer().
        if (!freshClick()) {
            showPointer();
            return;
        }
    }
    // On false no setting or mark has changed, so the painted choices still hold.
    if (launch::readPreviousLaunch()) {
        repaintChoices();
    }
    showPointer();
}

} // namespace menu
