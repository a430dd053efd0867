// Deletion of the highlighted WAD file after confirmation.
#pragma once

namespace menu {

void onDelete();
// Draws the dialog for entry index, waits for one key, erases it; true for Y or y.
bool confirmDelete(int index);

} // namespace menu
