// A temporary tree mounted as drives, the program state reset, and helpers that fill and show
// the catalogue: the fixture of the catalogue tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "platform/dos.h"
#include "support/catalogue_builder.h"
#include "support/dos_tree.h"
#include "support/program_run.h"
#include "support/wad_builder.h"

namespace cattest {

class CatalogueTest : public ::testing::Test {
  protected:
    testsupport::DosTree tree; // before the run: its drives outlive the program state
    testsupport::InProcess run;

    // Starts in the host directory (relative to the tree's root, "c/GAMES") and records it as
    // the program's start.
    void startIn(const std::string& relative) {
        tree.startIn(relative);
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
        core::start.startDirectory = platform::currentDirectory();
    }

    void addDirectory(std::uint8_t drive, const std::string& path, bool subdirs) {
        auto record = catalogue::newWadDirectory();
        record->drive = drive;
        record->path = path;
        record->searchSubdirs = subdirs ? 1 : 0;
        catalogue::wadDirectories[static_cast<std::size_t>(catalogue::wadDirectoryCount++)] =
            std::move(record);
    }

    catalogue::WadEntry& addEntry(std::uint8_t drive, const std::string& directory,
                                  const std::string& fileName) {
        return testsupport::EntryBuilder(fileName)
            .drive(drive)
            .directory(directory)
            .addToCatalogue();
    }

    void writeWad(const std::string& relative, const std::string& description) {
        testsupport::writeWad(tree.path(relative), description);
    }
};

inline catalogue::WadEntry& entry(int index) {
    return *catalogue::entries[static_cast<std::size_t>(index)];
}

// The catalogue as "drive directory fileName" lines.
inline std::string catalogueListing() {
    std::string text;
    for (int i = 0; i < catalogue::entryCount; ++i) {
        const catalogue::WadEntry& e = entry(i);
        text += std::to_string(e.drive) + " " + e.directory + " " + e.fileName + "\n";
    }
    return text;
}

// The directory list as "drive path[ /S]" lines.
inline std::string directoryListing() {
    std::string text;
    for (int i = 0; i < catalogue::wadDirectoryCount; ++i) {
        const auto& d = *catalogue::wadDirectories[static_cast<std::size_t>(i)];
        text += std::to_string(d.drive) + " " + d.path + (d.searchSubdirs ? " /S" : "") + "\n";
    }
    return text;
}

} // namespace cattest
