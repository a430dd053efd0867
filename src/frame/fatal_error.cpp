// Fatal exit: display, message, start drive and directory, release, exit code.
#include "frame/fatal_error.h"

#include <cstdarg>
#include <string>

#include "catalogue/catalogue_records.h"
#include "frame/launch_settings.h"
#include "frame/text_format.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace frame {

void fatalError(int exitCode, const char* format, ...) {
    // The display goes back first, so the message is seen on the restored screen.
    if (state.videoModeSet == 1) {
        platform::displayRestoreMode();
        state.videoModeSet = 0;
    }
    va_list arguments;
    va_start(arguments, format);
    platform::writeStandardError(formatTextV(format, arguments));
    va_end(arguments);
    // Failures of these two steps are of no interest: the run ends either way.
    platform::selectDrive(state.startDrive);
    platform::changeDirectory(state.startDirectory);
    releaseAll();
    platform::exitProcess(exitCode);
}

void releaseAll() {
    platform::closeAllFiles();
    catalogue::releaseCatalogue();
}

} // namespace frame
