// Ordering of the catalogue and the marking of the AUTOINCLUDE files: the last stages before the
// menu. Both read and change only the catalogue's entries; neither ends the run.
#pragma once

namespace catalogue {

// Sorts the entries stably by display name (SORTFILES NAME) or by summary text (INFO), as
// core::setup says; does nothing without SORTFILES.
void sortCatalogue();

// Marks, for each AUTOINCLUDE record, the first entry of its drive, directory and file name
// (compared exactly).
void markAutoIncludes();

} // namespace catalogue
