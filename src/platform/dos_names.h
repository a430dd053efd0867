// DOS's own rules for file names (8.3 names, the short form of a path component, wildcard
// matching, upper case) and the naming dialect: the emulator whose rules give each host entry
// its DOS name. Pure functions, no disk access.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dosnames {

// The byte with a-z made upper case; every other byte unchanged.
constexpr char upperOf(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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

// ---- Naming dialects -------------------------------------------------------------------------
//
// The launch files are run by a DOS emulator over the same host directories, so the DOS layer
// names and opens entries as that emulator does. Emulators differ there (how aliases are
// numbered, which names open), so each one's rules are a dialect: a file of their own,
// dos_names_<emulator>.{h,cpp}, and a record of them that the DOS layer calls through.

struct NamingDialect {
    const char* name = ""; // the emulator and version, as a person would name them
    // The DOS names of one directory's entries. hostNames are ALL its entries ("." and ".."
    // too) in the order the host's directory read returned them; the result has the name of
    // each at the same index. Names may repeat: see reachedByName.
    std::vector<std::string> (*assignDosNames)(const std::vector<std::string>& hostNames) = nullptr;
    // A fast path for the common directory: the DOS name of a host name ("." and ".." aside)
    // when it is that name whatever the directory's other names are; false when it may not be.
    // When every entry of a directory has such a name and no two are equal, they must be the
    // names that assignDosNames gives.
    bool (*plainDosName)(std::string_view host, std::string& name) = nullptr;
    // True when a DOS program run by the emulator opens an entry by this DOS name; the DOS
    // layer leaves the other entries out of what it lists and opens.
    bool (*isOpenableName)(std::string_view dosName) = nullptr;
    // Which entry a DOS program reaches by a name that several entries share. dosNames are the
    // names of ALL a directory's entries in directory-read order, as assignDosNames gave them;
    // the result is true at the index of every entry that opening its own name reaches: each
    // entry of a name no other entry has, and one entry of each shared name. The DOS layer
    // lists and opens that one and leaves its namesakes out; it asks only for a directory where
    // names repeat. Without it, the first entry of a name is the one reached.
    std::vector<bool> (*reachedByName)(const std::vector<std::string>& dosNames) = nullptr;
};

// The dialect that the DOS layer names and opens entries by: DOSBox 0.74's until another is
// set.
const NamingDialect& namingDialect();

// Makes dialect (which must outlive its use) the one that the DOS layer names entries by.
// Directories whose names are held already keep them: set it before a run reads any, after
// resetDrives, which forgets every held name.
void setNamingDialect(const NamingDialect& dialect);

// Puts DOSBox 0.74's dialect back, for tests.
void resetNamingDialect();

} // namespace platform::dosnames
