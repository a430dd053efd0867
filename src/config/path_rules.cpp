// Check of a configuration path or name and its cut to the DOS 8.3 pattern. Works on the text
// alone; whether drives and directories exist is tested by the reader and the search.
#include "config/path_rules.h"

#include <cstddef>
#include <string>

#include "core/fatal_error.h"
#include "core/messages.h"

namespace config {
namespace {

constexpr std::size_t MaxBaseLength = 8;
constexpr std::size_t MaxExtensionLength = 3;

// The characters that DOS does not accept in a name, and those that a batch line would take for
// a redirection or a pipe ('<', '>', '|') or a quotation ('"'): a DOOM directory written on a
// CD line of START.BAT as "\X>\AUTOEXEC.BAT" would empty that file. Everything else is let
// through, wildcards and bytes 128-255 among them; control characters are refused as well.
constexpr std::string_view RejectedCharacters = "'(),/;=[]<>|\"";

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A component is invalid when it holds a rejected character, or a second dot and is not "..".
bool componentIsValid(std::string_view component) {
    if (component == "..") {
        return true;
    }
    int dots = 0;
    for (char c : component) {
        if (RejectedCharacters.find(c) != std::string_view::npos || isControlCharacter(c)) {
            return false;
        }
        if (c == '.' && ++dots > 1) {
            return false;
        }
    }
    return true;
}

// The component cut to 8 characters of base name and 3 of extension; a dot with an empty
// extension stays. "." and ".." come through as they are.
std::string shortForm(std::string_view component) {
    if (component == "." || component == "..") {
        return std::string(component);
    }
    const std::size_t dot = component.find('.');
    if (dot == std::string_view::npos) {
        return std::string(component.substr(0, MaxBaseLength));
    }
    std::string cut(component.substr(0, dot).substr(0, MaxBaseLength));
    cut += '.';
    cut += component.substr(dot + 1).substr(0, MaxExtensionLength);
    return cut;
}

[[noreturn]] void invalidName(std::string_view text) {
    const std::string whole(text);
    core::fatalError(1, core::msg::InvalidName, whole.c_str());
}

// Only a letter directly followed by the colon at the start of the text is a drive name.
void checkDriveName(std::string_view text, std::size_t colon) {
    if (colon != 1 || !isLetter(text[0])) {
        const std::string upToColon(text.substr(0, colon + 1));
        core::fatalError(1, core::msg::InvalidDriveName, upToColon.c_str());
    }
}

} // namespace

std::string normalisePath(std::string_view text) {
    std::string result;
    bool colonSeen = false;
    std::size_t position = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\\:", position);
        const std::string_view component = text.substr(
            position, end == std::string_view::npos ? text.size() - position : end - position);
        if (end != std::string_view::npos && text[end] == ':') {
            if (colonSeen) {
                invalidName(text);
            }
            colonSeen = true;
            checkDriveName(text, end);
            result = std::string(text.substr(0, 2));
            if (end + 1 == text.size()) {
                return result;
            }
            if (end + 2 == text.size() && text[end + 1] == '\\') {
                return std::string(text);
            }
            position = end + 1;
            continue;
        }
        // The component's fault is reported once the component has been walked, so the first
        // fault in the text is the one reported.
        if (!componentIsValid(component)) {
            invalidName(text);
        }
        result += shortForm(component);
        if (end == std::string_view::npos || end + 1 == text.size()) {
            break; // a final backslash is dropped
        }
        result += '\\';
        position = end + 1;
    }
    if (result.empty() && !text.empty() && text[0] == '\\') {
        return "\\";
    }
    return result;
}

} // namespace config
