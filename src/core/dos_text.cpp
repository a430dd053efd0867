// DOS text helpers: upper-casing, case-free comparison, path joining.
#include "core/dos_text.h"

#include "platform/dos_names.h"

namespace core {

char upperAscii(char c) {
    return platform::dosnames::upperOf(c);
}

// The DOS layer's own upper-casing, which its names are made with.
std::string upperCase(std::string_view text) {
    return platform::dosnames::upperCased(text);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string withBackslash(std::string_view directory) {
    std::string text(directory);
    if (text.empty() || text.back() != '\\') {
        text += '\\';
    }
    return text;
}

std::string joinDosPath(std::string_view directory, std::string_view name) {
    return withBackslash(directory).append(name);
}

} // namespace core
