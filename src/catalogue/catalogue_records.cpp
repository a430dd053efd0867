// The program-wide catalogue arrays and their records.
#include "catalogue/catalogue_records.h"

#include <algorithm>
#include <new>

#include "core/fatal_error.h"
#include "core/messages.h"

namespace catalogue {

// Holds the catalogue's records in fixed arrays of owning pointers, each paired with a count of
// its leading slots in use, so whoever adds or removes a record must change both together.
std::array<std::unique_ptr<WadEntry>, MaxWadEntries> entries;
std::int16_t entryCount = 0;
std::array<std::unique_ptr<WadDirectory>, MaxWadDirectories> wadDirectories;
std::int16_t wadDirectoryCount = 0;
std::array<std::unique_ptr<WadEntry>, MaxAutoIncludes> autoIncludes;
std::int16_t autoIncludeCount = 0;

namespace {

template <typename Record> std::unique_ptr<Record> newRecord() {
    // The nothrow form yields null instead of throwing, which lets a failed allocation reach the
    // fatal message below.
    std::unique_ptr<Record> record(new (std::nothrow) Record);
    if (!record) {
        core::fatalError(1, "%s", core::msg::OutOfMemory);
    }
    return record;
}

template <typename Array> void releaseFromLast(Array& array, std::int16_t& count) {
    // The signed index lets a count of 0 start at -1 and skip the loop.
    for (int i = count - 1; i >= 0; --i) {
        array[static_cast<std::size_t>(i)].reset();
    }
    count = 0;
}

} // namespace

std::unique_ptr<WadEntry> newWadEntry() {
    return newRecord<WadEntry>();
}
std::unique_ptr<WadDirectory> newWadDirectory() {
    return newRecord<WadDirectory>();
}

std::string displayNameOf(const std::string& fileName) {
    // "MYMAP.WAD" keeps 5 of its 9 characters and gains three spaces; four characters or fewer
    // give eight spaces, the test stopping the unsigned subtraction from wrapping.
    const std::size_t kept = fileName.size() > 4 ? fileName.size() - 4 : 0;
    std::string name(std::max(kept, DisplayNameLength), ' ');
    fileName.copy(name.data(), kept);
    return name;
}

void releaseCatalogue() {
    releaseFromLast(wadDirectories, wadDirectoryCount);
    releaseFromLast(entries, entryCount);
    releaseFromLast(autoIncludes, autoIncludeCount);
}

} // namespace catalogue
