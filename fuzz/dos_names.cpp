// Fuzz target: the mapping of a directory's host names to 8.3 DOS names and back.
// The input is one directory: host names separated by '/', the one byte no host name holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/host/dos_names.h"

namespace {

using namespace platform::dosnames;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

std::vector<std::string> directoryOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '/' || data[i] == '\0') {
            if (!name.empty() && name != "." && name != "..") {
                names.push_back(name);
            }
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> hosts = directoryOf(data, size);
    const std::vector<std::string> names = assignDosNames(hosts);
    check(names.size() == hosts.size());
    check(assignDosNames(hosts) == names);

    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> plainTaken;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string& dos = names[i];
        check(!dos.empty());
        check(isValidShortName(dos));
        check(upperCased(dos) == dos);
        check(shortFormOf(dos) == dos); // a lookup by the shown name finds it again
        check(seen.insert(dos).second);
        check(matchesPattern(dos, "*.*") && matchesPattern(dos, dos));
        // A valid short name keeps itself unless a case twin earlier in byte order has it.
        const std::string upper = upperCased(hosts[i]);
        if (isValidShortName(upper) && plainTaken.insert(upper).second) {
            check(dos == upper);
        }
    }
    // Any text as a pattern against any name: no crash.
    if (!hosts.empty()) {
        for (const std::string& dos : names) {
            (void)matchesPattern(dos, hosts.front());
        }
    }
    return 0;
}
