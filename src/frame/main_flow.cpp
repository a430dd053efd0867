// Start-up, the command line, and the stages of one run in their fixed order.
#include "frame/main_flow.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_order.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/wad_info_file.h"
#include "catalogue/wad_search.h"
#include "config/config_reader.h"
#include "frame/fatal_error.h"
#include "frame/launch_settings.h"
#include "frame/messages.h"
#include "launch/launch_script_writer.h"
#include "menu/event_loop.h"
#include "menu/input.h"
#include "menu/screen.h"
#include "platform/dos.h"
#include "platform/process.h"

namespace frame {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

void recordStart() {
    state.startDirectory = platform::currentDirectory();
    char letter = state.startDirectory.empty() ? 'C' : state.startDirectory[0];
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 32);
    }
    state.startDrive = static_cast<std::uint16_t>(letter - 'A' + 1);
    state.mousePresent = static_cast<std::uint8_t>(menu::resetMouse() & 0xFF);
    state.configFileName = "KESTREL.CFG";
}

// Every argument is looked at before a usage error ends the run.
void takeCommandLine(int argc, const char* const* argv) {
    bool usageError = argc > 3;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (equalsIgnoringCase(argument, "/R") || equalsIgnoringCase(argument, "-R")) {
            state.rebuildInfo = 1;
        } else if (!argument.empty() && argument[0] == '+') {
            state.configFileName = std::string(argument.substr(1));
            state.configFromCommandLine = 1;
        } else {
            usageError = true;
        }
    }
    if (usageError) {
        fatalError(1, msg::Usage, "/R", '+');
    }
}

void returnToStart() {
    platform::selectDrive(state.startDrive);
    platform::changeDirectory(state.startDirectory);
}

// A WAD info file that cannot be opened forces a rebuild.
void testWadInfoFile() {
    platform::DosFile* file = platform::openFile(state.wadInfoFileName, platform::OpenMode::ReadText);
    if (file == nullptr) {
        state.rebuildInfo = 1;
    } else {
        platform::closeFile(file);
    }
}

void buildCatalogue() {
    returnToStart();
    testWadInfoFile();
    catalogue::entryCount = 0;
    if (state.rebuildInfo == 1) {
        state.noSearch = 0;
    }
    if (state.noSearch != 1) {
        catalogue::searchWadDirectories();
    }
    returnToStart();
    if (state.rebuildInfo == 1) {
        platform::writeStandardOutput("Writing WADINFOFILE ...\n");
        catalogue::writeWadInfoFile(state.wadInfoFileName);
    }
    catalogue::readWadInfoFile();
    if (state.sortFiles == 1) {
        catalogue::sortCatalogue();
    }
    catalogue::markAutoIncludes();
}

} // namespace

void kestrelMain(int argc, const char* const* argv) {
    recordStart();
    takeCommandLine(argc, argv);
    config::readConfiguration();
    buildCatalogue();
    menu::paintFirstScreen();
    menu::runMenu();
    launch::writeLaunchScript();
}

} // namespace frame
