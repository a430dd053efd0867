// The breadth-first search of the WAD directories.
#pragma once

namespace catalogue {

// Finds the WAD files of every configured WAD directory, breadth first, subdirectories of a
// "/S" directory appended to the list as they are met (a directory entered before, as through
// a link back up, is not searched again), and appends one catalogue entry per file, up to
// MaxWadEntries; further files are passed over. In a rebuild (start.rebuildInfo) each file is
// analysed as it is found; otherwise its entry waits for the WAD info file's summary.
// Prints "Searching for WAD files ...". Selects drives and changes directories as it goes,
// and leaves every drive's current directory as it found it and the start drive selected.
// Ends the run (exit code 1) when a WAD directory's drive or directory does not exist, when
// the directories pass MaxWadDirectories, or when the analysis of a file fails.
void searchWadDirectories();

} // namespace catalogue
