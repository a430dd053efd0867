// The DOS text helpers: only a-z fold, and a root's backslash is never doubled.
#include <gtest/gtest.h>

#include "core/dos_text.h"

namespace {

TEST(DosText, OnlyAsciiLettersFoldToUpperCase) {
    // Bytes past 0x7F (CP437 letters such as 0x84) and punctuation stay as they are.
    EXPECT_EQ(core::upperCase("doom2-e1m1.wad~\x84z"), "DOOM2-E1M1.WAD~\x84Z");
    EXPECT_EQ(core::upperAscii('`'), '`');
    EXPECT_EQ(core::upperAscii('{'), '{');
}

TEST(DosText, CaseFreeComparisonAndPrefix) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool prefix; // a starts with b
    };
    const Case cases[] = {
        {"-File", "-FILE", true, true},
        {"-FILES", "-FILE", false, true},
        {"-FIL", "-FILE", false, false},
        {"\x84", "\x94", false, false},
        {"", "", true, true},
        {"DOOM", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        EXPECT_EQ(core::equalsIgnoringCase(c.a, c.b), c.equal);
        EXPECT_EQ(core::startsWithIgnoringCase(c.a, c.b), c.prefix);
    }
}

TEST(DosText, JoiningNeverDoublesTheRootBackslash) {
    struct Case {
        const char* directory;
        const char* joined;
    };
    const Case cases[] = {
        {"\\", "\\X.WAD"},
        {"C:\\", "C:\\X.WAD"},
        {"C:\\DOOM", "C:\\DOOM\\X.WAD"},
        {"\\WADS\\", "\\WADS\\X.WAD"},
        {"", "\\X.WAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(core::joinDosPath(c.directory, "X.WAD"), c.joined);
    }
    EXPECT_EQ(core::withBackslash("C:\\DOOM"), "C:\\DOOM\\");
}

} // namespace
