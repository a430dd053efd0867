// DOS's 8.3 names and wildcard matching, and the naming dialect that the DOS layer calls.
#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/dos_names_dosbox.h"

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
constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;

// The dialect in use; a pointer set at compile time, so it is there before any other static
// is made.
constinit const NamingDialect* currentDialect = &dosbox::dialect;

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

struct NameParts {
    std::string_view base;
    std::string_view extension;
};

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

int compareWithUpperCased(std::string_view dosName, std::string_view name) {
    const std::size_t common = std::min(dosName.size(), name.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(dosName[i]);
        const auto b = static_cast<unsigned char>(upperOf(name[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return dosName.size() < name.size() ? -1 : (dosName.size() > name.size() ? 1 : 0);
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

bool matchesPattern(std::string_view dosName, std::string_view pattern) {
    return matchesPattern(dosName, patternOf(pattern));
}

NamePattern patternOf(std::string_view pattern) {
    const NameParts wanted = splitName(pattern, true);
    NamePattern made;
    made.base = patternField<BaseLength>(wanted.base);
    made.extension = patternField<ExtensionLength>(wanted.extension);
    const auto any = [](char c) { return c == '?'; };
    made.anyBase = std::all_of(made.base.begin(), made.base.end(), any);
    made.anyExtension = std::all_of(made.extension.begin(), made.extension.end(), any);
    return made;
}

bool matchesPattern(std::string_view dosName, const NamePattern& pattern) {
    const NameParts name = splitName(dosName, false);
    return (pattern.anyBase || fieldMatches(name.base, pattern.base)) &&
           (pattern.anyExtension || fieldMatches(name.extension, pattern.extension));
}

const NamingDialect& namingDialect() {
    return *currentDialect;
}

void setNamingDialect(const NamingDialect& dialect) {
    currentDialect = &dialect;
}

void resetNamingDialect() {
    currentDialect = &dosbox::dialect;
}

} // namespace platform::dosnames
