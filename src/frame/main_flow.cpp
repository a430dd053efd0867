// Start-up, the command line, and the stages of one run in their fixed order.
#include "frame/main_flow.h"

#include <new>
#include <string>
#include <string_view>

#include "catalogue/catalogue_order.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/wad_info_file.h"
#include "catalogue/wad_search.h"
#include "config/config_reader.h"
#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "core/messages.h"
#include "core/text_format.h"
#include "frame/program_state.h"
#include "launch/launch_script_writer.h"
#include "menu/event_loop.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/devices.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace frame {
namespace {

void recordStart() {
    core::start.startDirectory = platform::currentDirectory();
    const char letter =
        core::upperAscii(core::start.startDirectory.empty() ? 'C' : core::start.startDirectory[0]);
    core::start.startDrive = static_cast<std::uint16_t>(letter - 'A' + 1);
    core::menuKept.mousePresent = (menu::resetMouse() & 0xFF) != 0;
    core::start.configFileName = "KESTREL.CFG";
}

// Every argument is looked at before a usage error ends the run.
void takeCommandLine(int argc, const char* const* argv) {
    bool usageError = argc > 3;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (core::equalsIgnoringCase(argument, "/R") || core::equalsIgnoringCase(argument, "-R")) {
            core::start.rebuildInfo = true;
        } else if (!argument.empty() && argument[0] == '+') {
            core::start.configFileName = std::string(argument.substr(1));
            core::start.configFromCommandLine = true;
        } else {
            usageError = true;
        }
    }
    if (usageError) {
        core::fatalError(1, core::msg::Usage, "/R", '+');
    }
}

void returnToStart() {
    platform::selectDrive(core::start.startDrive);
    platform::changeDirectory(core::start.startDirectory);
}

// A WAD info file that cannot be opened forces a rebuild.
void testWadInfoFile() {
    platform::DosFile* file =
        platform::openFile(core::setup.wadInfoFileName, platform::OpenMode::ReadText);
    if (file == nullptr) {
        core::start.rebuildInfo = true;
    } else {
        platform::closeFile(file);
    }
}

void buildCatalogue() {
    returnToStart();
    testWadInfoFile();
    catalogue::entryCount = 0;
    if (core::start.rebuildInfo) {
        core::setup.noSearch = false;
    }
    if (!core::setup.noSearch) {
        catalogue::searchWadDirectories();
    }
    returnToStart();
    if (core::start.rebuildInfo) {
        platform::writeStandardOutput("Writing WADINFOFILE ...\n");
        catalogue::writeWadInfoFile(core::setup.wadInfoFileName);
    }
    catalogue::readWadInfoFile();
    if (core::setup.sortFiles) {
        catalogue::sortCatalogue();
    }
    catalogue::markAutoIncludes();
}

} // namespace

// The display goes back before the files are written, so that a failed write's message is seen;
// the run then ends here, with lines that say where the launch is and what to do with it.
void endWithLaunch() {
    menu::hidePointer();
    platform::displayRestoreMode();
    core::menuKept.videoModeSet = false;
    launch::writeLaunchScript();
    const std::string& directory = core::start.startDirectory;
    const bool atRoot = directory.size() <= 3;
    platform::writeStandardOutput(core::formatText(
        core::msg::LaunchWritten, (atRoot ? directory.substr(0, 2) : directory).c_str()));
    // kestrel-play says KESTREL_PLAY=1 to the kestrel it starts, and goes on to play the launch.
    if (platform::environmentValue("KESTREL_PLAY") != "1") {
        platform::writeStandardOutput(core::msg::PlayTheLaunch);
    }
    core::releaseAll();
    platform::exitProcess(0);
}

void kestrelMain(int argc, const char* const* argv) {
    installReleaseHooks();
    core::installOutOfMemoryHandler();
    try {
        recordStart();
        takeCommandLine(argc, argv);
        config::readConfiguration();
        buildCatalogue();
        menu::paintFirstScreen();
        menu::runMenu();
        endWithLaunch();
    } catch (const std::bad_alloc&) {
        // A library that reports want of memory by throwing (std::filesystem does) ends the run
        // as an allocation that fails does.
        core::fatalError(1, "%s", core::msg::OutOfMemory);
    }
}

} // namespace frame
