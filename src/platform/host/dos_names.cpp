// 8.3 names for host names and DOS wildcard matching.
#include "platform/host/dos_names.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform::dosnames {

namespace {

constexpr std::string_view PunctuationAllowed = "!#$%&-@^_{}~";

// Which bytes a DOS file name may hold, by byte: every name of a directory is checked.
constexpr std::array<bool, 256> ValidCharacters = [] {
    std::array<bool, 256> valid{};
    for (int c = 0; c < 256; ++c) {
        valid[static_cast<std::size_t>(c)] =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 128 ||
            PunctuationAllowed.find(static_cast<char>(c)) != std::string_view::npos;
    }
    return valid;
}();
constexpr int MaxAliasNumber = 9999999;
constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;

char upperOf(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int digitsOf(int number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// Base and last extension of a host name for an alias. Leading dots (hidden files) do not start
// an extension: ".profile" has the base "profile".
struct NameParts {
    std::string_view base;
    std::string_view extension;
};

NameParts splitForAlias(std::string_view hostName) {
    std::size_t start = 0;
    while (start < hostName.size() && hostName[start] == '.') {
        ++start;
    }
    const std::size_t dot = hostName.rfind('.');
    if (dot == std::string_view::npos || dot < start) {
        return {hostName.substr(start), {}};
    }
    return {hostName.substr(start, dot - start), hostName.substr(dot + 1)};
}

// The alias's base characters (at most 7) and extension: the part that decides its candidates.
struct AliasStem {
    std::string base;
    std::string extension;
};

AliasStem stemOf(std::string_view hostName) {
    const NameParts parts = splitForAlias(hostName);
    AliasStem stem;
    for (const char c : parts.base) {
        if (stem.base.size() == BaseLength - 1) {
            break;
        }
        if (c == ' ' || c == '.') {
            continue;
        }
        const char upper = upperOf(c);
        stem.base += isValidCharacter(static_cast<unsigned char>(upper)) ? upper : '_';
    }
    for (const char c : parts.extension) {
        if (stem.extension.size() == ExtensionLength) {
            break;
        }
        const char upper = upperOf(c);
        if (isValidCharacter(static_cast<unsigned char>(upper))) {
            stem.extension += upper;
        }
    }
    return stem;
}

std::string aliasFromStem(const AliasStem& stem, int number) {
    if (number < 1 || number > MaxAliasNumber) {
        return {};
    }
    const std::size_t room = BaseLength - 1 - static_cast<std::size_t>(digitsOf(number));
    std::string alias = stem.base.substr(0, room);
    alias += '~';
    alias += std::to_string(number);
    if (!stem.extension.empty()) {
        alias += '.';
        alias += stem.extension;
    }
    return alias;
}

// A pattern's field: blank padded, '*' filling the rest with '?'.
template <std::size_t Width> std::array<char, Width> patternField(std::string_view text) {
    std::array<char, Width> field{};
    field.fill(' ');
    for (std::size_t i = 0; i < Width && i < text.size(); ++i) {
        if (text[i] == '*') {
            for (std::size_t j = i; j < Width; ++j) {
                field[j] = '?';
            }
            break;
        }
        field[i] = upperOf(text[i]);
    }
    return field;
}

// One 8- or 3-character field of a name against that field of a pattern: the name's characters
// are compared upper-cased and blank padded, as a file control block holds them.
template <std::size_t Width>
bool fieldMatches(std::string_view text, const std::array<char, Width>& pattern) {
    for (std::size_t i = 0; i < Width; ++i) {
        const char c = i < text.size() ? upperOf(text[i]) : ' ';
        if (pattern[i] != '?' && pattern[i] != c) {
            return false;
        }
    }
    return true;
}

// "." and ".." are all base; any other name splits at its first dot, a pattern at its last.
NameParts splitName(std::string_view name, bool lastDot) {
    if (name == "." || name == "..") {
        return {name, {}};
    }
    const std::size_t dot = lastDot ? name.rfind('.') : name.find('.');
    if (dot == std::string_view::npos) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot + 1)};
}

} // namespace

std::string upperCased(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        c = upperOf(c);
    }
    return upper;
}

bool isValidCharacter(unsigned char c) {
    return ValidCharacters[c];
}

bool isValidShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > BaseLength || extension.size() > ExtensionLength) {
        return false;
    }
    if (dot != std::string_view::npos && extension.empty()) {
        return false;
    }
    for (const std::string_view part : {base, extension}) {
        for (const char c : part) {
            if (!isValidCharacter(static_cast<unsigned char>(c))) {
                return false;
            }
        }
    }
    return true;
}

std::string shortFormOf(std::string_view component) {
    const std::size_t dot = component.find('.');
    std::string form;
    for (const char c : component.substr(0, std::min(dot, BaseLength))) {
        form += upperOf(c);
    }
    if (dot != std::string_view::npos) {
        form += '.';
        for (const char c : component.substr(dot + 1, ExtensionLength)) {
            form += upperOf(c);
        }
    }
    return form;
}

std::string aliasOf(std::string_view hostName, int number) {
    return aliasFromStem(stemOf(hostName), number);
}

std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names(hostNames.size());
    std::unordered_set<std::string> taken;
    taken.reserve(hostNames.size() * 2);
    // Valid names first, so that an alias never takes the plain name of a later host name.
    std::vector<std::size_t> needAlias;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        std::string upper = upperCased(hostNames[i]);
        if (isValidShortName(upper) && taken.insert(upper).second) {
            names[i] = std::move(upper);
        } else {
            needAlias.push_back(i);
        }
    }
    // Host names with the same stem try the same candidates, so each stem goes on from the
    // last number it handed out: a directory full of similar long names stays linear.
    std::unordered_map<std::string, int> lastNumber;
    for (const std::size_t i : needAlias) {
        const AliasStem stem = stemOf(hostNames[i]);
        int& number = lastNumber[stem.base + '.' + stem.extension];
        for (++number; number <= MaxAliasNumber; ++number) {
            std::string alias = aliasFromStem(stem, number);
            if (taken.insert(alias).second) {
                names[i] = std::move(alias);
                break;
            }
        }
    }
    return names;
}

bool matchesPattern(std::string_view dosName, std::string_view pattern) {
    return matchesPattern(dosName, patternOf(pattern));
}

NamePattern patternOf(std::string_view pattern) {
    const NameParts wanted = splitName(pattern, true);
    return {patternField<BaseLength>(wanted.base), patternField<ExtensionLength>(wanted.extension)};
}

bool matchesPattern(std::string_view dosName, const NamePattern& pattern) {
    const NameParts name = splitName(dosName, false);
    return fieldMatches(name.base, pattern.base) && fieldMatches(name.extension, pattern.extension);
}

} // namespace platform::dosnames
