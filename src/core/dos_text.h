// Small text rules of DOS names and paths that every stage shares: ASCII upper-casing (DOS folds
// only a-z), case-free comparison, joining a directory with a name, and text as a terminal may
// show it.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The letter a-z in upper case; every other byte as it is.
char upperAscii(char c);

// The text with a-z in upper case.
std::string upperCase(std::string_view text);

// Whether a and b are equal when a-z count as A-Z.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Whether text begins with prefix, a-z counting as A-Z.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The directory followed by one backslash: a root ("\" or "C:\") already ends in one, which is
// not doubled, since MS-DOS reads "\\" as a network name.
std::string withBackslash(std::string_view directory);

// The directory and the name joined by one backslash (see withBackslash).
std::string joinDosPath(std::string_view directory, std::string_view name);

// The text with every byte but printable ASCII (0x20-0x7E) written as \xHH: control bytes and
// escape sequences never reach a terminal that shows it.
std::string escapedText(std::string_view text);

// The most characters that shownText gives, "..." included.
inline constexpr std::size_t MaxShownText = 200;

// Text of a file or a host name as a message shows it on one line: escapedText, cut to
// MaxShownText characters ending in "..." when longer (never inside an \xHH).
std::string shownText(std::string_view text);

} // namespace core
