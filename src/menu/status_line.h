// The status line on row 12, empty in the DOS screen: in dark grey, the host file name and the
// DOS directory of the entry at the keyboard cursor or under the pointer (menuKept.listCursor
// on the shown page), and at its right end how many files are marked and which page is shown.
// Reads the catalogue, listPage and menuKept.listCursor, and asks the DOS layer for the entry's
// host name; writes only the cells of row 12. Never ends the run.
#pragma once

#include <string>

namespace menu {

// The line as it stands now, StatusLineWidth characters: the name and the directory from
// column 1, cut to leave two blanks before "N marked  page P/Q", which ends at the last column.
std::string statusLineText();

// Draws the line as it stands now, writing only the cells that differ from what it drew last.
void paintStatusLine();

// After the screen was cleared: the line is blank, and the next paint writes all it shows.
void forgetStatusLine();

} // namespace menu
