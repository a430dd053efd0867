// The SORTFILES ordering of the catalogue and the marking of the AUTOINCLUDE files.
#include "catalogue/catalogue_order.h"

#include <string>
#include <utility>

#include "catalogue/catalogue_records.h"
#include "frame/launch_settings.h"

namespace catalogue {
namespace {

const std::string& sortKey(const WadEntry& entry) {
    return frame::state.sortByName == 1 ? entry.displayName : entry.infoText;
}

// Character by character as unsigned codes; a text that ends first is the lower.
bool isGreater(const std::string& a, const std::string& b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x > y;
        }
    }
    return a.size() > b.size();
}

// One pass over all adjacent pairs; true when it exchanged any.
bool bubblePass() {
    bool exchanged = false;
    for (int j = 0; j + 1 < entryCount; ++j) {
        auto& left = entries[static_cast<std::size_t>(j)];
        auto& right = entries[static_cast<std::size_t>(j + 1)];
        if (isGreater(sortKey(*left), sortKey(*right))) {
            std::swap(left, right);
            exchanged = true;
        }
    }
    return exchanged;
}

bool sameFile(const WadEntry& entry, const WadEntry& wanted) {
    return entry.drive == wanted.drive && entry.directory == wanted.directory &&
           entry.fileName == wanted.fileName;
}

} // namespace

// A bubble sort that stops after a pass without exchanges. Equal keys are never exchanged, so
// they keep the order of the search.
void sortCatalogue() {
    if (frame::state.sortFiles != 1) {
        return;
    }
    bool exchanged = true;
    for (int pass = 0; pass < entryCount - 1 && exchanged; ++pass) {
        exchanged = bubblePass();
    }
}

// Each AUTOINCLUDE selects the first entry with its drive, directory and file name, compared
// exactly; one that names no entry does nothing.
void markAutoIncludes() {
    for (int a = 0; a < autoIncludeCount; ++a) {
        const WadEntry& wanted = *autoIncludes[static_cast<std::size_t>(a)];
        for (int i = 0; i < entryCount; ++i) {
            WadEntry& entry = *entries[static_cast<std::size_t>(i)];
            if (sameFile(entry, wanted)) {
                entry.selected = 1;
                break;
            }
        }
    }
}

} // namespace catalogue
