// Deletion of the highlighted WAD file after confirmation.
#pragma once

#include <string>

#include "catalogue/catalogue_records.h"

namespace menu {

void onDelete();
// Draws the dialog for entry index, waits for one key, erases it; true for Y or y.
bool confirmDelete(int index);

// The DOS path by which an entry's file is deleted: the drive letter (the start drive for drive
// 0), the directory (the start directory for "."), one backslash, the file name.
std::string deletionPath(const catalogue::WadEntry& entry);

} // namespace menu
