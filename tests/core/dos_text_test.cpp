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

// Text of the launch files reaches the terminal only this way: no control byte, no line past
// MaxShownText characters, and an escape never split by the cut.
TEST(DosText, ShownTextEscapesEveryByteButPrintableAsciiAndCutsLongText) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::string longest(core::MaxShownText, 'A');
    const Case cases[] = {
        {"plain DOS path", "C:\\DOOM\\WADS\\MAP~1.WAD", "C:\\DOOM\\WADS\\MAP~1.WAD"},
        {"escape sequences and a bell", "a\x1b]0;t\x07\x1b[2J", "a\\x1B]0;t\\x07\\x1B[2J"},
        {"line ends, NUL, DEL and bytes past 0x7E", std::string("\r\n\0\x7f\x84\xc3\xa9", 7),
         "\\x0D\\x0A\\x00\\x7F\\x84\\xC3\\xA9"},
        {"exactly the most is kept whole", longest, longest},
        {"one more is cut", longest + "B", std::string(core::MaxShownText - 3, 'A') + "..."},
        {"the cut never splits an escape", std::string(core::MaxShownText - 5, 'A') + "\x1b\x1b",
         std::string(core::MaxShownText - 5, 'A') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::shownText(c.text), c.shown);
        EXPECT_LE(core::shownText(c.text).size(), core::MaxShownText);
    }
    const std::string huge(16u << 20, 'A');
    EXPECT_EQ(core::shownText(huge).size(), core::MaxShownText);
    EXPECT_EQ(core::escapedText("a\x1b"
                                "b"),
              "a\\x1Bb");
}

} // namespace
