// DOSBox-X's naming dialect (2024.07.01 and later): the 8.3 names it gives host entries and the
// names it can open. Pure functions, no disk access.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace platform::dosnames::dosboxx {

// The DOS names that DOSBox-X gives the entries of one directory. hostNames are ALL the
// directory's entries ("." and ".." too) in the order the host's directory read returned them;
// the result has the name of each at the same index, and an empty name for an entry that DOSBox-X
// does not show at all. DOSBox-X's directory cache descends from DOSBox 0.74's and keeps its
// alias numbering (see dosbox::assignDosNames, rules 5 and 6); it differs in these steps:
//  - A host name is first turned into DOS text (code page 437): a name that is not UTF-8, or
//    that holds a character code page 437 lacks, is not shown. So is a name that starts with
//    ".DBLOCALFILE" and is longer than 17 bytes, which DOSBox-X keeps for its own use.
//  - T is that text with a-z upper-cased and every blank removed; a removed blank forces an alias.
//  - When the part of T from its first dot is longer than 4 characters, or T starts with a dot
//    (and is not "." or ".."), T's leading dots are stripped and an alias is forced.
//  - When T is then not a strict 8.3 name (a base of 1-8 characters, at most one dot, an
//    extension of at most 3, no control byte, blank, DEL or any of " + = , ; : < > [ ] | \ ? *),
//    an alias is forced and every such byte of T becomes '_' ("x+y.wad" is "X_Y~1.WAD").
//  - An alias is also forced when the base is longer than 8, or when the name is found among the
//    entries read before it. DOSBox-X reads a whole directory before it sorts it, so that search
//    is a binary search over the earlier names in read order, which finds an equal name only
//    sometimes: of "case.wad" and "CASE.wad" the later one gets an alias or the same name.
std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames);

// Which entry DOSBox-X opens by each name: true at the index of each entry whose name no other
// entry has. DOSBox-X sorts a directory's names once it has read them all, with a sort that
// leaves entries of one name in an order that depends on how DOSBox-X was built; so which of them
// a name reaches cannot be known, and none of them is reached here.
std::vector<bool> reachedByName(const std::vector<std::string>& dosNames);

// The name of a host name ("." and ".." aside) when it is that name whatever the directory's
// other names are: plain ASCII, no blank, no leading dot, and a strict 8.3 name once upper-cased
// (a trailing dot dropped). False when it may not be.
bool plainDosName(std::string_view host, std::string& name);

// True when DOSBox-X opens an entry by this DOS name: printable ASCII, at most one dot, and no
// DOS device as its base (measured in DOSBox-X).
bool isOpenableName(std::string_view dosName);

// The functions above as a naming dialect.
extern const NamingDialect dialect;

} // namespace platform::dosnames::dosboxx
