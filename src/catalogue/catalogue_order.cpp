// The SORTFILES ordering of the catalogue and the marking of the AUTOINCLUDE files.
#include "catalogue/catalogue_order.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"

namespace catalogue {
namespace {

const std::string& sortKey(const WadEntry& entry) {
    return core::setup.sortByName ? entry.displayName : entry.infoText;
}

// Character by character as unsigned codes; a text that ends first is the lower. A text ends at
// its first zero byte, as it does on the screen: a damaged info file can put one into a key.
bool isGreater(const std::string& fullA, const std::string& fullB) {
    const std::string_view a(fullA.c_str());
    const std::string_view b(fullB.c_str());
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

bool sameFile(const WadEntry& entry, const WadEntry& wanted) {
    return entry.drive == wanted.drive && entry.directory == wanted.directory &&
           entry.fileName == wanted.fileName;
}

} // namespace

// Ascending by the key; entries with equal keys keep the order of the search. This is the
// order that exchanging greater neighbours until no pair is out of order gives, reached in
// O(n log n) comparisons instead of the exchanges' O(n^2).
void sortCatalogue() {
    if (!core::setup.sortFiles) {
        return;
    }
    std::stable_sort(entries.begin(), entries.begin() + entryCount,
                     [](const std::unique_ptr<WadEntry>& a, const std::unique_ptr<WadEntry>& b) {
                         return isGreater(sortKey(*b), sortKey(*a));
                     });
}

// Each AUTOINCLUDE selects the first entry with its drive, directory and file name, compared
// exactly; one that names no entry does nothing.
void markAutoIncludes() {
    for (int a = 0; a < autoIncludeCount; ++a) {
        const WadEntry& wanted = *autoIncludes[static_cast<std::size_t>(a)];
        for (int i = 0; i < entryCount; ++i) {
            WadEntry& entry = *entries[static_cast<std::size_t>(i)];
            if (sameFile(entry, wanted)) {
                entry.selected = true;
                break;
            }
        }
    }
}

} // namespace catalogue
