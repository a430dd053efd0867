// Ordering of the catalogue and the marking of the AUTOINCLUDE files.
#pragma once

namespace catalogue {

void sortCatalogue();
void markAutoIncludes();

} // namespace catalogue
