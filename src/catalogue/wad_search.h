// The breadth-first search of the WAD directories.
#pragma once

namespace catalogue {

void searchWadDirectories();

} // namespace catalogue
