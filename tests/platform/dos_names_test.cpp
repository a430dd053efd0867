// DOSBox's 8.3 names for host names, the names it opens, DOS wildcard matching, and the
// naming dialect that the DOS layer names a mounted directory's entries by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"
#include "support/dos_tree.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using testsupport::namesFound;

using platform::dosnames::matchesPattern;
using platform::dosnames::dosbox::assignDosNames;
using platform::dosnames::dosbox::isOpenableName;
using platform::dosnames::dosbox::reachedByName;

// A list of one leaves no earlier entry to clash with, so an alias expected through this helper
// ends in ~1. The at(0) throws on an empty result, which fails the test instead of reading past
// the end.
std::string nameAlone(const std::string& hostName) {
    return assignDosNames({hostName}).at(0);
}

TEST(DosNames, EachHostNameAloneTakesItsUpperCaseFormOrAnAlias) {
    struct Case {
        const char* host;
        const char* dos;
    };
    // An alias is the first six characters of the base, ~1, and up to three characters of
    // extension. "Long File Name.wad" loses its blanks, LONGFILENAME is cut to LONGFI, and
    // LONGFI~1.WAD results. The length that matters runs from the first dot: ".b.c" is four
    // characters, so "a.b.c" stays whole, while ".html" is five and forces PAGE~1.HTM. Bytes
    // outside ASCII pass through without a change of case.
    const Case cases[] = {
        {"doom2.wad", "DOOM2.WAD"},
        {"UPPER.TXT", "UPPER.TXT"},
        {"noext", "NOEXT"},
        {"a", "A"},
        {"x!#$%&-@.^_~", "X!#$%&-@.^_~"},
        {"{curly}.w}", "{CURLY}.W}"},
        // Nothing is checked or replaced: such names are kept, and left out where DOS opens.
        {"\xc3\xa9t\xc3\xa9.wad", "\xc3\xa9T\xc3\xa9.WAD"},
        {"x+y=z.wad", "X+Y=Z.WAD"},
        {"a.b.c", "A.B.C"},
        {".x", ".X"},
        {"trailing.", "TRAILING"},
        {"abcdefgh.wad", "ABCDEFGH.WAD"},
        {"x.ab.", "X.AB"}, // four characters from the first dot, the last of them dropped
        // A blank removed forces an alias.
        {"Long File Name.wad", "LONGFI~1.WAD"},
        {"my map.wad", "MYMAP~1.WAD"},
        {"ext.w a d", "EXT~1.WAD"},
        {" .txt", "~1.TXT"},
        // The part from the first dot longer than 4: leading dots go, the last dot's extension
        // is kept.
        {"page.html", "PAGE~1.HTM"},
        {"a.b.c.txt", "A~1.TXT"},
        {"abc.tar.gz", "ABC~1.GZ"},
        {"x..txt", "X~1.TXT"},
        {".profile", "PROFIL~1"},
        {".hidden.wad", "HIDDEN~1.WAD"},
        // A base longer than 8.
        {"abcdefghi", "ABCDEF~1"},
        {"semi;colon[1].wad", "SEMI;C~1.WAD"},
        {"back\\slash*?.wad", "BACK\\S~1.WAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(nameAlone(c.host), c.dos);
    }
}

// Whole directories, host names in the order the directory read returned them: the order, not
// the bytes, decides who gets which number and which of two equal names gets the alias.
TEST(DosNames, NumbersFollowTheDirectoryReadOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> hosts;
        std::vector<std::string> dos;
    };
    const Case cases[] = {
        {"aliases numbered as read, not sorted",
         {"wadsdir-zulu", "wadsdir-alpha", "wadsdir-mike", "wadsdir-bravo"},
         {"WADSDI~1", "WADSDI~2", "WADSDI~3", "WADSDI~4"}},
        {"the later of two case twins gets the alias",
         {"case.wad", "CASE.WAD"},
         {"CASE.WAD", "CASE~1.WAD"}},
        {"either way round", {"CASE.WAD", "case.wad"}, {"CASE.WAD", "CASE~1.WAD"}},
        {"a trailing dot names the same as none", {"b", "b."}, {"B", "B~1"}},
        {"and the other way round", {"x.", "x"}, {"X", "X~1"}},
        {"dot entries keep their names and take no number",
         {".", "..", "long name.wad"},
         {".", "..", "LONGNA~1.WAD"}},
        {"and are not among the names a later one is checked against",
         {".", "..", "..."},
         {".", "..", ".."}},
        {"a plain name equal to an earlier alias gets the next number",
         {"long name x.wad", "longna~1.wad"},
         {"LONGNA~1.WAD", "LONGNA~2.WAD"}},
        {"an alias does not see an earlier plain name that looks like one",
         {"longna~1.wad", "long name x.wad"},
         {"LONGNA~1.WAD", "LONGNA~1.WAD"}},
        {"different extensions share the numbers of one base",
         {"long name.wad", "long name.txt", "long name"},
         {"LONGNA~1.WAD", "LONGNA~2.TXT", "LONGNA~3"}},
        {"bases that differ past the sixth character share numbers",
         {"longnamea.wad", "longnameb.wad"},
         {"LONGNA~1.WAD", "LONGNA~2.WAD"}},
        {"an alias of a base with a '~' in it counts by its own number",
         {"b.s.wad", "b~1.wad", "b.p.u.wad", "b..q.wad"},
         {"B~1.WAD", "B~1~2.WAD", "B~3.WAD", "B~4.WAD"}},
        {"bases that differ within six do not",
         {"longxxxxa.wad", "longyyyyb.wad"},
         {"LONGXX~1.WAD", "LONGYY~1.WAD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(assignDosNames(c.hosts), c.dos);
    }
}

TEST(DosNames, PastNineTheBaseGivesWayToTheNumber) {
    // The read order of a real directory of fourteen such files.
    const int order[] = {2, 6, 4, 7, 10, 12, 5, 11, 13, 3, 8, 9, 14, 1};
    std::vector<std::string> hosts;
    std::vector<std::string> expected;
    // The digits in a host name play no part in its alias: "longname 2.wad" is read first and so
    // expects LONGNA~1.WAD.
    for (const int n : order) {
        hosts.push_back("longname " + std::to_string(n) + ".wad");
        // Taken after the push, the size is the entry's position counted from one, which is also
        // its alias number.
        const std::size_t number = hosts.size();
        // Base, tilde and number share eight characters, so the second digit at 10 costs the base
        // its sixth letter: LONGNA~9, then LONGN~10.
        expected.push_back(number < 10 ? "LONGNA~" + std::to_string(number) + ".WAD"
                                       : "LONGN~" + std::to_string(number) + ".WAD");
    }
    EXPECT_EQ(assignDosNames(hosts), expected);
}

TEST(DosNames, ManySimilarLongNamesStayDistinctAndCutForWiderNumbers) {
    std::vector<std::string> hosts;
    // The count must pass 1000 to reach a four-digit number. All the names begin with the same
    // letters, so they draw on one sequence.
    for (int i = 0; i < 1200; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "long file number %04d.wad", i);
        hosts.emplace_back(name);
    }
    const std::vector<std::string> names = assignDosNames(hosts);
    // Index and number differ by one: names[8] holds number 9, names[9] holds number 10. The
    // checks sit on each side of the first change of width and at the first number of the next two
    // widths.
    EXPECT_EQ(names[0], "LONGFI~1.WAD");
    EXPECT_EQ(names[8], "LONGFI~9.WAD");
    EXPECT_EQ(names[9], "LONGF~10.WAD");
    EXPECT_EQ(names[99], "LONG~100.WAD");
    EXPECT_EQ(names[999], "LON~1000.WAD");
    // A set drops duplicates, so equal sizes prove that shortening the base never made two aliases
    // meet.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// ---- The naming rules held against a plain reading of them -------------------------------

// Rules 1-6 as the design states them, with the aliases in a sorted vector and the walk forward
// taken one alias at a time: slow, and plainly what DOSBox does.
std::vector<std::string> namesByTheRules(const std::vector<std::string>& hosts) {
    struct Alias {
        std::string name;
        std::size_t tilde = 0;
        std::size_t numberLength = 0;
        long number = 0;
    };
    std::vector<Alias> aliases; // bytewise order, equal names in the order they were given
    std::set<std::string> given;
    std::vector<std::string> names;
    for (const std::string& host : hosts) {
        if (host == "." || host == "..") {
            names.push_back(host);
            continue;
        }
        std::string t;
        bool alias = false;
        for (const char c : host) {
            if (c == ' ') {
                alias = true;
            } else {
                t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
        }
        if (t.find('.') != std::string::npos && t.size() - t.find('.') > 4) {
            t.erase(0, std::min(t.find_first_not_of('.'), t.size()));
            alias = true;
        }
        const std::string base = t.substr(0, t.find('.'));
        std::string plain = t;
        if (!plain.empty() && plain.back() == '.') {
            plain.pop_back();
        }
        if (!alias && base.size() <= 8 && given.insert(plain).second) {
            names.push_back(plain);
            continue;
        }
        const std::size_t shortBase = std::min<std::size_t>(8, base.size());
        const auto compare = [&](const Alias& s) {
            const std::size_t k =
                std::max(s.tilde, shortBase >= s.numberLength ? shortBase - s.numberLength : 0);
            for (std::size_t i = 0; i < k; ++i) {
                const int x = i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
                const int y = i < s.name.size() ? static_cast<unsigned char>(s.name[i]) : 0;
                if (x != y) {
                    return x < y ? -1 : 1;
                }
                if (x == 0) {
                    break;
                }
            }
            return 0;
        };
        long number = 1;
        long lo = 0;
        long hi = static_cast<long>(aliases.size()) - 1;
        while (lo <= hi) {
            const long mid = (lo + hi) / 2;
            const int order = compare(aliases[static_cast<std::size_t>(mid)]);
            if (order < 0) {
                hi = mid - 1;
                continue;
            }
            if (order > 0) {
                lo = mid + 1;
                continue;
            }
            std::size_t last = static_cast<std::size_t>(mid);
            while (last + 1 < aliases.size() && compare(aliases[last + 1]) == 0) {
                ++last;
            }
            number = aliases[last].number + 1;
            break;
        }
        const std::string digits = std::to_string(number);
        std::string name =
            base.substr(0, 7 - std::min<std::size_t>(7, digits.size())) + "~" + digits;
        if (t.rfind('.') != std::string::npos && t.rfind('.') + 1 < t.size()) {
            name += t.substr(t.rfind('.'), 4);
        }
        // The number part runs from the first '~' to the dot after it, and the number that
        // counts is the one this alias was given ("B~1~2.WAD" is number 2).
        const std::size_t tilde = name.find('~');
        Alias made{name, tilde, std::min(name.find('.', tilde), name.size()) - tilde, number};
        const auto place =
            std::upper_bound(aliases.begin(), aliases.end(), made,
                             [](const Alias& a, const Alias& b) { return a.name < b.name; });
        aliases.insert(place, made);
        given.insert(name);
        names.push_back(name);
    }
    return names;
}

// Directories of host names drawn from a fixed sequence: most share their first characters,
// many hold '~', dots, blanks and digits where the rules look, so aliases of every width meet
// and their numbers run into one another.
std::vector<std::string> drawnDirectory(std::uint32_t& state, std::size_t count) {
    const auto below = [&state](std::size_t limit) {
        state = state * 1103515245U + 12345U;
        return static_cast<std::size_t>((state >> 8) % limit);
    };
    const char* const starts[] = {"longname", "LongNa",  "long na", "lon",  "a~b",       "~",
                                  "ab~1",     "abcdef~", ".hidden", "",     "longn~1",   "l",
                                  "LONGNAME", "longnam", "x y",     "a..b", "abcdefghij"};
    const char* const ends[] = {".wad", ".WAD", "", ".tar.gz", ".d", ".wad.", ".~1", "."};
    const std::string middle = "aA~1 9.zZ";
    std::vector<std::string> hosts{".", ".."};
    std::set<std::string> made;
    while (hosts.size() < count + 2) {
        std::string host = starts[below(std::size(starts))];
        for (std::size_t n = below(6); n > 0; --n) {
            host += middle[below(middle.size())];
        }
        host += ends[below(std::size(ends))];
        if (!host.empty() && host != "." && host != ".." && made.insert(host).second) {
            hosts.push_back(host);
        }
    }
    return hosts;
}

TEST(DosNames, TheNamesOfLargeDirectoriesAreTheRulesOwn) {
    std::uint32_t state = 2024;
    for (const std::size_t count : {5, 40, 300, 2000, 6000}) {
        for (int directory = 0; directory < 4; ++directory) {
            const std::vector<std::string> hosts = drawnDirectory(state, count);
            SCOPED_TRACE(std::to_string(count) + " names, directory " + std::to_string(directory));
            EXPECT_EQ(assignDosNames(hosts), namesByTheRules(hosts));
        }
    }
}

TEST(DosNames, TensOfThousandsOfNamesWithOneBaseTakeTheRulesNumbers) {
    // Past 9999 the numbers take five digits and the base two characters; every alias matches
    // every later name over the bytes compared.
    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {"one long base, read in order", "longname number %05d.wad"},
        {"one base cut by a blank", "long na%05d.wad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> hosts;
        for (int i = 0; i < 10100; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, c.format, (i * 7919) % 10100);
            hosts.emplace_back(name);
        }
        const std::vector<std::string> names = assignDosNames(hosts);
        EXPECT_EQ(names, namesByTheRules(hosts));
        EXPECT_EQ(names[9999], "LO~10000.WAD");
    }
}

TEST(DosNames, OnlyNamesThatDosBoxOpensCanBeReached) {
    struct Case {
        const char* dos;
        bool openable;
    };
    // A device name is refused with or without an extension and in either case, but only as the
    // whole base: CON.WAD fails, CONX.WAD passes. The numbered devices stop at COM4 and LPT3. A
    // high byte is not refused as such: \xA0 and \xFF pass, \xE9 does not. A wildcard character
    // passes here too.
    const Case cases[] = {
        {"DOOM.WAD", true},
        {"X+Y.WAD", true},
        {"{CURLY}.W}", true},
        {".AB", true},
        {"X*.WAD", true},
        {"X\xA0.WAD", true},
        {"X\xFF", true},
        {"CONX.WAD", true},
        {"COM5.WAD", true},
        {"LPT4", true},
        {"LONGNA~1.WAD", true},
        {"A.B.C", false},
        {"X;Y.WAD", false},
        {"[A].WAD", false},
        {"A=B", false},
        {"X\xE9.WAD", false},
        {"\xC3\xA9T\xC3\xA9.WAD", false},
        {"X\x7F", false},
        {"X\x01.WAD", false},
        {"CON.WAD", false},
        {"CON", false},
        {"con.wad", false},
        {"NUL", false},
        {"AUX.TXT", false},
        {"PRN", false},
        {"COM1.WAD", false},
        {"COM4", false},
        {"LPT1.X", false},
        {"LPT3", false},
        {"CLOCK$.WAD", false},
        {"EMMXXXX0", false},
        {".", false},
        {"..", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(isOpenableName(c.dos), c.openable);
    }
}

// ---- Which entry of a shared name DOSBox opens ---------------------------------------------

// The tmpfs fixture: "a~b.wad", "a..b.wad", "a.b.c.wad", "abcdefghij.wad" made in that order
// (after "zz2.wad" and "zz1.wad" in the larger one), read newest first.
TEST(DosNames, ASharedNameOpensTheEntryThatDosBoxsSearchLandsOn) {
    struct Case {
        const char* what;
        std::vector<std::string> hosts;
        std::vector<std::string> dos;
        std::vector<bool> reached;
    };
    const Case cases[] = {
        {"four files: the search lands on the second of the two",
         {".", "..", "abcdefghij.wad", "a.b.c.wad", "a..b.wad", "a~b.wad"},
         {".", "..", "ABCDEF~1.WAD", "A~1.WAD", "A~1.WAD", "A~B.WAD"},
         {true, true, true, false, true, true}},
        {"two more files after them: on the first",
         {".", "..", "abcdefghij.wad", "a.b.c.wad", "a..b.wad", "a~b.wad", "zz1.wad", "zz2.wad"},
         {".", "..", "ABCDEF~1.WAD", "A~1.WAD", "A~1.WAD", "A~B.WAD", "ZZ1.WAD", "ZZ2.WAD"},
         {true, true, true, true, false, true, true, true}},
        {"no name shared: every entry is reached",
         {".", "..", "long name.wad", "doom.wad"},
         {".", "..", "LONGNA~1.WAD", "DOOM.WAD"},
         {true, true, true, true}},
        {"names DOSBox cannot open still hold their places in its list",
         {".", "..", "abcdefghij.wad", "a.b.c.wad", "a..b.wad", "a~b.wad", "x.y.z", "x.y.q"},
         {".", "..", "ABCDEF~1.WAD", "A~1.WAD", "A~1.WAD", "A~B.WAD", "X.Y.Z", "X.Y.Q"},
         {true, true, true, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> names = assignDosNames(c.hosts);
        EXPECT_EQ(names, c.dos);
        EXPECT_EQ(reachedByName(names), c.reached);
    }
}

// DOSBox's own structure, plainly: each name inserted before the first greater one of the list
// (after its equals), then looked up by a binary search that stops at the first equal entry.
std::vector<bool> reachedInDosBoxsList(const std::vector<std::string>& names) {
    std::vector<std::size_t> list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto place = list.begin();
        while (place != list.end() && names[*place] <= names[i]) {
            ++place;
        }
        list.insert(place, i);
    }
    std::vector<bool> reached(names.size(), false);
    for (const std::string& name : names) {
        long lo = 0;
        long hi = static_cast<long>(list.size()) - 1;
        while (lo <= hi) {
            const long mid = (lo + hi) / 2;
            const std::string& there = names[list[static_cast<std::size_t>(mid)]];
            if (name > there) {
                lo = mid + 1;
            } else if (name < there) {
                hi = mid - 1;
            } else {
                reached[list[static_cast<std::size_t>(mid)]] = true;
                break;
            }
        }
    }
    return reached;
}

TEST(DosNames, TheEntryReachedByASharedNameIsTheOneDosBoxsListGives) {
    std::uint32_t state = 74;
    int shared = 0;
    for (const std::size_t count : {6, 20, 150, 900}) {
        for (int directory = 0; directory < 12; ++directory) {
            const std::vector<std::string> names = assignDosNames(drawnDirectory(state, count));
            SCOPED_TRACE(std::to_string(count) + " names, directory " + std::to_string(directory));
            const std::vector<bool> reached = reachedByName(names);
            EXPECT_EQ(reached, reachedInDosBoxsList(names));
            shared += static_cast<int>(std::count(reached.begin(), reached.end(), false));
        }
    }
    EXPECT_GT(shared, 20); // the drawn directories do share names
}

TEST(DosNames, WildcardsMatchBaseAndExtensionSeparately) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A star accepts the rest of its part, and what follows it there is ignored, so D*X.WAD
    // matches DOOM2.WAD. A question mark also accepts a missing character: DOOM?.WAD matches
    // DOOM.WAD, but W? cannot cover the three letters of WAD. A pattern without a dot asks for an
    // empty extension, which "." and ".." have as well.
    const Case cases[] = {
        {"DOOM2.WAD", "*.WAD", true},
        {"DOOM2.WAD", "*.wad", true},
        {"doom2.wad", "*.WAD", true},
        {"X.WAD", "*.WAD", true},
        {"WADS", "*.WAD", false},
        {"DOOM.WA", "*.WAD", false},
        {"NOEXT", "*.*", true},
        {"NOEXT", "*", true},
        {"DOOM2.WAD", "*", false},
        {"DOOM2.WAD", "*.*", true},
        {"DOOM2.WAD", "DOOM?.WAD", true},
        {"DOOM.WAD", "DOOM?.WAD", true},
        {"DOOM12.WAD", "DOOM?.WAD", false},
        {"DOOM2.WAD", "D*X.WAD", true},
        {"DOOM2.WAD", "DOOM2.W*", true},
        {"DOOM2.WAD", "DOOM2.W?", false},
        {"DOOM2.WAD", "DOOM2.WAD", true},
        {"DOOM2.WAD", "DOOM3.WAD", false},
        {".", "*.*", true},
        {"..", "*.*", true},
        {".", "*.WAD", false},
        {"..", "????????", true},
        {"A.B", "????????.???", true},
    };
    for (const Case& c : cases) {
        // The same name recurs in many rows, so the trace needs the pattern too to tell which row
        // failed.
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        // The name comes first and the pattern second; both are strings, so swapped arguments
        // would still compile.
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches);
    }
}

// A made-up dialect unlike DOSBox's in each of its three rules: a name is cut to 8.3 rather
// than given a numbered alias, '+' becomes '_', and a device name opens while '+' would not.
std::string cutName(std::string_view host) {
    if (host == "." || host == "..") {
        return std::string(host);
    }
    std::string name;
    for (const char c : host) {
        if (c != ' ') {
            name += c == '+' ? '_' : c;
        }
    }
    return platform::dosnames::shortFormOf(name);
}

std::vector<std::string> cutNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names;
    for (const std::string& host : hostNames) {
        names.push_back(cutName(host));
    }
    return names;
}

// Plain when nothing was cut: only the cut names go through cutNames.
bool plainCutName(std::string_view host, std::string& name) {
    name = cutName(host);
    std::string whole(host);
    for (char& c : whole) {
        c = c == '+' ? '_' : platform::dosnames::upperOf(c);
    }
    return name == whole;
}

bool opensCutName(std::string_view dosName) {
    return !dosName.empty() && dosName != "." && dosName != ".." &&
           dosName.find('+') == std::string_view::npos;
}

const platform::dosnames::NamingDialect CutDialect{"cut to 8.3", cutNames, plainCutName,
                                                   opensCutName};

class NamingDialects : public ::testing::Test {
  protected:
    void TearDown() override { platform::dosnames::resetNamingDialect(); }
};

// The DOS layer lists and opens a mounted directory's entries by the dialect in use: DOSBox's
// from the start, the one set in its place, and DOSBox's again after the reset. PLAIN's names
// are named by each dialect's fast path (plainDosName), LONG's by its full rules.
TEST_F(NamingDialects, TheDosLayerNamesEntriesByTheDialectInUse) {
    enum class Step : std::uint8_t { AtStart, Set, Reset };
    struct Case {
        Step step;
        const char* dialect;
        const char* plain;
        const char* longNames;
        const char* longFile; // opens the host file "long file name.wad"
    };
    const Case cases[] = {
        {Step::AtStart, "DOSBox 0.74", "DOOM.WAD X+Y.WAD", "DOOM.WAD LONGFI~1.WAD",
         "C:\\LONG\\LONGFI~1.WAD"},
        {Step::Set, "cut to 8.3", "CON.WAD DOOM.WAD X_Y.WAD", "DOOM.WAD LONGFILE.WAD",
         "C:\\LONG\\LONGFILE.WAD"},
        {Step::Reset, "DOSBox 0.74", "DOOM.WAD X+Y.WAD", "DOOM.WAD LONGFI~1.WAD",
         "C:\\LONG\\LONGFI~1.WAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect);
        if (c.step == Step::Set) {
            platform::dosnames::setNamingDialect(CutDialect);
        } else if (c.step == Step::Reset) {
            platform::dosnames::resetNamingDialect();
        }
        EXPECT_STREQ(platform::dosnames::namingDialect().name, c.dialect);
        testsupport::DosTree tree;
        for (const char* host : {"x+y.wad", "con.wad", "doom.wad"}) {
            tree.write(std::string("c/PLAIN/") + host, host);
        }
        for (const char* host : {"long file name.wad", "doom.wad"}) {
            tree.write(std::string("c/LONG/") + host, host);
        }
        EXPECT_EQ(namesFound("C:\\PLAIN\\*.*"), c.plain);
        EXPECT_EQ(namesFound("C:\\LONG\\*.*"), c.longNames);
        EXPECT_EQ(platform::hostPathOf(c.longFile), tree.path("c/LONG/long file name.wad"));
    }
    EXPECT_EQ(&platform::dosnames::namingDialect(), &platform::dosnames::dosbox::dialect);
}

std::vector<bool> lastOfEachName(const std::vector<std::string>& names) {
    std::vector<bool> reached(names.size());
    std::set<std::string> seen;
    for (std::size_t i = names.size(); i-- > 0;) {
        reached[i] = seen.insert(names[i]).second;
    }
    return reached;
}

const platform::dosnames::NamingDialect CutLastDialect{
    "cut to 8.3, the last of a name opened", cutNames, plainCutName, opensCutName, lastOfEachName};

platform::FileIdentity identityOnDisk(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0);
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Of the host files that share a DOS name, the DOS layer lists, opens and names the one that
// the dialect's lookup reaches, and no other; a file of a name of its own beside them keeps
// that name (a launch of it is never refused as a namesake's).
TEST_F(NamingDialects, OfASharedNameOnlyTheEntryTheDialectReachesIsListedAndOpened) {
    struct Case {
        const platform::dosnames::NamingDialect* dialect;
        bool lastRead; // the entry reached is the last of the name in the directory read
    };
    const Case cases[] = {{&CutDialect, false}, {&CutLastDialect, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect->name);
        platform::dosnames::setNamingDialect(*c.dialect);
        testsupport::DosTree tree;
        for (const char* host : {"longfilename1.wad", "longfilename2.wad", "longfilename3.wad",
                                 "zz2.wad", "zz1.wad"}) {
            tree.write(std::string("c/SHARED/") + host, host);
        }
        std::vector<std::filesystem::path> namesakes; // in the order the directory reads
        for (const auto& entry : std::filesystem::directory_iterator(tree.path("c/SHARED"))) {
            if (entry.path().filename().string().starts_with("longfilename")) {
                namesakes.push_back(entry.path());
            }
        }
        ASSERT_EQ(namesakes.size(), 3U);
        const std::filesystem::path reached = c.lastRead ? namesakes.back() : namesakes.front();

        EXPECT_EQ(namesFound("C:\\SHARED\\*.*"), "LONGFILE.WAD ZZ1.WAD ZZ2.WAD");
        EXPECT_EQ(platform::hostPathOf("C:\\SHARED\\LONGFILE.WAD"), reached);
        for (const std::filesystem::path& namesake : namesakes) {
            SCOPED_TRACE(namesake.filename().string());
            EXPECT_EQ(platform::dosNameFor("C:\\SHARED", identityOnDisk(namesake)),
                      namesake == reached ? "LONGFILE.WAD" : "");
        }
        for (const char* single : {"zz1.wad", "zz2.wad"}) {
            SCOPED_TRACE(single);
            EXPECT_EQ(platform::dosNameFor("C:\\SHARED", identityOnDisk(tree.path(
                                                             std::string("c/SHARED/") + single))),
                      platform::dosnames::upperCased(single));
        }
    }
}

} // namespace
