// A start directory on C: with drives D: and E: beside it, the program state reset, and helpers
// to fill the catalogue, run the writer and read the launch files back.
#pragma once

#include <string>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "frame/main_flow.h"
#include "frame/program_state.h"
#include "launch/launch_script_writer.h"
#include "platform/dos.h"
#include "support/catalogue_builder.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace launchtest {

constexpr int DriveC = 3, DriveD = 4, DriveE = 5;

// The host folder of a DOS directory on C: ("C:\TOOLS" -> "c/TOOLS", "C:\" -> "c").
inline std::string hostFolderOf(const std::string& startDirectory) {
    std::string folder = "c";
    for (std::size_t i = 2; i < startDirectory.size(); ++i) {
        folder += startDirectory[i] == '\\' ? '/' : startDirectory[i];
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

struct LaunchTree {
    testsupport::DosTree tree;
    testsupport::InProcess run;
    std::string startFolder;

    // startDirectory as DOS reports it: "C:\TOOLS", or "C:\" for the root.
    explicit LaunchTree(const std::string& startDirectory = "C:\\TOOLS",
                        testsupport::MemoryDisplay* display = nullptr,
                        testsupport::ScriptedInput* input = nullptr)
        : run(display, input) {
        tree.mount('D');
        tree.mount('E');
        restart(startDirectory);
    }

    // A fresh program state in the same tree, started in startDirectory.
    void restart(const std::string& startDirectory) {
        frame::resetProgramState();
        startFolder = hostFolderOf(startDirectory);
        tree.startIn(startFolder);
        core::start.startDirectory = platform::currentDirectory();
        core::start.startDrive = DriveC;
        core::setup.doomDrive = 0;
        core::setup.doomDirectory = ".";
    }

    static void addEntry(int drive, const std::string& directory, const std::string& fileName,
                         bool selected = true) {
        testsupport::EntryBuilder(fileName)
            .drive(drive)
            .directory(directory)
            .selected(selected)
            .addToCatalogue();
    }

    // Ends the run as the program does after the start command; its exit code.
    static int writeScript() {
        return testsupport::exitCodeOf([] { frame::endWithLaunch(); });
    }

    std::string startFile(const std::string& name) const {
        return tree.read(startFolder + "/" + name);
    }
    void putStartFile(const std::string& name, const std::string& bytes) const {
        tree.write(startFolder + "/" + name, bytes);
    }
    bool hasStartFile(const std::string& name) const {
        return tree.exists(startFolder + "/" + name);
    }
};

// The launch settings as one line, for readable comparisons.
inline std::string describe(const core::LaunchSettings& s) {
    return "episode " + std::to_string(s.episode) + " level " + std::to_string(s.level) +
           " skill " + std::to_string(s.skill) + " playType " +
           std::to_string(core::itemOf(s.playType)) + " nodes " + std::to_string(s.nodes) +
           " com " + std::to_string(s.comPort) + " dm " + std::to_string(s.deathmatch) + " alt " +
           std::to_string(s.altDeath) + " respawn " + std::to_string(s.respawn) + " nomon " +
           std::to_string(s.noMonsters) + " fast " + std::to_string(s.fastMonsters) + " version " +
           std::to_string(s.doomVersion);
}

// The indices of the selected catalogue entries, as "0 2 5".
inline std::string selectedEntries() {
    std::string text;
    for (int i = 0; i < catalogue::entryCount; ++i) {
        if (catalogue::entries[i]->selected) {
            text += (text.empty() ? "" : " ") + std::to_string(i);
        }
    }
    return text;
}

} // namespace launchtest
