// Deletion of the highlighted WAD file after confirmation.
#pragma once

namespace menu {

// Delete: after Y in the dialog, the highlighted entry's file is deleted when it is still there
// as a file named .WAD, and the entry leaves the catalogue. Never ends the run.
void onDelete();
// Draws the dialog for entry index, waits for one key, erases it; true for Y or y.
bool confirmDelete(int index);

} // namespace menu
