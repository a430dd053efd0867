// DOSBox 0.74's naming dialect: the 8.3 names it gives host entries and the names it can open.
// Every released DOSBox Staging up to 0.83 has the same rules. Pure functions, no disk access.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace platform::dosnames::dosbox {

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
// Rule 6 can give two entries one name; reachedByName says which of them DOSBox opens.
// "." and ".." keep their names.
std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames);

// Which entry DOSBox 0.74 opens by each name, given the DOS names of ALL a directory's entries
// ("." and ".." too) in directory-read order: true at the index of each entry that its own
// name reaches. DOSBox keeps a directory's entries in a list sorted bytewise by DOS name, equal
// names in the order read, and finds a name by a binary search over that whole list (mid =
// floor((lo + hi) / 2)) that stops at the first entry equal to it. Of two entries with one
// name, that is the first read only when the search happens to land there: on tmpfs,
// "a~b.wad", "a..b.wad", "a.b.c.wad", "abcdefghij.wad" made in that order are read newest
// first, give "A~1.WAD" twice, and the search lands on "a..b.wad"; two more files after them
// in the list make it land on "a.b.c.wad".
std::vector<bool> reachedByName(const std::vector<std::string>& dosNames);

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

// ---- DOSBox's directory cache, shared by the emulators that descend from it ---------------------

// What the first rules make of one host name.
struct NameForm {
    bool shown = true;  // false: the emulator leaves the entry out of the directory altogether
    std::string t;      // the name that rules 3-6 work on (rules 1 and 2 above give 0.74's)
    bool alias = false; // an alias is forced
};

// How an emulator whose directory cache descends from DOSBox 0.74's names entries: its first
// rules, and whether it searches the names given so far in read order (a directory read whole
// before it is sorted) instead of a list kept sorted.
struct CacheRules {
    NameForm (*formOf)(std::string_view host) = nullptr;
    bool earlierNamesInReadOrder = false;
};

// The names of one directory by rules 3-6 above after the first rules of `rules`: what
// assignDosNames gives with 0.74's. An entry that is not shown gets an empty name and takes no
// part in the naming of the others.
std::vector<std::string> cacheNames(const std::vector<std::string>& hostNames,
                                    const CacheRules& rules);

// The functions above as a naming dialect: the one the DOS layer starts with.
extern const NamingDialect dialect;

} // namespace platform::dosnames::dosbox
