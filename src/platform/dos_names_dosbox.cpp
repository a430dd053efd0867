// DOSBox 0.74's 8.3 names for host names and the names it can open.
#include "platform/dos_names_dosbox.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace platform::dosnames::dosbox {

namespace {

// ---- DOSBox 0.74's names ----------------------------------------------------------------
//
// The launch files are run by DOSBox over the same host directories, so a directory's names are
// the ones DOSBox gives, by its rules and in the host's directory-read order, quirks included.

// Which bytes DOSBox 0.74 opens a file name with, as measured there (tests/dosbox/opener.asm
// tried one file per byte, at the start, inside and in the extension of a name, with the same
// result everywhere). Refused: the control bytes 0x01-0x1F and 0x7F, the printable
// " , : ; < = > [ \ ] |, and every byte 0x80-0xFF but 0xA0 0xBD 0xE5 0xF6 0xFF.
constexpr std::string_view RefusedPrintable = "\",:;<=>[\\]|";
constexpr std::string_view OpenedHigh = "\xA0\xBD\xE5\xF6\xFF";

constexpr std::array<bool, 256> OpenableBytes = [] {
    std::array<bool, 256> openable{};
    for (int c = 0x20; c < 0x7F; ++c) {
        openable[static_cast<std::size_t>(c)] =
            RefusedPrintable.find(static_cast<char>(c)) == std::string_view::npos;
    }
    for (const char c : OpenedHigh) {
        openable[static_cast<unsigned char>(c)] = true;
    }
    return openable;
}();

// Bases that name a device in DOS (whatever the extension): such an entry opens the device.
// EMMXXXX0 is DOSBox's own EMS device, there with its default configuration.
constexpr std::array<std::string_view, 13> DeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",     "COM3",
    "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "EMMXXXX0",
};

// The lengths of those names, a bit each: most bases need no comparison.
constexpr std::uint32_t DeviceNameLengths = [] {
    std::uint32_t lengths = 0;
    for (const std::string_view device : DeviceNames) {
        lengths |= std::uint32_t{1} << device.size();
    }
    return lengths;
}();

// Where an alias's number part is: its first '~', and the length from there to the first dot
// after it (or the end). For most aliases that is "~digits"; an alias of a base that holds a '~'
// itself ("b~1.wad" after "b.s.wad" is "B~1~2.WAD") has more, and DOSBox counts it all.
struct AliasNumber {
    std::size_t tilde = std::string::npos; // position of '~'
    std::size_t length = 0;                // from '~' to the dot
};

AliasNumber numberOf(std::string_view alias) {
    AliasNumber found;
    found.tilde = alias.find('~');
    if (found.tilde == std::string_view::npos) {
        return found;
    }
    found.length = std::min(alias.find('.', found.tilde), alias.size()) - found.tilde;
    return found;
}

// Compares the first k bytes of two names as C strings would (a name that ends first is less).
int comparePrefix(std::string_view a, std::string_view b, std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) {
        const int x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const int y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
        if (x == 0) {
            return 0;
        }
    }
    return 0;
}

// T against an alias S: their first k bytes, k = max(position of '~' in S, t - length of S's
// number part: see numberOf), t = min(8, length of T before its first dot).
std::size_t comparedLength(std::size_t tBase, std::size_t tilde, std::size_t numberLength) {
    const std::size_t shortBase = std::min<std::size_t>(8, tBase);
    return std::max(tilde, shortBase >= numberLength ? shortBase - numberLength : std::size_t{0});
}

int compareWithAlias(std::string_view t, std::size_t tBase, std::string_view alias) {
    const AliasNumber number = numberOf(alias);
    return comparePrefix(t, alias, comparedLength(tBase, number.tilde, number.length));
}

// The aliases of a directory so far, sorted bytewise and reachable by their place in that order
// (the binary search goes by places). The number makes equal aliases distinct keys.
using AliasKey = std::pair<std::string, std::uint32_t>;
using SortedAliases =
    __gnu_pbds::tree<AliasKey, __gnu_pbds::null_type, std::less<>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>;

// T's first k bytes, for a search among aliases that T is compared with over k bytes.
struct PrefixProbe {
    std::string_view t;
    std::size_t k = 0;
};

// Bytewise order of aliases; a probe stands between the aliases whose first k bytes come before
// T's and those whose first k bytes come after (over aliases in order, the first k bytes never
// go down, so each side is one run).
struct AliasOrder {
    using is_transparent = void;
    bool operator()(const AliasKey& a, const AliasKey& b) const { return a < b; }
    bool operator()(const PrefixProbe& probe, const AliasKey& alias) const {
        return comparePrefix(probe.t, alias.first, probe.k) < 0;
    }
    bool operator()(const AliasKey& alias, const PrefixProbe& probe) const {
        return comparePrefix(probe.t, alias.first, probe.k) > 0;
    }
};

// The aliases of a directory, whole and in groups that T is compared with over the same number
// of bytes: those with the same place of '~' and the same length of number part. Within a group
// the aliases that T matches are one run, so the end of the walk forward is found by a search
// per group instead of a step per alias: a long list of names that share their first six
// characters all match each other, and walking them one by one made naming a directory
// quadratic.
class DirectoryAliases {
  public:
    // count numbers the aliases in the order given, from 1; number is the alias's N.
    void insert(const std::string& alias, std::uint32_t count, long number) {
        if (numbers_.size() <= count) {
            numbers_.resize(count + 1);
        }
        numbers_[count] = number;
        AliasKey key{alias, count};
        const AliasNumber place = numberOf(alias);
        Group* group = nullptr;
        for (Group& candidate : groups_) {
            if (candidate.tilde == place.tilde && candidate.numberLength == place.length) {
                group = &candidate;
                break;
            }
        }
        if (group == nullptr) {
            group = &groups_.emplace_back();
            group->tilde = place.tilde;
            group->numberLength = place.length;
        }
        group->members.insert(key);
        all_.insert(std::move(key));
    }

    // The number of T's alias: a binary search (mid = floor((lo + hi) / 2)) for an alias that T
    // matches; from there forward while the aliases still match; the last match's number + 1.
    long aliasNumber(std::string_view t) const {
        const std::size_t tBase = std::min(t.find('.'), t.size());
        long lo = 0;
        long hi = static_cast<long>(all_.size()) - 1;
        while (lo <= hi) {
            const long mid = (lo + hi) / 2;
            const auto at = all_.find_by_order(static_cast<std::size_t>(mid));
            const int order = compareWithAlias(t, tBase, at->first);
            if (order < 0) {
                hi = mid - 1;
            } else if (order > 0) {
                lo = mid + 1;
            } else {
                // The N that the last match was given, not the digits after its first '~'.
                return numbers_[lastMatchFrom(*at, t, tBase).second] + 1;
            }
        }
        return 1;
    }

  private:
    struct Group {
        std::size_t tilde = 0;
        std::size_t numberLength = 0;
        std::set<AliasKey, AliasOrder> members;
    };

    // The walk forward from a match: the alias before the first one after it that T does not
    // match, or the last alias when T matches all of them. Each group's first alias after the
    // match that T does not match is the group's next alias when T does not match it, else the
    // first past the group's run of matches; the walk ends at the least of those.
    const AliasKey& lastMatchFrom(const AliasKey& match, std::string_view t,
                                  std::size_t tBase) const {
        const AliasKey* end = nullptr;
        for (const Group& group : groups_) {
            const PrefixProbe probe{t, comparedLength(tBase, group.tilde, group.numberLength)};
            auto next = group.members.upper_bound(match);
            if (next != group.members.end() && comparePrefix(t, next->first, probe.k) == 0) {
                next = group.members.upper_bound(probe);
            }
            if (next != group.members.end() && (end == nullptr || *next < *end)) {
                end = &*next;
            }
        }
        auto last = end == nullptr ? all_.end() : all_.lower_bound(*end);
        return *--last;
    }

    SortedAliases all_;
    std::vector<Group> groups_;
    std::vector<long> numbers_; // by count
};

int digitsOf(long number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// Rule 5: the alias of T (B its part before the first dot) with number N.
std::string aliasOf(std::string_view t, std::string_view base, long number) {
    const std::size_t room = static_cast<std::size_t>(std::max(0, 7 - digitsOf(number)));
    std::string alias(base.substr(0, room));
    alias += '~';
    alias += std::to_string(number);
    const std::size_t lastDot = t.rfind('.');
    if (lastDot != std::string_view::npos && lastDot + 1 < t.size()) {
        alias += t.substr(lastDot, 4);
    }
    return alias;
}

// Rules 1 and 2: T and whether an alias is forced.
NameForm formOf(std::string_view host) {
    NameForm form;
    form.t.reserve(host.size());
    for (const char c : host) {
        if (c == ' ') {
            form.alias = true;
        } else {
            form.t += upperOf(c);
        }
    }
    const std::size_t firstDot = form.t.find('.');
    if (firstDot != std::string::npos && form.t.size() - firstDot > 4) {
        form.t.erase(0, std::min(form.t.find_first_not_of('.'), form.t.size()));
        form.alias = true;
    }
    return form;
}

constexpr CacheRules Rules{formOf, false};

// The names of one directory, given in turn.
class DirectoryNamer {
  public:
    explicit DirectoryNamer(const CacheRules& rules) : rules_(rules) {}

    std::string next(std::string_view host) {
        if (host == "." || host == "..") {
            readOrder_.emplace_back(host);
            return std::string(host);
        }
        const NameForm form = rules_.formOf(host);
        if (!form.shown) {
            return {};
        }
        const std::string& t = form.t;
        const std::string_view base = std::string_view(t).substr(0, t.find('.'));
        // Rules 3 and 4.
        std::string name = t;
        if (!name.empty() && name.back() == '.') {
            name.pop_back();
        }
        if (!form.alias && base.size() <= 8 && !givenEarlier(name)) {
            record(name);
            return name;
        }
        // Rules 5 and 6.
        const long number = aliases_.aliasNumber(t);
        std::string dosName = aliasOf(t, base, number);
        aliases_.insert(dosName, ++aliasCount_, number);
        record(dosName);
        return dosName;
    }

  private:
    // Whether the cache's search for the name finds it among the entries read before: in a
    // list kept sorted it always does; in a list in read order, a binary search over it
    // (mid = floor((lo + hi) / 2)) finds it only when it happens to meet it.
    bool givenEarlier(const std::string& name) const {
        if (!rules_.earlierNamesInReadOrder) {
            return given_.contains(name);
        }
        long lo = 0;
        long hi = static_cast<long>(readOrder_.size()) - 1;
        while (lo <= hi) {
            const long mid = (lo + hi) / 2;
            const int order = name.compare(readOrder_[static_cast<std::size_t>(mid)]);
            if (order > 0) {
                lo = mid + 1;
            } else if (order < 0) {
                hi = mid - 1;
            } else {
                return true;
            }
        }
        return false;
    }

    void record(const std::string& name) {
        if (rules_.earlierNamesInReadOrder) {
            readOrder_.push_back(name);
        } else {
            given_.insert(name);
        }
    }

    const CacheRules& rules_;
    std::unordered_set<std::string> given_;
    std::vector<std::string> readOrder_;
    DirectoryAliases aliases_;
    std::uint32_t aliasCount_ = 0;
};

// Most directories need no alias: see plainDosName. False, names unfinished, otherwise.
bool namedWithoutAliases(const std::vector<std::string>& hostNames,
                         std::vector<std::string>& names) {
    names.resize(hostNames.size());
    std::vector<std::string_view> plain;
    plain.reserve(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        const std::string& host = hostNames[i];
        // "." and ".." are not among the names that a later entry's name is checked against.
        if (host == "." || host == "..") {
            names[i] = host;
            continue;
        }
        if (!plainDosName(host, names[i])) {
            return false;
        }
        plain.push_back(names[i]);
    }
    std::sort(plain.begin(), plain.end());
    return std::adjacent_find(plain.begin(), plain.end()) == plain.end();
}

} // namespace

bool plainDosName(std::string_view host, std::string& name) {
    if (host.find(' ') != std::string_view::npos) {
        return false;
    }
    name.assign(host);
    for (char& c : name) {
        c = upperOf(c);
    }
    const std::size_t firstDot = name.find('.');
    if (std::min(firstDot, name.size()) > 8 ||
        (firstDot != std::string::npos && name.size() - firstDot > 4)) {
        return false;
    }
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    return true;
}

std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names;
    if (namedWithoutAliases(hostNames, names)) {
        return names;
    }
    return cacheNames(hostNames, Rules);
}

std::vector<std::string> cacheNames(const std::vector<std::string>& hostNames,
                                    const CacheRules& rules) {
    std::vector<std::string> names;
    names.reserve(hostNames.size());
    DirectoryNamer namer(rules);
    for (const std::string& host : hostNames) {
        names.push_back(namer.next(host));
    }
    return names;
}

std::vector<bool> reachedByName(const std::vector<std::string>& dosNames) {
    // The list DOSBox searches: every entry by name, equal names in the order read.
    std::vector<std::uint32_t> sorted(dosNames.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int order = dosNames[a].compare(dosNames[b]);
        return order < 0 || (order == 0 && a < b);
    });
    std::vector<bool> reached(dosNames.size(), true);
    for (std::size_t first = 0; first < sorted.size();) {
        std::size_t last = first;
        while (last + 1 < sorted.size() && dosNames[sorted[last + 1]] == dosNames[sorted[first]]) {
            ++last;
        }
        if (last > first) {
            // The search for this name: places before the run hold smaller names, places after
            // it greater ones, so only the places decide where it stops.
            long lo = 0;
            long hi = static_cast<long>(sorted.size()) - 1;
            std::size_t found = first;
            while (lo <= hi) {
                const long mid = (lo + hi) / 2;
                const auto place = static_cast<std::size_t>(mid);
                if (place < first) {
                    lo = mid + 1;
                } else if (place > last) {
                    hi = mid - 1;
                } else {
                    found = place;
                    break;
                }
            }
            for (std::size_t place = first; place <= last; ++place) {
                reached[sorted[place]] = place == found;
            }
        }
        first = last + 1;
    }
    return reached;
}

bool isOpenableByte(unsigned char c) {
    return OpenableBytes[c];
}

bool isOpenableName(std::string_view dosName) {
    if (dosName.empty() || dosName == "." || dosName == "..") {
        return false;
    }
    // One pass: at most one dot, every byte one that DOSBox opens.
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < dosName.size(); ++i) {
        const char c = dosName[i];
        if (c == '.') {
            if (dot != std::string_view::npos) {
                return false;
            }
            dot = i;
        } else if (!OpenableBytes[static_cast<unsigned char>(c)]) {
            return false;
        }
    }
    const std::string_view base = dosName.substr(0, dot);
    if (base.size() >= 32 || (DeviceNameLengths & (std::uint32_t{1} << base.size())) == 0) {
        return true;
    }
    const auto isDevice = [&](std::string_view device) {
        return base.size() == device.size() &&
               std::equal(base.begin(), base.end(), device.begin(),
                          [](char c, char d) { return upperOf(c) == d; });
    };
    return std::none_of(DeviceNames.begin(), DeviceNames.end(), isDevice);
}

const NamingDialect dialect{"DOSBox 0.74", assignDosNames, plainDosName, isOpenableName,
                            reachedByName};

} // namespace platform::dosnames::dosbox
