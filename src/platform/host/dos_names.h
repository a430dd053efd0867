// 8.3 DOS names for host file names, and DOS wildcard matching: pure functions, no disk access.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dosnames {

// The name with a-z made upper case; every other byte unchanged.
std::string upperCased(std::string_view name);

// The order of a DOS name against another name with its a-z made upper case, bytewise as
// std::string compares (negative, zero or positive), with no upper-cased copy made.
int compareWithUpperCased(std::string_view dosName, std::string_view name);

// True for a character DOS allows in a file name: A-Z, 0-9, ! # $ % & - @ ^ _ { } ~ and the
// bytes 128-255.
bool isValidCharacter(unsigned char c);

// True when the (upper-case) name is a valid 8.3 name: base 1-8 characters, an optional '.'
// followed by an extension of 1-3 characters, every character valid.
bool isValidShortName(std::string_view name);

// A path component as DOS takes it: upper case, the base cut to 8 characters and the
// extension to 3 ("LONGFILENAME.TEXT" is "LONGFILE.TEX"). The result is not checked.
std::string shortFormOf(std::string_view component);

// The DOS names that DOSBox 0.74 gives the entries of one directory. hostNames are ALL the
// directory's entries ("." and ".." too) in the order the host's directory read returned them;
// the result has the name of each at the same index. The rules, for each host name H in turn:
//  1. T = H with a-z upper-cased and every blank removed; a removed blank forces an alias.
//  2. When the part of T from its first dot is longer than 4 characters, T's leading dots are
//     stripped and an alias is forced. B = T up to its first dot.
//  3. An alias is also forced when B is longer than 8 characters, or when the name of rule 4
//     is already the DOS name of an earlier entry (of "case.wad" and "CASE.WAD" the later one
//     gets the alias).
//  4. Otherwise the DOS name is T without a trailing dot; nothing is checked or replaced.
//  5. An alias is the first min(length of B, 7 - digits of N) characters of B, '~' and N, then,
//     when T has a dot with characters after its last one, that dot and up to 3 of them.
//  6. N comes from this directory's aliases so far, kept sorted bytewise: a binary search finds
//     one that T matches (see aliasNumber in the source), the walk forward over the aliases that
//     still match ends at the last one, and N is its number + 1; 1 when none matches.
// Rule 6 can give two entries one name; DOSBox opens only the first of them.
// "." and ".." keep their names.
std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames);

// The name that rule 4 gives a host name when rules 1-3 force no alias whatever the other
// names are: no blank, at most 4 characters from the first dot, a base of at most 8. False when
// they force one. When every name of a directory but "." and ".." has such a name and no two
// of those are equal, they are the names assignDosNames gives: only a forced alias or an equal
// earlier name makes it give anything else, and neither is there.
bool plainDosName(std::string_view host, std::string& name);

// True when DOSBox 0.74 opens an entry by this DOS name: at most one dot, no DOS device as its
// base, and no byte that DOSBox refuses in a file name (a table measured in DOSBox).
bool isOpenableName(std::string_view dosName);

// True for a byte that DOSBox 0.74 accepts in a file name that it opens.
bool isOpenableByte(unsigned char c);

// DOS wildcard matching of a file name against a pattern, base and extension separately, as
// the 8+3 fields of a file control block: '*' fills the rest of its field with '?', '?' matches
// any character or the blank padding, other characters compare without regard to case.
bool matchesPattern(std::string_view dosName, std::string_view pattern);

// A pattern as the blank-padded 8+3 fields that matchesPattern compares names with, made once
// for a search over many names.
struct NamePattern {
    std::array<char, 8> base{};
    std::array<char, 3> extension{};
    bool anyBase = false;      // base is all '?' ("*"): every base matches
    bool anyExtension = false; // the same for the extension
};

NamePattern patternOf(std::string_view pattern);

// matchesPattern against a pattern made by patternOf.
bool matchesPattern(std::string_view dosName, const NamePattern& pattern);

} // namespace platform::dosnames
