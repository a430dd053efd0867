// Network games: what --host and --join make of a launch in DOSBox and in a port, the
// fingerprint every node prints, and the command lines and launches that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"
#include "platform/dos_names_dosboxx.h"
#include "play/network_game.h"
#include "play/play_flow.h"
#include "play/play_options.h"
#include "play/scratch_run.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using Words = std::vector<std::string>;

// Runs network launches from the command-line words to the printed result, and checks the helpers
// that describe a game to its players. play() writes START.BAT and START.OPT into a temporary
// tree, lets readPlayOptions parse the words and startLaunch act on them, and returns the exit
// code and both streams. launchOf() stops earlier and returns the launch as read, for the tests of
// the description, the fingerprint, the shared switches and the join instructions. Both replace
// the START files and the drive table on each call, as these would otherwise carry over.
const play::ScratchPlace Scratch{"/home/alice", ".cache/kestrel/play"};
// IPXSETUP's options stand in the response file, so a test changes the game by passing other text
// for START.OPT and keeping this batch.
constexpr const char* IpxBat =
    "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| IPXSETUP @C:\\TOOLS\\START.OPT\r\n";
// One word a line, so -WARP 1 3 takes three lines. WADS\MAPS.WAD names no drive and is found below
// C:\DOOM, where the batch changes to.
constexpr const char* IpxOpt = "-NODES\r\n3\r\n-SKILL\r\n4\r\n-DEATHMATCH\r\n-WARP\r\n1\r\n3\r\n"
                               "-DEVPARM\r\n-FAST\r\n-FILE\r\nWADS\\MAPS.WAD\r\n";
// The options stand in the batch itself. START.OPT is still written beside it, but nothing here
// refers to that file.
constexpr const char* SerialBat = "CD \\DOOM\r\nECHO.| SERSETUP -COM2 -SKILL 2 -WARP 2 1\r\n";
constexpr const char* SerialCom1Bat = "CD \\DOOM\r\nECHO.| SERSETUP -SKILL 2\r\n";
// DOOM is started directly, a game for one player, so --host and --join have to be refused.
constexpr const char* AloneBat = "CD \\DOOM\r\nECHO.| DOOM -SKILL 2\r\n";

// The search goes on behind the text just put in, so a replacement that contains the searched text
// is not replaced again. from must not be empty: an empty text is found at each position, and the
// loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// C:\DOOM holds one IWAD and one map file, both in small letters on the host, while the launches
// name the map file in capitals. The dialect is put back after each test because it belongs to the
// whole process.
class NetworkTree : public testing::Test {
  protected:
    void SetUp() override {
        // The contents matter: their lengths, 18 and 14 bytes, and their hashes appear in the game
        // description.
        tree.write("c/DOOM/doom.wad", "IWAD and its lumps");
        tree.write("c/DOOM/WADS/maps.wad", "PWAD with maps");
        tree.startIn("c/TOOLS");
    }
    void TearDown() override { platform::dosnames::resetNamingDialect(); }

    struct Outcome {
        // -1 stands for a run that returned without ending the program, so it differs from both
        // success and refusal.
        int code = -1;
        std::string output;
        std::string error;
    };
    Outcome play(const Words& words, const std::string& bat, const std::string& opt = IpxOpt) {
        tree.write("c/TOOLS/START.BAT", bat);
        tree.write("c/TOOLS/START.OPT", opt);
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        tree.startIn("c/TOOLS");
        // The program's name takes the first place, as in a real argument list. The pointers lead
        // into the strings of words, which outlive the call.
        std::vector<const char*> argv{"kestrel-play"};
        for (const std::string& word : words) {
            argv.push_back(word.c_str());
        }
        // Cleared after the files are set up, so the outcome holds the text of this run alone.
        run.output.clear();
        run.error.clear();
        Outcome outcome;
        outcome.code = testsupport::exitCodeOf([&] {
            // play:: means the namespace although this method is called play as well: a name
            // before :: is looked up among namespaces and types, not functions. Parsing happens
            // inside the lambda because a bad command line ends the program right there.
            const play::PlayOptions options = play::readPlayOptions(
                static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
            play::startLaunch(options, Scratch);
        });
        // The root of the tree is a temporary path; a fixed mark in its place lets the expected
        // texts be plain literals.
        outcome.output = replaced(run.output, tree.root().string(), "@ROOT@");
        outcome.error = replaced(run.error, tree.root().string(), "@ROOT@");
        return outcome;
    }

    // The launch written to C:\TOOLS, read as kestrel-play reads it.
    launch::LaunchAsRun launchOf(const std::string& bat, const std::string& opt = IpxOpt) {
        tree.write("c/TOOLS/START.BAT", bat);
        tree.write("c/TOOLS/START.OPT", opt);
        // The fingerprint test calls this once for each row, so C: has to be mounted on an empty
        // table.
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        tree.startIn("c/TOOLS");
        launch::LaunchAsRun launch;
        EXPECT_EQ(testsupport::exitCodeOf([&] { launch = launch::readLaunchAsRun(); }), -1)
            << run.error;
        return launch;
    }

    testsupport::DosTree tree;
    testsupport::InProcess run;
};

// Each case in the DOSBox of each naming dialect: DOSBox-X takes DOSBox's sections and lines,
// and keeps IPXNET in Z:\SYSTEM.
TEST_F(NetworkTree, PrintedDosBoxConfigurationForHostAndJoin) {
    struct Case {
        const char* name;
        Words words;
        const char* bat;
        const char* sections;     // between the head comment and [autoexec]
        const char* beforeLaunch; // the autoexec's lines between CD and CALL
    };
    struct DosBox {
        const platform::dosnames::NamingDialect* names;
        const char* program;
        std::string ipxNet;
    };
    const DosBox dosBoxes[] = {
        {&platform::dosnames::dosbox::dialect, "dosbox", "Z:\\IPXNET.COM"},
        {&platform::dosnames::dosboxx::dialect, "dosbox-x", "Z:\\SYSTEM\\IPXNET.COM"},
    };
    // An IPX game needs a section that turns IPX on and an IPXNET line in the autoexec; a null
    // modem needs its serial line alone. The port is 31213 unless one is given. The digit after
    // "serial" is the COM port's: -COM2 gives serial2, and no -COM gives serial1. The host's
    // serial line has a port and no server, the joiner's names the server first.
    const Case cases[] = {
        {"IPX host, default port",
         {"--dosbox", "--print", "--host"},
         IpxBat,
         "[ipx]\nipx=true\n",
         "IPXNET STARTSERVER 31213\n"},
        {"IPX host, its port",
         {"--host", "40000", "--dosbox", "--print"},
         IpxBat,
         "[ipx]\nipx=true\n",
         "IPXNET STARTSERVER 40000\n"},
        {"IPX join, default port",
         {"--dosbox", "--join", "192.168.1.20", "--print"},
         IpxBat,
         "[ipx]\nipx=true\n",
         "IPXNET CONNECT 192.168.1.20 31213\n"},
        {"IPX join by name and port",
         {"--dosbox", "--join", "gamebox.lan:2342", "--print"},
         IpxBat,
         "[ipx]\nipx=true\n",
         "IPXNET CONNECT gamebox.lan 2342\n"},
        {"null modem host on COM2",
         {"--dosbox", "--print", "--host", "5000"},
         SerialBat,
         "[serial]\nserial2=nullmodem port:5000\n",
         ""},
        {"null modem join on COM2",
         {"--dosbox", "--print", "--join", "10.0.0.7:5000"},
         SerialBat,
         "[serial]\nserial2=nullmodem server:10.0.0.7 port:5000\n",
         ""},
        {"null modem join, no -COM: COM1",
         {"--dosbox", "--print", "--join", "10.0.0.7"},
         SerialCom1Bat,
         "[serial]\nserial1=nullmodem server:10.0.0.7 port:31213\n",
         ""},
    };
    for (const DosBox& dosBox : dosBoxes) {
        SCOPED_TRACE(dosBox.program);
        platform::dosnames::setNamingDialect(*dosBox.names);
        // A batch IF governs one command, so the condition is repeated for each of the three. The
        // message comes first, PAUSE holds it on the screen, and EXIT then closes DOSBox before
        // IPXSETUP is started without a network.
        const std::string noIpxNet = "IF NOT EXIST " + dosBox.ipxNet +
                                     " ECHO kestrel-play: this DOSBox has no IPX network (no "
                                     "IPXNET): the IPX game cannot start in it.\n"
                                     "IF NOT EXIST " +
                                     dosBox.ipxNet + " PAUSE\nIF NOT EXIST " + dosBox.ipxNet +
                                     " EXIT\n";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Outcome outcome = play(c.words, c.bat);
            // Printing ends the program with 0, so -1 would be wrong here too. Fatal, because
            // after a refusal there is no configuration to look at.
            ASSERT_EQ(outcome.code, 0) << outcome.error;
            EXPECT_EQ(outcome.error, "");
            EXPECT_TRUE(
                outcome.output.starts_with(std::string(dosBox.program) + " -userconf -conf "))
                << outcome.output;
            // Keeps the text before the heading of START.BAT, so a match cannot come from the
            // files printed after the configuration. If the heading is missing, find returns npos
            // and the whole output is kept.
            const std::string config = outcome.output.substr(
                0, outcome.output.find("\n==> " + play::printedScratchDirectory(Scratch) +
                                       "/START.BAT"));
            const std::string head =
                "C:\\TOOLS\\START.BAT, added to your own DOSBox configuration.\n";
            const bool ipx = std::string(c.sections).starts_with("[ipx]");
            // The sections must follow the head comment at once and stand before [autoexec], since
            // lines after that heading are run as commands and not read as settings.
            EXPECT_NE(config.find(head + c.sections + "[autoexec]\n"), std::string::npos) << config;
            // The test for IPXNET must come before the IPXNET command, and both before the CALL
            // that starts the game. Null-modem rows have neither, so CALL follows CD directly.
            // EXIT is matched without its newline, which the cut at the next heading can take
            // away.
            EXPECT_NE(config.find("CD \\TOOLS\n" + (ipx ? noIpxNet : "") + c.beforeLaunch +
                                  "CALL Y:\\START.BAT\nEXIT"),
                      std::string::npos)
                << config;
        }
    }
}

TEST_F(NetworkTree, PrintedPortCommandsForHostAndJoin) {
    struct Case {
        const char* name;
        Words words;
        const char* bat;
        std::string command;
    };
    // A port runs on the host, so the line changes to the host directory behind C:\DOOM instead of
    // mounting a drive.
    const std::string start = "cd @ROOT@/c/DOOM && chocolate-doom ";
    const std::string iwad = "-iwad @ROOT@/c/DOOM/doom.wad ";
    // The host's command carries the launch's options after the IWAD, with -NODES 3 turned into
    // -nodes 3. The joiner's has the IWAD and the files but no skill, map or deathmatch, which
    // come from the host. A null-modem game has two nodes, and its -COM2 is dropped, as a port
    // connects by address and port number. WADS\MAPS.WAD becomes the real host path, small letters
    // included.
    const Case cases[] = {
        {"IPX host: a private server for the launch's nodes with its options",
         {"--port", "chocolate-doom", "--print", "--host"},
         IpxBat,
         start + "-privateserver -port 31213 -nodes 3 " + iwad +
             "-SKILL 4 -DEATHMATCH -WARP 1 3 -DEVPARM -FAST -FILE @ROOT@/c/DOOM/WADS/maps.wad\n"},
        {"IPX join: the server's address, the IWAD and the files",
         {"--port", "chocolate-doom", "--print", "--join", "127.0.0.1:6000"},
         IpxBat,
         start + "-connect 127.0.0.1:6000 " + iwad + "-FILE @ROOT@/c/DOOM/WADS/maps.wad\n"},
        {"null modem host: two nodes, no -COM",
         {"--port", "chocolate-doom", "--print", "--host", "6001"},
         SerialBat,
         start + "-privateserver -port 6001 -nodes 2 " + iwad + "-SKILL 2 -WARP 2 1\n"},
        {"null modem join without files",
         {"--join", "gamebox", "--print", "--port", "chocolate-doom"},
         SerialBat,
         start + "-connect gamebox:31213 -iwad @ROOT@/c/DOOM/doom.wad\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = play(c.words, c.bat);
        EXPECT_EQ(outcome.code, 0);
        // The whole output is compared, so one more option or an extra line fails the test.
        EXPECT_EQ(outcome.output, c.command);
        EXPECT_EQ(outcome.error, "");
    }
}

TEST_F(NetworkTree, RefusalsOneLineEach) {
    struct Case {
        Words words;
        const char* bat;
        const char* error;
    };
    // The first three rows set the options against the kind of launch; the others hold bad ports
    // and addresses. 0 and 65536 lie just outside the range, and the twenty digits do not fit into
    // 64 bits, so they must be refused and not wrapped. "box:" has an empty port, hence the two
    // blanks in its message. [::1]:31213 ends in a good port and fe80::1 in something that is
    // none, yet both must be reported as IPv6 addresses.
    const Case cases[] = {
        {{"--host", "--print", "--dosbox"},
         AloneBat,
         "kestrel-play: --host is for a network game, and C:\\TOOLS\\START.BAT starts DOOM for "
         "one player: choose IPX or null modem in the menu (key T), or leave out --host\n"},
        {{"--join", "10.0.0.7", "--print", "--port", "chocolate-doom"},
         AloneBat,
         "kestrel-play: --join is for a network game, and C:\\TOOLS\\START.BAT starts DOOM for "
         "one player: choose IPX or null modem in the menu (key T), or leave out --join\n"},
        {{"--print", "--dosbox"},
         SerialBat,
         "kestrel-play: C:\\TOOLS\\START.BAT starts SERSETUP, a network game: give --host [PORT] "
         "on one machine and --join HOST[:PORT] on the others\n"},
        {{"--host", "0"},
         IpxBat,
         "kestrel-play: --host: the port 0 is not a number from 1 to 65535\n"},
        {{"--host", "65536"},
         IpxBat,
         "kestrel-play: --host: the port 65536 is not a number from 1 to 65535\n"},
        {{"--host", "99999999999999999999"},
         IpxBat,
         "kestrel-play: --host: the port 99999999999999999999 is not a number from 1 to 65535\n"},
        {{"--host", "http"},
         IpxBat,
         "kestrel-play: --host: the port http is not a number from 1 to 65535\n"},
        {{"--join", "box:70000"},
         IpxBat,
         "kestrel-play: --join: the port 70000 is not a number from 1 to 65535\n"},
        {{"--join", "box:"},
         IpxBat,
         "kestrel-play: --join: the port  is not a number from 1 to 65535\n"},
        {{"--join", "[::1]:31213"},
         IpxBat,
         "kestrel-play: --join [::1]:31213: an IPv6 address; DOSBox's IPX and null-modem links "
         "and the ports' network games reach IPv4 addresses and host names only\n"},
        {{"--join", "fe80::1"},
         IpxBat,
         "kestrel-play: --join fe80::1: an IPv6 address; DOSBox's IPX and null-modem links and "
         "the ports' network games reach IPv4 addresses and host names only\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Outcome outcome = play(c.words, c.bat);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.output, "");
        EXPECT_EQ(outcome.error, c.error);
    }
    // Host names DOSBox's autoexec and configuration could not take as one word, and
    // addresses that are none.
    for (const char* bad : {"", ":31213", "-box", "a_b", "two words", "box;EXIT", "1.2.3.256",
                            "1.2.3", "box..lan", "box-.lan"}) {
        SCOPED_TRACE(bad);
        const Outcome outcome = play({"--join", bad}, IpxBat);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.error,
                  "kestrel-play: --join " + std::string(bad) +
                      ": give the host's name or IPv4 address, and :PORT when it is not 31213 "
                      "(--join 192.168.1.20:31213)\n");
    }
    const Outcome both = play({"--host", "--join", "box"}, IpxBat);
    EXPECT_EQ(both.code, 1);
    // Cut before the usage text, so that its wording can change without touching this test. If
    // that text is missing, npos keeps the whole message.
    EXPECT_EQ(both.error.substr(0, both.error.find(" (Usage")),
              "kestrel-play: --join: --host and --join are two parts of a game; give one");
}

TEST_F(NetworkTree, FingerprintSameForTheSameGameOnly) {
    // The host's tree and a joiner's: the same files in other directories, under other host
    // names that DOS names alike; and the choices the host's DOOM sends to the others.
    const std::string hostOpt = IpxOpt;
    const launch::LaunchAsRun host = launchOf(IpxBat, hostOpt);
    // Computed before the loop below, which writes both files anew with other contents.
    const std::string reference = play::gameDescription(host, tree.path("c/DOOM/doom.wad"));
    // Each hash is eight hex digits at its place.
    std::string shape = reference;
    // The positions below rest on this length. The first hash begins after 36 characters; when its
    // eight digits shrink to the six of <hash>, the second one moves from 58 to 56. Of the
    // launch's switches -FAST stays in the description, while -SKILL, -WARP, -DEATHMATCH and
    // -DEVPARM are left out.
    ASSERT_EQ(shape.size(), 73u) << reference;
    shape.replace(36, 8, "<hash>").replace(56, 8, "<hash>");
    EXPECT_EQ(shape, "IPXSETUP -NODES 3, IWAD DOOM.WAD 18 <hash>, MAPS.WAD 14 <hash>, -FAST");

    struct Case {
        const char* name;
        const char* opt;
        const char* iwadBytes;
        const char* mapBytes;
        const char* mapPlace; // the file's DOS path as the launch names it
        bool same;
    };
    // "mapz" and "lumpz" keep the lengths at 14 and 18 bytes, so it is the hash that has to
    // differ. The rows with -RESPAWN and with 4 nodes also drop -DEATHMATCH and -WARP, but those
    // do not count, so the difference comes from the added switch or the node count alone.
    const Case cases[] = {
        {"the same launch", IpxOpt, "IWAD and its lumps", "PWAD with maps", "WADS\\MAPS.WAD", true},
        {"the file elsewhere, other skill, map and deathmatch",
         "-NODES\r\n3\r\n-SKILL\r\n1\r\n-WARP\r\n2\r\n2\r\n-FAST\r\n-FILE\r\nC:\\X\\MAPS.WAD\r\n",
         "IWAD and its lumps", "PWAD with maps", "X/maps.WAD", true},
        {"another file", IpxOpt, "IWAD and its lumps", "PWAD with mapz", "WADS\\MAPS.WAD", false},
        {"another IWAD", IpxOpt, "IWAD and its lumpz", "PWAD with maps", "WADS\\MAPS.WAD", false},
        {"without -FAST",
         "-NODES\r\n3\r\n-SKILL\r\n4\r\n-DEATHMATCH\r\n-WARP\r\n1\r\n3\r\n-FILE\r\nWADS\\MAPS."
         "WAD\r\n",
         "IWAD and its lumps", "PWAD with maps", "WADS\\MAPS.WAD", false},
        {"with -RESPAWN too",
         "-NODES\r\n3\r\n-SKILL\r\n4\r\n-DEVPARM\r\n-FAST\r\n-RESPAWN\r\n-FILE\r\nWADS\\MAPS."
         "WAD\r\n",
         "IWAD and its lumps", "PWAD with maps", "WADS\\MAPS.WAD", false},
        {"for 4 nodes",
         "-NODES\r\n4\r\n-SKILL\r\n4\r\n-DEVPARM\r\n-FAST\r\n-FILE\r\nWADS\\MAPS.WAD\r\n",
         "IWAD and its lumps", "PWAD with maps", "WADS\\MAPS.WAD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tree.path("c/X"));
        tree.write("c/DOOM/doom.wad", c.iwadBytes);
        const std::string place = c.mapPlace;
        // The prefix marks the row whose launch names C:\X\MAPS.WAD. The usual place then gets
        // other bytes, so the descriptions agree only if the file is read from where the launch
        // says. The other rows use mapPlace for nothing more than this test.
        if (place.starts_with("X/")) {
            tree.write("c/" + place, c.mapBytes);
            tree.write("c/DOOM/WADS/maps.wad", "not this one");
        } else {
            tree.write("c/DOOM/WADS/maps.wad", c.mapBytes);
        }
        const launch::LaunchAsRun joiner = launchOf(IpxBat, c.opt);
        const std::string description = play::gameDescription(joiner, tree.path("c/DOOM/doom.wad"));
        // Checked in both directions: equal games must agree, and a row with same false fails if
        // its change goes unnoticed.
        EXPECT_EQ(description == reference, c.same) << description;
        EXPECT_EQ(play::fingerprintLine(description) == play::fingerprintLine(reference), c.same);
    }
    const std::string line = play::fingerprintLine(reference);
    // The first 31 characters are fixed text and the fingerprint takes the next eight, which are
    // skipped; the tail is compared from 39 on. Because the line repeats the description, players
    // whose fingerprints differ can see which part does.
    EXPECT_EQ(line.substr(0, 31), "kestrel-play: game fingerprint ");
    EXPECT_EQ(line.substr(39),
              " (the same on every machine for the same game): " + reference + "\n");
}

TEST_F(NetworkTree, SharedSwitchesAndJoinInstructions) {
    const launch::LaunchAsRun launch =
        launchOf("CD \\DOOM\r\nECHO.| IPXSETUP -nodes 4 -fast -TURBO 150 -NOMONSTERS -timer 20 "
                 "-AVG -RESPAWN\r\n");
    // The switches come back in capitals, and a value joins its switch in one word, as in -TURBO
    // 150. -NODES is absent, as the description states the node count separately, and -NOMONSTERS
    // is not among the shared ones either.
    EXPECT_EQ(play::sharedSwitches(launch),
              (Words{"-FAST", "-TURBO 150", "-TIMER 20", "-AVG", "-RESPAWN"}));
    EXPECT_EQ(play::gameNodes(launch), 4);
    // One line for each address, in the order given. The port is written out even when it is the
    // default 31213.
    EXPECT_EQ(play::joinInstructions(launch, 31213, {"192.168.1.20", "10.0.0.7"}),
              "kestrel-play: hosting an IPX game for 4 on port 31213; the others join with:\n"
              "kestrel-play:   kestrel-play --join 192.168.1.20:31213\n"
              "kestrel-play:   kestrel-play --join 10.0.0.7:31213\n");
    // Without an address to offer, the word ADDRESS stands in the command for the player to fill
    // in. SERSETUP has no -NODES here, and the game is announced for 2.
    EXPECT_EQ(play::joinInstructions(launchOf(SerialBat), 5000, {}),
              "kestrel-play: hosting a null-modem game for 2 on port 5000; the others join with:\n"
              "kestrel-play:   kestrel-play --join ADDRESS:5000 (this machine has no network "
              "address but the loopback)\n");
}

} // namespace
