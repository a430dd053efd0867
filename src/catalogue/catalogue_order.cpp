// Placeholder until this stage is built.
#include "catalogue/catalogue_order.h"

namespace catalogue {
void sortCatalogue() {}
void markAutoIncludes() {}
}
