// DOS text helpers: upper-casing, case-free comparison, path joining, text for a terminal.
#include "core/dos_text.h"

#include "platform/dos_names.h"

namespace core {

// Folds case, joins DOS paths and makes text printable, returning new values and leaving the input
// as it is. Both comparisons fold through upperAscii, so they match letters as the DOS layer does.
// Both escaping functions build on appendEscaped, so shownText differs from escapedText only in
// its length limit.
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

// An empty directory becomes "\", so joining "" and "A.WAD" gives "\A.WAD"; a final backslash is
// not doubled.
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

namespace {

constexpr char Hex[] = "0123456789ABCDEF";

void appendEscaped(std::string& text, char c) {
    // Unsigned, so that bytes from 128 up keep both Hex indexes within 0 to 15: 0x9C gives "\x9C".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
        text += c;
    } else {
        text += "\\x";
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0F];
    }
}

} // namespace

std::string escapedText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        appendEscaped(escaped, c);
    }
    return escaped;
}

std::string shownText(std::string_view text) {
    constexpr std::string_view Cut = "...";
    std::string shown;
    std::size_t cutAt = 0; // the last whole prefix that leaves room for Cut
    for (const char c : text) {
        // Noted before the character is added, so a cut never splits an escape and the result with
        // Cut stays within MaxShownText.
        if (shown.size() <= MaxShownText - Cut.size()) {
            cutAt = shown.size();
        }
        appendEscaped(shown, c);
        // Text that fills MaxShownText exactly is still returned whole.
        if (shown.size() > MaxShownText) {
            shown.resize(cutAt);
            return shown + std::string(Cut);
        }
    }
    return shown;
}

} // namespace core
