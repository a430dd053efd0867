// What the reader makes of a configuration file: the settings, the run state and the records.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue_records.h"
#include "config/config_reader.h"
#include "core/launch_settings.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::exitCodeOf;
using testsupport::InProcess;

// The WAD directory records as "drive path[ /S]" joined by "; ".
std::string wadDirectories() {
    std::string text;
    for (int i = 0; i < catalogue::wadDirectoryCount; ++i) {
        // Every slot below the count must hold a record, as the pointer is dereferenced unchecked.
        // The drive prints as a number with A: as 1, and 0 stands for the start drive or a path
        // without a drive: started from C:, C:\DOOM\WADS gives "0 \DOOM\WADS" and D:\LEVELS gives
        // "4 \LEVELS".
        const auto& record = *catalogue::wadDirectories[static_cast<std::size_t>(i)];
        text += (i > 0 ? "; " : "") + std::to_string(record.drive) + " " + record.path +
                (record.searchSubdirs != 0 ? " /S" : "");
    }
    return text;
}

// The AUTOINCLUDE records as "drive directory|fileName" joined by "; ".
std::string autoIncludes() {
    std::string text;
    for (int i = 0; i < catalogue::autoIncludeCount; ++i) {
        const auto& record = *catalogue::autoIncludes[static_cast<std::size_t>(i)];
        text += (i > 0 ? "; " : "") + std::to_string(record.drive) + " " + record.directory + "|" +
                record.fileName;
    }
    return text;
}

// Every other output of the reader in one line.
std::string settings() {
    const core::LaunchSettings& s = core::settings;
    const core::SetupState& r = core::setup;
    std::string switches;
    // Switches are listed in table order, not file order, so "-NOMUSIC -nojoy" gives
    // "-NOJOY,-NOMUSIC". The comma depends on the text gathered so far because disabled rows are
    // skipped.
    for (const core::ExtraSwitch& row : core::extraSwitches) {
        if (row.enabled) {
            switches += std::string(switches.empty() ? "" : ",") + row.switchText;
        }
    }
    return "skill " + std::to_string(s.skill) + " play " +
           std::to_string(core::itemOf(s.playType)) + " nodes " + std::to_string(s.nodes) +
           " com " + std::to_string(s.comPort) + " dm " + std::to_string(s.deathmatch) +
           " version " + std::to_string(s.doomVersion) + " nosearch " + std::to_string(r.noSearch) +
           " sort " + std::to_string(r.sortFiles) + "/" + std::to_string(r.sortByName) + " info " +
           r.wadInfoFileName + " doom " + std::to_string(r.doomDrive) + " " + r.doomDirectory +
           " switches " + switches;
}

// Must match the output of settings() byte for byte, including the space left when no switch is
// enabled. Some cases replace only the skill: "skill 3" is 7 characters, so "skill 2" +
// Defaults.substr(7) changes that one value. Keep the skill first and one digit long.
const std::string Defaults =
    "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 0 sort 0/1 info WADS.DSC doom 0 . "
    "switches ";

// Reads a configuration text from the start directory, C:\GAMES unless told otherwise, with D:
// mounted too.
struct ReaderRun {
    // Members are destroyed in reverse order, so the directory tree outlives the run that works in
    // it.
    DosTree tree;
    InProcess run;

    // Returns -1 when the reader comes back normally, otherwise the exit code with which it ended
    // the run.
    int read(const std::string& text, const std::string& start = "c/GAMES") {
        tree.mount('D');
        tree.write(start + "/KESTREL.CFG", text);
        tree.startIn(start);
        // Drive and directory are taken after startIn, since they describe the place the program
        // was started from. The reader's drive numbers depend on them: c:\doom\wads is drive 0
        // when started on C: but 3 when started on D:.
        core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
        core::start.startDirectory = platform::currentDirectory();
        core::start.configFileName = "KESTREL.CFG";
        return exitCodeOf([] { config::readConfiguration(); });
    }
};

struct Case {
    std::string name;
    std::string config;
    std::string wadDirectories;
    // Fields left out of a case's braces take these defaults, so a case states only what differs:
    // no AUTOINCLUDE records, untouched settings, a start on C:.
    std::string autoIncludes = "";
    std::string settings = Defaults;
    std::string start = "c/GAMES";
};

// The second WADDIR path stands on a line of its own and four keywords share another, so line ends
// count as plain whitespace and a list runs on until another keyword.
const char* const ExampleFile = "#settings for the network game\r\n"
                                "DOOMDIR C:\\DOOM\r\n"
                                "DOOMVERSION 1.666\r\n"
                                "WADDIR C:\\DOOM\\WADS /S\r\n"
                                "       D:\\LEVELS\r\n"
                                "AUTOINCLUDE C:\\DOOM\\WADS\\MYMAP.WAD\r\n"
                                "SETSKILL 4   SETPLAYTYPE IPX   SETNODES 3   SETCOMPORT 2\r\n"
                                "DEATHMATCH\r\n"
                                "NOSEARCH\r\n"
                                "ADDSWITCHES -NOMUSIC -nojoy\r\n"
                                "SORTFILES NAME\r\n"
                                "WADINFOFILE C:\\DOOM\\WADS.DSC\r\n";

// Drops each CR, so the LF variant of the example is compared with the same expected records as
// the CR LF one.
std::string lf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Gives "P0 P1 P2 " for 3. The names are short enough to escape the 8.3 cut, and each carries its
// index, so a lost or reordered path shows up.
std::string numberedPaths(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "P" + std::to_string(i) + " ";
    }
    return text;
}

// The version is the number after the point, so 1.666 becomes 666 and 1.2 becomes 2. The sort pair
// is on/by name: SORTFILES NAME gives 1/1, SORTFILES info gives 1/0.
const std::string ExampleSettings =
    "skill 4 play 2 nodes 3 com 2 dm 1 version 666 nosearch 1 sort 1/1 info C:\\DOOM\\WADS.DSC "
    "doom 0 \\DOOM switches -NOJOY,-NOMUSIC";

// Each text is read in a run of its own, then both lists and the settings line are compared in
// full, so a side effect on an unrelated value fails the case too.
TEST(ConfigReader, FilesGiveTheirRecordsAndSettings) {
    // Inside a list its own keyword is a path: "WADDIR A B WADDIR C" yields a record named WADDIR,
    // and AUTOINCLUDE repeated in its list is cut to AUTOINCL. Another keyword closes the list,
    // yet a /S or -S opening a later list still marks the last record, so "WADDIR A NOSEARCH
    // WADDIR -S /s" gives "0 A /S". With no WADDIR path the DOOMDIR becomes the one record, or "."
    // without it. The string after \xFF is split because a hex escape would otherwise swallow the
    // b.
    const Case cases[] = {
        {"no keywords", "", "0 ."},
        {"comments only", "# one\n#\n   # two", "0 ."},
        {"example, CR LF", ExampleFile, "0 \\DOOM\\WADS /S; 4 \\LEVELS", "0 \\DOOM\\WADS|MYMAP.WAD",
         ExampleSettings},
        {"example, LF", lf(ExampleFile), "0 \\DOOM\\WADS /S; 4 \\LEVELS",
         "0 \\DOOM\\WADS|MYMAP.WAD", ExampleSettings},
        {"no line end after the last token", "DOOMVERSION 1.2\nDEATHMATCH", "0 .", "",
         "skill 3 play 1 nodes 2 com 1 dm 1 version 2 nosearch 0 sort 0/1 info WADS.DSC doom 0 . "
         "switches "},
        {"lower case, C: the start drive", "waddir c:\\doom\\wads /s", "0 \\DOOM\\WADS /S"},
        {"lower case, D: the start drive", "waddir c:\\doom\\wads /s", "3 \\DOOM\\WADS /S", "",
         Defaults, "d/GAMES"},
        {"WADDIR inside the list is a path", "WADDIR A B WADDIR C", "0 A; 0 B; 0 WADDIR; 0 C"},
        {"a second list after another keyword", "WADDIR A SETSKILL 2 WADDIR B /S", "0 A; 0 B /S",
         "", "skill 2" + Defaults.substr(7)},
        {"switch of an earlier list, twice", "WADDIR A NOSEARCH WADDIR -S /s", "0 A /S", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 1 sort 0/1 info "
         "WADS.DSC doom 0 . switches "},
        {"relative, root and cut paths", "WADDIR wads\\ D:\\ ..\\longdirectory\\x",
         "0 WADS; 4 \\; 0 ..\\LONGDIRE\\X"},
        {"WADDIR list may be empty", "WADDIR NOSEARCH", "0 .", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 1 sort 0/1 info WADS.DSC doom 0 . "
         "switches "},
        {"AUTOINCLUDE forms",
         "AUTOINCLUDE mymap.wad \\ROOT.WAD d:\\x\\y.wad AUTOINCLUDE ..\\up.wad", "0 .",
         "0 .|MYMAP.WAD; 0 \\|ROOT.WAD; 4 \\X|Y.WAD; 0 .|AUTOINCL; 0 ..|UP.WAD"},
        {"DOOMDIR on D: is the default WAD directory", "DOOMDIR d:\\games\\doom", "4 \\GAMES\\DOOM",
         "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 0 sort 0/1 info WADS.DSC doom 4 "
         "\\GAMES\\DOOM switches "},
        {"DOOMDIR without a drive as written", "DOOMDIR games\\doom", "0 games\\doom", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 0 sort 0/1 info WADS.DSC doom 0 "
         "games\\doom switches "},
        {"switches, then a keyword", "ADDSWITCHES -nosound -NOMUSIC NOSEARCH", "0 .", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 1 sort 0/1 info WADS.DSC doom 0 . "
         "switches -NOMUSIC,-NOSOUND"},
        {"comments where a token begins", "NOSEARCH #comment WADDIR X\n#\nSORTFILES info", "0 .",
         "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 1 sort 1/0 info WADS.DSC doom "
         "0 . switches "},
        {"fixed arguments whatever they are", "WADINFOFILE NOSEARCH", "0 .", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 0 sort 0/1 info NOSEARCH doom 0 . "
         "switches "},
        {"every whitespace", "SETSKILL\t4\v\fSETPLAYTYPE\r\rALONE", "0 .", "",
         "skill 4" + Defaults.substr(7)},
        {"versions", "DOOMVERSION 1.2 SETSKILL 5 DOOMVERSION 1.0000000000000000000002", "0 .", "",
         "skill 5 play 1 nodes 2 com 1 dm 0 version 2 nosearch 0 sort 0/1 info WADS.DSC doom 0 . "
         "switches "},
        {"version 1.", "DOOMVERSION 1. SETNODES 2 SETCOMPORT 1", "0 .", ""},
        {"IPX from 1.1", "DOOMVERSION 1.1 SETPLAYTYPE ipx SETNODES 4", "0 .", "",
         "skill 3 play 2 nodes 4 com 1 dm 0 version 1 nosearch 0 sort 0/1 info WADS.DSC doom 0 . "
         "switches "},
        {"bytes 128-255 are token characters",
         "WADDIR \x80\xE9 a\xFF"
         "b",
         "0 \x80\xE9; 0 A\xFF"
         "B"},
        {"Ctrl-Z ends the file", "NOSEARCH\x1A SETSKILL 9", "0 .", "",
         "skill 3 play 1 nodes 2 com 1 dm 0 version 0 nosearch 1 sort 0/1 info WADS.DSC doom 0 . "
         "switches "},
        {"token of 127", "WADDIR " + std::string(127, 'a'), "0 AAAAAAAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings and lists are globals and the expected values start from the defaults, so
        // each case needs a new run.
        ReaderRun reader;
        // An ASSERT leaves the whole test, so a case that ends the run also stops the cases after
        // it; the message written by the reader is shown as the reason.
        ASSERT_EQ(reader.read(c.config, c.start), -1) << reader.run.error;
        EXPECT_EQ(wadDirectories(), c.wadDirectories);
        EXPECT_EQ(autoIncludes(), c.autoIncludes);
        EXPECT_EQ(settings(), c.settings);
        // Cut names, an empty list or a repeated switch must pass without a message.
        EXPECT_EQ(reader.run.error, "");
    }
}

TEST(ConfigReader, FourHundredWadDirPathsAreAllKept) {
    ReaderRun reader;
    ASSERT_EQ(reader.read("WADDIR " + numberedPaths(400)), -1) << reader.run.error;
    // 400 paths fill the list exactly to its limit, and index 399 is the last slot, so this also
    // shows that the order of the file is kept.
    ASSERT_EQ(catalogue::wadDirectoryCount, catalogue::MaxWadDirectories);
    EXPECT_EQ(catalogue::wadDirectories[399]->path, "P399");
}

TEST(ConfigReader, MissingDefaultFileLeavesTheDefaults) {
    // ReaderRun is not used here because its read() always writes the configuration file.
    DosTree tree;
    InProcess run;
    tree.startIn("c/GAMES");
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    core::start.configFileName = "KESTREL.CFG";
    // With the default file name a missing file is no error: the reader returns normally and still
    // supplies the "." record.
    ASSERT_EQ(exitCodeOf([] { config::readConfiguration(); }), -1);
    EXPECT_EQ(wadDirectories(), "0 .");
    EXPECT_EQ(settings(), Defaults);
}

} // namespace
