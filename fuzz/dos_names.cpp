// Fuzz target: the mapping of a directory's host names to 8.3 DOS names and back.
// The input is one directory: host names separated by '/', the one byte no host name holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"

namespace {

using namespace platform::dosnames;
using platform::dosnames::dosbox::assignDosNames;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The input as one directory in its read order: names split at '/' or a zero byte (bytes no host
// name holds), a name seen before in the same directory left out.
std::vector<std::string> directoryOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    std::string name;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '/' || data[i] == '\0') {
            if (!name.empty() && seen.insert(name).second) {
                names.push_back(name);
            }
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> hosts = directoryOf(data, size);
    const std::vector<std::string> names = assignDosNames(hosts);
    check(names.size() == hosts.size());
    check(assignDosNames(hosts) == names);

    std::unordered_set<std::string> earlier;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string& dos = names[i];
        const std::string& host = hosts[i];
        if (host == "." || host == "..") {
            check(dos == host);
            earlier.insert(dos);
            continue;
        }
        // Upper case, no blank, a base of at most 8 and at most 4 from the first dot on.
        check(!dos.empty());
        check(upperCased(dos) == dos);
        check(dos.find(' ') == std::string::npos);
        const std::size_t dot = dos.find('.');
        check(std::min(dot, dos.size()) <= 8);
        check(dot == std::string::npos || dos.size() - dot <= 4);
        if (std::count(dos.begin(), dos.end(), '.') <= 1) {
            check(shortFormOf(dos) == dos); // a lookup by the shown name finds it again
            check(matchesPattern(dos, "*.*") && matchesPattern(dos, dos));
        }
        // A name that is already a valid 8.3 name keeps itself, upper-cased, unless an earlier
        // entry of the directory holds it.
        const std::string upper = upperCased(host);
        if (isValidShortName(upper) && earlier.count(upper) == 0) {
            check(dos == upper);
        } else if (upper != dos && upper != dos + ".") {
            // Otherwise it is the upper-cased name without a trailing dot, or an alias.
            check(dos.find('~') != std::string::npos);
        }
        earlier.insert(dos);
    }
    // Any text as a pattern against any name: no crash.
    if (!hosts.empty()) {
        for (const std::string& dos : names) {
            (void)matchesPattern(dos, hosts.front());
        }
    }
    return 0;
}
