// One place that knows every piece of program-wide state.
#include "frame/program_state.h"

#include "catalogue/catalogue_records.h"
#include "frame/launch_settings.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"

namespace frame {

void resetProgramState() {
    platform::closeAllFiles();
    catalogue::releaseCatalogue();
    resetFrameState();
    menu::resetMenuState();
    menu::resetInputState();
}

} // namespace frame
