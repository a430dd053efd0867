// One place that knows every piece of program-wide state and every stage's release.
#include "frame/program_state.h"

#include "catalogue/catalogue_records.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"

namespace frame {

void installReleaseHooks() {
    core::addReleaseHook(catalogue::releaseCatalogue);
}

void resetProgramState() {
    platform::closeAllFiles();
    catalogue::releaseCatalogue();
    core::resetCoreState();
    menu::resetMenuState();
    menu::resetInputState();
    installReleaseHooks();
}

} // namespace frame
