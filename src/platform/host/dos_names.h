// 8.3 DOS names for host file names, and DOS wildcard matching: pure functions, no disk access.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dosnames {

// The name with a-z made upper case; every other byte unchanged.
std::string upperCased(std::string_view name);

// True for a character DOS allows in a file name: A-Z, 0-9, ! # $ % & - @ ^ _ { } ~ and the
// bytes 128-255.
bool isValidCharacter(unsigned char c);

// True when the (upper-case) name is a valid 8.3 name: base 1-8 characters, an optional '.'
// followed by an extension of 1-3 characters, every character valid.
bool isValidShortName(std::string_view name);

// A path component as DOS takes it: upper case, the base cut to 8 characters and the
// extension to 3 ("LONGFILENAME.TEXT" is "LONGFILE.TEX"). The result is not checked.
std::string shortFormOf(std::string_view component);

// The alias "BASE~N.EXT" of a host name: the first characters of the base (invalid ones as '_',
// blanks and dots dropped) cut to leave room for "~N", then '.' and the first three valid
// characters of the last extension. Empty when N is out of range (1-9999999).
std::string aliasOf(std::string_view hostName, int number);

// The DOS names of one directory's entries. hostNames must be sorted in byte order; the result
// has the name of each at the same index. Names that are valid 8.3 names once upper-cased keep
// them (the first in byte order wins when two differ only in case); every other name gets the
// first free alias. An entry that cannot be named gets an empty string.
std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames);

// DOS wildcard matching of a file name against a pattern, base and extension separately, as
// the 8+3 fields of a file control block: '*' fills the rest of its field with '?', '?' matches
// any character or the blank padding, other characters compare without regard to case.
bool matchesPattern(std::string_view dosName, std::string_view pattern);

// A pattern as the blank-padded 8+3 fields that matchesPattern compares names with, made once
// for a search over many names.
struct NamePattern {
    std::array<char, 8> base{};
    std::array<char, 3> extension{};
};

NamePattern patternOf(std::string_view pattern);

// matchesPattern against a pattern made by patternOf.
bool matchesPattern(std::string_view dosName, const NamePattern& pattern);

} // namespace platform::dosnames
