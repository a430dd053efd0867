// The WAD info file: the lines the writer makes, what the reader takes from them, and the
// reader's answers to damaged or foreign lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "catalogue/summary_text.h"
#include "catalogue/wad_info_file.h"
#include "catalogue_fixture.h"

namespace {

using namespace catalogue;
using cattest::CatalogueTest;
using testsupport::exitCodeOf;

// Every entry as "drive directory fileName|displayName|infoText|" lines.
std::string entriesWithTexts() {
    // Each line ends in the selected field, so an entry that is not selected ends in two bars.
    // Comparing this one string checks the number of entries, their order and their texts
    // together.
    std::string text;
    for (int i = 0; i < entryCount; ++i) {
        const WadEntry& e = cattest::entry(i);
        text += std::to_string(e.drive) + " " + e.directory + " " + e.fileName + "|" +
                e.displayName + "|" + e.infoText + "|" + (e.selected ? "selected" : "") + "|\n";
    }
    return text;
}

// A text padded with blanks to the 16 characters of an infoText.
std::string text(const std::string& start) {
    // start must have at most 16 characters. The subtraction is unsigned, so a longer one would
    // wrap to a huge count and the string constructor would throw.
    return start + std::string(16 - start.size(), ' ');
}

// Keeps a catalogue in memory and a WADS.DSC in the test's directory tree. read() and write() give
// -1 when the call comes back normally and 1 when it ends the run with a message in run.error,
// which is why the tests print run.error when a -1 fails to come.
class WadInfoFile : public CatalogueTest {
  protected:
    void SetUp() override {
        // The info file's name is relative, so it is found in the current directory. That is
        // C:\GAMES here, the place where both infoFile() helpers put and fetch the file as
        // c/GAMES/WADS.DSC.
        startIn("c/GAMES");
        core::setup.wadInfoFileName = "WADS.DSC";
    }
    int read() {
        return exitCodeOf([] { readWadInfoFile(); });
    }
    int write() {
        return exitCodeOf([] { writeWadInfoFile(core::setup.wadInfoFileName); });
    }
    // The bytes go to the file as given, so each test chooses its own line ends, zero bytes and
    // Ctrl-Z.
    void infoFile(const std::string& bytes) { tree.write("c/GAMES/WADS.DSC", bytes); }
    std::string infoFile() const { return tree.read("c/GAMES/WADS.DSC"); }
};

// The writer pads a summary to 16 characters but does not cut a longer one. The reader takes 16
// characters starting with the blank after the file name, which leaves room for 15 of the summary:
// "E1M1-2,4-5,7-8sm" comes back without its "m".
TEST_F(WadInfoFile, WrittenLinesReadBackAsABlankAndFifteenCharacters) {
    WadEntry& a = addEntry(0, ".", "A.WAD");
    // Bit 0 of mapMask is E1M1, and each episode takes nine bits. 0x7 therefore sets maps 1 to 3,
    // 0xDB (binary 11011011) sets 1, 2, 4, 5, 7 and 8, and 0x155 sets the odd maps, which a shift
    // by 9 moves to episode 2.
    a.mapMask = 0x7; // E1M1-3: 10 characters
    WadEntry& b = addEntry(3, "\\WADS\\NEW", "BB.WAD");
    b.mapMask = 0xDB;                        // E1M1-2,4-5,7-8: 14 characters
    b.contentKinds = KindSounds | KindMusic; // ... and two letters make 16
    WadEntry& c = addEntry(0, "\\WADS", "CCCCCCCC.WAD");
    c.contentKinds = KindMusic;
    WadEntry& d = addEntry(0, "\\WADS", "D.WAD");
    d.mapMask = 0x155 | (0x155 << 9); // E1M1,3,5,7,9E2M1,3,5,7,9: longer than 16
    d.contentKinds = KindGraphics;

    ASSERT_EQ(write(), -1) << run.error;
    EXPECT_EQ(infoFile(), "0 . A.WAD E1M1-3          \r\n"
                          "3 \\WADS\\NEW BB.WAD E1M1-2,4-5,7-8sm\r\n"
                          "0 \\WADS CCCCCCCC.WAD music           \r\n"
                          "0 \\WADS D.WAD E1M1,3,5,7,9E2M1,3,5,7,9g\r\n");

    // Without this, an entry the reader failed to match could keep a text from before and still
    // look right.
    for (int i = 0; i < entryCount; ++i) {
        cattest::entry(i).infoText = "stale";
    }
    ASSERT_EQ(read(), -1) << run.error;
    // The last entry shows the cut: "E1M1,3,5,7,9" is 12 characters, so only "E2M" of the second
    // episode fits into the 15 that remain after the blank.
    EXPECT_EQ(entriesWithTexts(), "0 . A.WAD|A       | E1M1-3         ||\n"
                                  "3 \\WADS\\NEW BB.WAD|BB      | E1M1-2,4-5,7-8s||\n"
                                  "0 \\WADS CCCCCCCC.WAD|CCCCCCCC| music          ||\n"
                                  "0 \\WADS D.WAD|D       | E1M1,3,5,7,9E2M||\n");
}

// Every case runs against the same three entries, and a text left blank shows that no line reached
// that entry. B.WAD is the one on drive 3, so lines that differ only in the drive number must
// miss.
TEST_F(WadInfoFile, LinesSetTheTextsOfTheEntriesTheyName) {
    struct Case {
        const char* what;
        std::string file;
        std::string texts; // infoText of A.WAD (drive 0), B.WAD (drive 3), C.WAD (drive 0)
    };
    const std::string blank = text("");
    // Literals are broken after \x1A because a hex escape takes in every hex digit that follows,
    // and a "0", "c" or "A" would become part of it. The text with zero bytes is given its length,
    // two lines of 21 bytes, since a plain C string would end at the first zero. In the expected
    // texts CR LF has become one newline, while a CR with no LF after it stays.
    const Case cases[] = {
        {"letter case of the names is ignored", "0 \\wads a.Wad  E1M1           x\r\n",
         text("  E1M1") + "|" + blank + "|" + blank},
        {"a short text keeps its newline and is filled with blanks", "0 \\WADS A.WAD E1\r\n",
         text(" E1\n") + "|" + blank + "|" + blank},
        {"a last line without a line end", "0 \\WADS A.WAD -         sm",
         text(" -         sm") + "|" + blank + "|" + blank},
        {"the later of two lines wins",
         "0 \\WADS A.WAD first           \r\n0 \\WADS A.WAD second          \r\n",
         text(" second") + "|" + blank + "|" + blank},
        {"drive 3 is not drive 0",
         "3 \\WADS A.WAD three\r\n0 \\WADS B.WAD zero\r\n3 \\WADS B.WAD three\r\n",
         blank + "|" + text(" three\n") + "|" + blank},
        {"unknown files are ignored", "0 \\WADS GONE.WAD x\r\n0 . C.WAD x\r\n",
         blank + "|" + blank + "|" + blank},
        {"blanks and empty lines between lines",
         "\r\n   0   \\WADS   C.WAD  c\r\n\r\n\t0 \\WADS A.WAD a\n",
         text(" a\n") + "|" + blank + "|" + text("  c\n")},
        {"a drive word with letters after its number", "3x \\WADS B.WAD b\r\n",
         blank + "|" + text(" b\n") + "|" + blank},
        {"a zero byte ends a word's text, not the word",
         std::string("0 \\WADS A.WAD\0OLD a\r\n0 \\WADS\0OLD C.WAD c\r\n", 42),
         text(" a\n") + "|" + blank + "|" + text(" c\n")},
        {"Ctrl-Z ends the file",
         "0 \\WADS A.WAD a\r\n\x1A"
         "0 \\WADS C.WAD c\r\n",
         text(" a\n") + "|" + blank + "|" + blank},
        {"Ctrl-Z inside a summary",
         "0 \\WADS A.WAD ab\x1A"
         "cd\r\n0 \\WADS C.WAD c\r\n",
         text(" ab") + "|" + blank + "|" + blank},
        {"Ctrl-Z inside a name",
         "0 \\WADS C.W\x1A"
         "AD c\r\n0 \\WADS A.WAD a\r\n",
         blank + "|" + blank + "|" + blank},
        {"Ctrl-Z in the rest of a long line",
         "0 \\WADS A.WAD 0123456789ABCDEFx\x1A"
         "y\r\n0 \\WADS C.WAD c\r\n",
         text(" 0123456789ABCDE") + "|" + blank + "|" + blank},
        {"the rest of a long line, lone CRs in it, is passed over to its end",
         "0 \\WADS A.WAD 0123456789ABCDEF\rG\r\rH\r\n0 \\WADS C.WAD c\r\n",
         text(" 0123456789ABCDE") + "|" + blank + "|" + text(" c\n")},
        {"a line longer than several blocks",
         "0 \\WADS A.WAD a" + std::string(200000, 'x') + "\r\n0 \\WADS C.WAD c\r\n",
         text(" a" + std::string(14, 'x')) + "|" + blank + "|" + text(" c\n")},
        {"CRs inside a summary stay, CR LF ends it",
         "0 \\WADS A.WAD a\rb\r\r\n0 \\WADS C.WAD c\r\n",
         text(" a\rb\r\n") + "|" + blank + "|" + text(" c\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entries are found by index below, so each case must start from an empty catalogue. The
        // three calls of addEntry then give A.WAD, B.WAD and C.WAD the indexes 0, 1 and 2, with
        // blank texts.
        releaseCatalogue();
        addEntry(0, "\\WADS", "A.WAD");
        addEntry(3, "\\WADS", "B.WAD");
        addEntry(0, "\\WADS", "C.WAD");
        infoFile(c.file);
        ASSERT_EQ(read(), -1) << run.error;
        EXPECT_EQ(cattest::entry(0).infoText + "|" + cattest::entry(1).infoText + "|" +
                      cattest::entry(2).infoText,
                  c.texts);
    }
}

// Lines of the file that name no entry, of exactly length bytes (at least 16) in all.
std::string fillerLines(std::size_t length) {
    // The fixed part is 16 bytes: 14 for the drive, directory, name and their blanks, and 2 for CR
    // LF. A smaller count would wrap in the unsigned subtraction.
    const auto line = [](std::size_t bytes) {
        return "0 \\WADS F.WAD " + std::string(bytes - 16, 'x') + "\r\n";
    };
    std::string lines;
    // Stopping at 200 or fewer keeps the last line long enough. Once the loop has run, 101 to 200
    // bytes remain, so the final line never falls below the 16 it needs. For 300 it adds one line
    // of 100 and then one of 200.
    while (length - lines.size() > 200) {
        lines += line(100);
    }
    return lines + line(length - lines.size());
}

// The file is read in large blocks: text mode's CR LF, a lone CR, Ctrl-Z and words read the
// same wherever a block ends, at any of the sizes a block could have.
TEST_F(WadInfoFile, CharactersReadTheSameAcrossTheEndOfABlock) {
    struct Case {
        const char* what;
        std::string lines;
        char atBoundary;   // the first byte of lines with this value is the first of a block
        std::string texts; // infoText of A.WAD and C.WAD
    };
    const std::string blank = text("");
    const Case cases[] = {
        {"CR LF split", "0 \\WADS A.WAD a\r\n", '\n', text(" a\n") + "|" + blank},
        {"a lone CR before the block's first byte", "0 \\WADS A.WAD a\rb\r\n", 'b',
         text(" a\rb\n") + "|" + blank},
        {"Ctrl-Z first in a block",
         "0 \\WADS A.WAD a\r\n\x1A"
         "0 \\WADS C.WAD c\r\n",
         '\x1A', text(" a\n") + "|" + blank},
        {"a CR before Ctrl-Z",
         "0 \\WADS A.WAD a\r\x1A"
         "0 \\WADS C.WAD c\r\n",
         '\x1A', text(" a\r") + "|" + blank},
        {"a name split", "0 \\WADS C.WAD c\r\n", '.', blank + "|" + text(" c\n")},
        {"a summary split", "0 \\WADS C.WAD 0123456789ABCDEF\r\n", '9',
         blank + "|" + text(" 0123456789ABCDE")},
        {"a directory split", "0 \\WADS C.WAD c\r\n", 'S', blank + "|" + text(" c\n")},
        {"the rest of a long line split",
         "0 \\WADS C.WAD 0123456789ABCDEFxyz\r\n0 \\WADS A.WAD a\r\n", 'y',
         text(" a\n") + "|" + text(" 0123456789ABCDE")},
        {"a CR in the rest of a line before the block's first byte",
         "0 \\WADS C.WAD 0123456789ABCDEFx\r\n0 \\WADS A.WAD a\r\n", '\n',
         text(" a\n") + "|" + text(" 0123456789ABCDE")},
        {"Ctrl-Z in the rest of a line first in a block",
         "0 \\WADS C.WAD 0123456789ABCDEFx\x1A"
         "0 \\WADS A.WAD a\r\n",
         '\x1A', blank + "|" + text(" 0123456789ABCDE")},
    };
    for (const std::size_t boundary :
         {std::size_t{4096}, std::size_t{65536}, std::size_t{131072}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(boundary));
            releaseCatalogue();
            addEntry(0, "\\WADS", "A.WAD");
            addEntry(0, "\\WADS", "C.WAD");
            // This is the offset of the chosen byte within the case's own lines, and the filler is
            // shortened by it. In "0 \WADS A.WAD a" with CR LF the newline is at offset 16, so
            // 4080 bytes of filler put it at 4096.
            const std::size_t before = c.lines.find(c.atBoundary);
            ASSERT_NE(before, std::string::npos);
            // The filler at the end keeps the case's lines from being the end of the file, so the
            // end of a block and the end of the data are tested apart. F.WAD is not in the
            // catalogue, so filler changes no text.
            const std::string file = fillerLines(boundary - before) + c.lines + fillerLines(300);
            // Guards the arithmetic above: if the filler were one byte off, the case could pass
            // without ever splitting anything.
            ASSERT_EQ(file[boundary], c.atBoundary);
            infoFile(file);
            ASSERT_EQ(read(), -1) << run.error;
            EXPECT_EQ(cattest::entry(0).infoText + "|" + cattest::entry(1).infoText, c.texts);
        }
    }
}

// A file of a full catalogue's thousand lines takes one read.
TEST_F(WadInfoFile, AThousandLinesAreReadAtOnce) {
    std::string lines;
    for (int i = 0; i < 1000; ++i) {
        lines += "0 \\WADS\\SUB" + std::to_string(i % 10) + " W" + std::to_string(i) +
                 ".WAD E1M1-9 sm           \r\n";
    }
    infoFile(lines);
    // With noSearch set the entries come from the lines themselves, so none has to be added first.
    core::setup.noSearch = true;
    // The counters run on through the program, so only their difference belongs to this call. They
    // are taken after the file has been written.
    const platform::BlockReadCounts before = platform::blockReadCounts();
    ASSERT_EQ(read(), -1) << run.error;
    EXPECT_EQ(entryCount, 1000);
    EXPECT_EQ(platform::blockReadCounts().reads - before.reads, 1U);
    // As many bytes as the file holds means that none was fetched twice.
    EXPECT_EQ(platform::blockReadCounts().bytes - before.bytes, lines.size());
}

// Entries 0 and 2 have the same drive, directory and name. A line for that name goes to the first
// of them, and the second keeps its blanks.
TEST_F(WadInfoFile, AFileListedTwiceGetsItsTextOnItsFirstEntryOnly) {
    addEntry(0, "\\WADS", "A.WAD");
    addEntry(0, "\\WADS", "B.WAD");
    addEntry(0, "\\WADS", "A.WAD"); // the same directory searched twice
    infoFile("0 \\WADS A.WAD a\r\n0 \\WADS B.WAD b\r\n");
    ASSERT_EQ(read(), -1) << run.error;
    EXPECT_EQ(cattest::entry(0).infoText, text(" a\n"));
    EXPECT_EQ(cattest::entry(1).infoText, text(" b\n"));
    EXPECT_EQ(cattest::entry(2).infoText, text(""));

    // A file written from this catalogue lists the second A.WAD in its own place, after B.WAD.
    for (int i = 0; i < entryCount; ++i) {
        // Clears the first read's texts, so that what is checked below can only come from the
        // second file.
        cattest::entry(i).infoText = text("");
    }
    infoFile("0 \\WADS A.WAD a\r\n0 \\WADS B.WAD b\r\n0 \\WADS A.WAD c\r\n");
    ASSERT_EQ(read(), -1) << run.error;
    // Both A.WAD lines reach entry 0, where the later one replaces "a" with "c". The third line is
    // not handed on to entry 2, although it stands in that entry's place.
    EXPECT_EQ(cattest::entry(0).infoText, text(" c\n"));
    EXPECT_EQ(cattest::entry(1).infoText, text(" b\n"));
    EXPECT_EQ(cattest::entry(2).infoText, text(""));
}

// A catalogue whose file is larger than the writer's buffer: the file holds every line, CR LF
// included, and reads back into the same texts.
TEST_F(WadInfoFile, AFileLargerThanTheWriteBufferIsWrittenWholeAndReadsBack) {
    std::string expected;
    for (int i = 0; i < MaxWadEntries; ++i) {
        // The long directory is there for size: at 124 characters it makes each line at least 152
        // bytes, while it stays below the 129 characters the reader still accepts for a directory.
        const std::string directory = "\\" + std::string(120, static_cast<char>('A' + i % 26)) +
                                      "\\D" + std::to_string(i % 7);
        const std::string name = "F" + std::to_string(i) + ".WAD";
        WadEntry& entry = addEntry(static_cast<std::uint8_t>(i % 3), directory, name);
        // The product wraps in unsigned arithmetic and spreads the masks over many patterns, so
        // summaries of very different lengths occur. The mask keeps 27 bits, three episodes of
        // nine maps, and entry 0 gets no map at all.
        entry.mapMask = static_cast<std::uint32_t>(i) * 2654435761U & 0x7FFFFFF;
        // Runs through every combination of the low six bits.
        entry.contentKinds = static_cast<std::uint8_t>(i % 64);
        std::string summary(summaryTextOf(entry).text());
        // Pads to 16 but never shortens, as the writer does. Taking the summary's size alone would
        // leave short ones unpadded, and a plain 16 would cut the long ones.
        summary.resize(std::max<std::size_t>(summary.size(), 16), ' ');
        expected += std::to_string(i % 3) + " " + directory + " " + name + " " + summary + "\r\n";
    }
    // Makes sure the test still does its work: a shorter file might fit the buffer, and the
    // writer's handling of a full one would go untested.
    ASSERT_GT(expected.size(), std::size_t{2 * 64 * 1024});
    ASSERT_EQ(write(), -1) << run.error;
    EXPECT_EQ(infoFile(), expected);

    for (int i = 0; i < entryCount; ++i) {
        cattest::entry(i).infoText = "stale";
    }
    ASSERT_EQ(read(), -1) << run.error;
    for (int i = 0; i < entryCount; ++i) {
        std::string summary(summaryTextOf(cattest::entry(i)).text());
        summary.resize(std::max<std::size_t>(summary.size(), 16), ' ');
        ASSERT_EQ(cattest::entry(i).infoText, " " + summary.substr(0, 15)) << i;
    }
}

// Each line carries its own number as its summary, so a line that reached the wrong entry shows up
// as a wrong number. The names in the file are in lower case, so the match must ignore case for
// every entry, not only for a chosen few.
TEST_F(WadInfoFile, EveryEntryOfAFullCatalogueFindsItsLineInAnyOrder) {
    std::string lines;
    for (int i = 0; i < MaxWadEntries; ++i) {
        const std::string name = "F" + std::to_string(i) + ".WAD";
        addEntry(static_cast<std::uint8_t>(i % 3), "\\D" + std::to_string(i % 7), name);
        // The first line names the last entry, and so on down to entry 0. A reader that only
        // looked onward from its last match would miss nearly all of them.
        const int line = MaxWadEntries - 1 - i; // the file lists them in reverse
        lines += std::to_string(line % 3) + " \\d" + std::to_string(line % 7) + " f" +
                 std::to_string(line) + ".wad " + std::to_string(line) + "\r\n";
    }
    infoFile(lines);
    ASSERT_EQ(read(), -1) << run.error;
    for (int i = 0; i < MaxWadEntries; ++i) {
        ASSERT_EQ(cattest::entry(i).infoText, text(" " + std::to_string(i) + "\n")) << i;
    }
}

// Here the file alone decides what is in the catalogue, so each line is checked before it becomes
// an entry. Drives 0 to 26 are taken. 27 and -1 are refused, and so is 259, which would turn into
// drive 3 if it were cut to eight bits.
TEST_F(WadInfoFile, NosearchBuildsTheCatalogueFromUsableLinesInFileOrder) {
    // Three words of this length stand in one line, far beyond any field. That line must be
    // dropped as a whole, and the line for LAST.WAD after it must still be read from its start.
    const std::string huge(100000, 'X');
    infoFile("0 \\WADS Z.WAD E1M1           \r\n"
             "4 . a.wad music           \r\n"
             "27 \\WADS DRIVE27.WAD x\r\n"
             "259 \\WADS DRIVE259.WAD x\r\n"
             "-1 \\WADS NEGATIVE.WAD x\r\n"
             "0 \\" +
             std::string(128, 'D') +
             " LONGEST.WAD x\r\n"
             "0 \\" +
             std::string(129, 'D') +
             " TOOLONG.WAD x\r\n"
             "0 \\WADS ABCDEFGH.WAD ok\r\n"
             "0 \\WADS ABCDEFGHI.WAD x\r\n"
             "0 \\WADS .WAD x\r\n"
             "0 \\WADS A.WA x\r\n" +
             // A zero byte ends the name's text at four characters (found by fuzzing).
             std::string("0 \\WADS AAE\xE0\0 x\r\n", 17) + "0 " + huge + " " + huge + " " + huge +
             "\r\n"
             "26 \\WADS LAST.WAD");
    core::setup.noSearch = true;
    ASSERT_EQ(read(), -1) << run.error;
    // The longest directory accepted is a backslash and 128 letters, 129 characters; one more is
    // refused. Names keep the case they have in the file, as "a.wad" shows. LAST.WAD has neither
    // summary nor line end and still becomes an entry, with a blank text.
    EXPECT_EQ(entriesWithTexts(), "0 \\WADS Z.WAD|Z       |" + text(" E1M1") +
                                      "||\n"
                                      "4 . a.wad|a       |" +
                                      text(" music") +
                                      "||\n"
                                      "0 \\" +
                                      std::string(128, 'D') + " LONGEST.WAD|LONGEST |" +
                                      text(" x\n") +
                                      "||\n"
                                      "0 \\WADS ABCDEFGH.WAD|ABCDEFGH|" +
                                      text(" ok\n") +
                                      "||\n"
                                      "26 \\WADS LAST.WAD|LAST    |" +
                                      text("") + "||\n");
}

TEST_F(WadInfoFile, NosearchSkipsLinesThatNameNoDosFile) {
    // A line of a hand-written file must name a DOS directory and an 8.3 name: a host '/' or a
    // control character would lead elsewhere than the DOS path says, and a name DOS cannot hold
    // names no file a DOS program could open.
    struct Case {
        const char* directory;
        const char* fileName;
        bool usable;
    };
    const Case cases[] = {
        {"\\WADS", "X+Y.WAD", true},      {"\\WADS", "NOEXT", true},
        {"\\WADS", "LONGNA~1.WAD", true}, {"\\WADS/..", "X.WAD", false},
        {"/etc", "X.WAD", false},         {"\\WA\x01DS", "X.WAD", false},
        {"\\WA\x7f", "X.WAD", false},     {"\\WADS", "A.B.WAD", false},
        {"\\WADS", "X.WADS", false},      {"\\WADS", "X\x7f.WAD", false},
        {"\\WADS", "X?.WAD", false},      {"\\WADS", "X|Y.WAD", false},
        {"\\WADS", "X\"Y.WAD", false},    {"\\WADS", "KESTREL.CFG", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " " + c.fileName);
        // The second line keeps the catalogue from being empty, which would end the run, and shows
        // that a refused line does not take the next one with it.
        infoFile(std::string("0 ") + c.directory + " " + c.fileName + " x\r\n" +
                 "0 \\WADS LAST.WAD x\r\n");
        core::setup.noSearch = true;
        ASSERT_EQ(read(), -1) << run.error;
        const std::string entries = entriesWithTexts();
        // The name is looked for in the whole listing, so it must not occur inside "LAST.WAD", or
        // a refused line would seem to be accepted.
        EXPECT_EQ(entries.find(c.fileName) != std::string::npos, c.usable) << entries;
        EXPECT_NE(entries.find("LAST.WAD"), std::string::npos) << entries;
        // Otherwise the LAST.WAD of one case could satisfy the check of the next.
        releaseCatalogue();
    }
}

// Lines past the thousandth are dropped without a message, and the entries kept are the first ones
// in the file, F0 to F999.
TEST_F(WadInfoFile, NosearchTakesAThousandLinesAndIgnoresTheRest) {
    std::string lines;
    for (int i = 0; i < 1005; ++i) {
        lines += "0 . F" + std::to_string(i) + ".WAD x\r\n";
    }
    infoFile(lines);
    core::setup.noSearch = true;
    ASSERT_EQ(read(), -1) << run.error;
    EXPECT_EQ(entryCount, 1000);
    EXPECT_EQ(cattest::entry(999).fileName, "F999.WAD");
}

// Both ways to an empty catalogue end alike. With noSearch the file has no lines to build from;
// without it the file has a line, but no entry was added for it to match.
TEST_F(WadInfoFile, AnEmptyCatalogueDeletesTheFileAndEndsTheRun) {
    for (const std::uint8_t noSearch : {1, 0}) {
        SCOPED_TRACE(noSearch);
        infoFile(noSearch ? "" : "0 . GONE.WAD x\r\n");
        core::setup.noSearch = noSearch;
        run.error.clear();
        EXPECT_EQ(read(), 1);
        EXPECT_EQ(run.error, "No WAD files found!\n");
        EXPECT_FALSE(tree.exists("c/GAMES/WADS.DSC"));
    }
}

TEST_F(WadInfoFile, FilesThatCannotBeReadOrWrittenEndTheRun) {
    // No info file has been written yet, and the catalogue is empty too. The failed read is what
    // gets reported, not the missing WAD files.
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(run.error, "ERROR - Drive read error\n");

    struct Case {
        const char* what;
        const char* fileName;
    };
    const Case cases[] = {
        {"no such directory", "NOWHERE\\WADS.DSC"},
        {"a directory stands in the way", "INFODIR"},
    };
    tree.makeDirectory("c/GAMES/INFODIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each write that fails ends the run, so an entry is added anew for every case.
        addEntry(0, ".", "A.WAD");
        core::setup.wadInfoFileName = c.fileName;
        run.error.clear();
        EXPECT_EQ(write(), 1);
        EXPECT_EQ(run.error, "ERROR - Cannot write WAD info file\n");
        // A failed write must not leave the program in another directory, not even when the file's
        // path names one.
        EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
    }
}

} // namespace
