// kestrel-play's command line: the engine wanted, the IWAD, --print, a network game's part, and
// kestrel's own arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace play {

enum class Engine : std::uint8_t { Choose, DosBox, Port };

// A network game's part for this machine: none, the host (--host), or a joiner (--join).
enum class NetworkRole : std::uint8_t { None, Host, Join };

struct PlayOptions {
    Engine engine = Engine::Choose;
    std::string portProgram; // --port PROGRAM: a name on PATH or a path
    std::string iwad;        // --iwad FILE, a host path; empty: found in DOOM's directory
    bool print = false;      // --print: show the command, start nothing
    NetworkRole network = NetworkRole::None;
    std::string joinHost;                      // --join's host: a name or an IPv4 address
    int networkPort = 0;                       // --host's or --join's port; 0: the default
    std::vector<std::string> kestrelArguments; // everything after "--"
};

// Reads argv[1..argc-1]. --help writes the usage line and the manual's first lines on the
// standard output and ends the run with exit code 0. A word it does not know, or an option without
// its value, ends the run with the message and the usage line, exit code 1.
PlayOptions readPlayOptions(int argc, char** argv);

} // namespace play
