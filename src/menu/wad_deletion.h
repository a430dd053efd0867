// Deletion of the highlighted WAD file after confirmation.
#pragma once

#include <string>

#include "catalogue/catalogue_records.h"

namespace menu {

// Delete: after Y in the dialog, the highlighted entry's file is deleted when it is still there
// as a file named .WAD, and the entry leaves the catalogue. Never ends the run.
void onDelete();
// Draws the dialog for entry index, waits for one key, erases it; true for Y or y.
bool confirmDelete(int index);

// The full DOS path of an entry's file, where the search found it: the drive letter (the start
// drive for drive 0), the directory (for "." the drive's current directory, a relative one
// below it), one backslash, the file name. Deletion removes this file and nothing else.
std::string deletionPath(const catalogue::WadEntry& entry);

// The DOS directory that holds an entry's file, with its drive letter: "D:\\WADS".
std::string entryDirectoryPath(const catalogue::WadEntry& entry);

// The DOS name that the entry's file has now in that directory: asked by its identity where the
// search gave one, else the entry's own name while DOS lists a file by it. Empty when the file is
// no longer there, or when DOSBox would open another file by its name.
std::string currentNameOf(const catalogue::WadEntry& entry);

// The current directory of a drive (0 = the start drive) with its drive letter: "D:\\".
std::string currentDirectoryOf(int drive);

} // namespace menu
