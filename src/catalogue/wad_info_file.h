// The WAD info file: one summary line per WAD file, kept between runs.
#pragma once

#include <string>

namespace catalogue {

// Writes one line per catalogue entry, in catalogue order, to fileName in the DOS layer's
// current directory. The old file is replaced only once the new one is complete. Ends the run
// with "ERROR - Cannot write WAD info file" when it cannot be created, written or closed.
void writeWadInfoFile(const std::string& fileName);

// Reads setup.wadInfoFileName from the current directory. Under NOSEARCH its lines build the
// catalogue (up to MaxWadEntries, unusable lines skipped); otherwise each line gives its
// summary to the search's entry of the same drive, directory and name, and lines that name no
// entry are passed over. Ends the run with "ERROR - Drive read error" when the file cannot be
// opened; when the catalogue is then empty, DELETES the file and ends the run with
// "No WAD files found!" (exit code 1 both).
void readWadInfoFile();

} // namespace catalogue
