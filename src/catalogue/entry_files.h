// Where a catalogue entry's file is: its drive, its DOS directory and full path, the name DOS
// gives it now, and its removal from the list. Deletion, the launch limits and the launch
// writer all ask here. Reads the start state and the DOS layer's drives; selects another drive
// only for a moment, and gives the current one back. Never ends the run.
#pragma once

#include <string>

#include "catalogue/catalogue_records.h"

namespace catalogue {

// The drive an entry lies on, 1 = A: (the start drive for an entry of drive 0).
int driveOf(const WadEntry& entry);

// The current directory of a drive (0 = the start drive) with its drive letter: "D:\\".
std::string currentDirectoryOf(int drive);

// The DOS directory that holds an entry's file, with its drive letter: "D:\\WADS". A "."
// entry lies in its drive's current directory, the one the search listed; a relative
// directory lies below that one.
std::string entryDirectoryPath(const WadEntry& entry);

// The full DOS path of an entry's file, where the search found it: the drive letter, the
// directory, one backslash, the file name (a root's backslash is not doubled).
std::string entryDosPath(const WadEntry& entry);

// The DOS name that the entry's file has now in that directory: asked by its identity where the
// search gave one, else the entry's own name while DOS lists a file by it. Empty when the file is
// no longer there, or when DOSBox would open another file by its name.
std::string currentNameOf(const WadEntry& entry);

// Removes entries[index] and closes up the list behind it.
void removeEntry(int index);

// After a deletion the DOS layer reads the directory's names again, and later entries of it
// may take new numbers: the catalogue entries of that DOS directory take their new names and
// keep their places.
void takeNewNames(const std::string& directory);

} // namespace catalogue
