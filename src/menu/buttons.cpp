// The START DOOM and READ PREVIOUS buttons.
#include "menu/buttons.h"

#include "launch/previous_launch_reader.h"
#include "menu/file_list.h"
#include "menu/input.h"
#include "menu/screen.h"

namespace menu {
namespace {

void repaintChoices() {
    paintEpisodes(0);
    paintLevel(0);
    paintSkills(0);
    paintPlayTypes(0);
    paintDeathmatch(0);
    paintAltDeath(0);
    paintNoMonsters(0);
    paintRespawn(0);
    paintFastMonsters(0);
    paintFileList();
}

} // namespace

int onStart(int byKey) {
    hidePointer();
    unhighlightField(FieldStart);
    paintStart(1);
    highlightedField = FieldStart;
    showPointer();
    return (freshClick() || byKey == 1) ? 0 : 1;
}

void onReadPrevious(int byKey) {
    hidePointer();
    if (byKey == 0) {
        unhighlightField(FieldReadPrevious);
        paintReadPrevious(1);
        highlightedField = FieldReadPrevious;
        if (!freshClick()) {
            showPointer();
            return;
        }
    }
    if (launch::readPreviousLaunch()) {
        repaintChoices();
    }
    showPointer();
}

} // namespace menu
