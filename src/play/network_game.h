// A network game (the launch starts IPXSETUP or SERSETUP) across machines: one player's
// kestrel-play hosts (--host [PORT]), the others' join (--join HOST[:PORT]). In DOSBox the IPX
// tunnel or a null-modem link over TCP is set up in our configuration and autoexec; in a port
// its own network game is started instead (a private server that starts the game once every
// node has joined, and clients that connect to it). Every node prints a fingerprint of the
// game, which the players compare: DOOM itself checks only its version across nodes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "launch/launch_as_run.h"
#include "play/dosbox_start.h"
#include "play/engine_command.h"
#include "play/play_options.h"

namespace play {

// The port a game takes when --host or --join names none: above 1024, so that no player
// needs root (DOSBox's own defaults, 213 for IPX and 23 for null modem, do).
inline constexpr int DefaultGamePort = 31213;

// --host's or --join's port as a number from 1 to 65535; ends the run (exit code 1) with the
// message for any other word.
int readPort(std::string_view word, std::string_view option);

// --join's HOST[:PORT] into options.joinHost and options.networkPort. HOST is a host name or a
// dotted IPv4 address; an IPv6 address, or anything else, ends the run with its message.
void readJoinAddress(std::string_view word, PlayOptions& options);

// The port of this game: the one given, or DefaultGamePort.
int gamePort(const PlayOptions& options);

// Whether the launch starts a network game (IPXSETUP, SERSETUP).
bool isNetworkLaunch(const launch::LaunchAsRun& launch);

// Ends the run (exit code 1) when the launch and the command line disagree: a network launch
// without --host or --join, or --host or --join with a launch for one player.
void checkNetworkRole(const PlayOptions& options, const launch::LaunchAsRun& launch);

// The nodes of the game: the launch's -NODES, 2 without it (IPXSETUP's default, and a
// null-modem link's two ends).
int gameNodes(const launch::LaunchAsRun& launch);

// The COM port of a null-modem launch: its -COMn, 1 without it.
int gameComPort(const launch::LaunchAsRun& launch);

// What a network game adds to DOSBox's configuration for this node: for IPX "[ipx] ipx=true"
// and, before the launch, "IPXNET STARTSERVER PORT" (host) or "IPXNET CONNECT HOST PORT"; for
// null modem "[serial] serialN=nullmodem port:PORT" (host) or "... server:HOST port:PORT". A
// DOSBox without IPX (no IPXNET where the drive table's DOSBox puts it on Z:, see
// DosBoxProgram) says so and closes instead of starting the launch.
// Nothing for a launch for one player.
DosBoxAdditions dosBoxNetwork(const PlayOptions& options, const launch::LaunchAsRun& launch);

// The port's command for this node, made from the command of the launch as one player's
// (portCommand): the host's starts a private server on the port with the launch's options and
// "-nodes N" (IPXSETUP's -NODES and SERSETUP's -COMn, which the port does not need, left out);
// a joiner's connects to HOST:PORT with the IWAD and the files alone, since the server sends
// the game's options. The command as it is for a launch for one player.
EngineCommand portNetworkCommand(const EngineCommand& command, const PlayOptions& options,
                                 const launch::LaunchAsRun& launch);

// The switches of the launch that change the game on each node for itself, which DOOM does not
// send across the network and so every node must be given alike, in their order, upper case,
// with their values: -FAST, -RESPAWN, -TURBO n, -TIMER n, -AVG.
std::vector<std::string> sharedSwitches(const launch::LaunchAsRun& launch);

// The game as the fingerprint shows it: the program (and the nodes of an IPX game), the IWAD's
// name, size and hash, each file's DOS name, size and hash in load order, and the shared
// switches ("IPXSETUP -NODES 3, IWAD DOOM.WAD 11159840 9a3c01e2, MAP01.WAD 1024 0be1a3f4,
// -FAST"). iwad is the IWAD's host file, empty when none was found; the files are found
// through the DOS layer.
std::string gameDescription(const launch::LaunchAsRun& launch, const std::filesystem::path& iwad);

// The fingerprint line of a description: "kestrel-play: game fingerprint 1A2B3C4D (...):
// DESCRIPTION", the code a hash of the description, so that the players compare eight
// characters first.
std::string fingerprintLine(const std::string& description);

// The host's lines that say how the others join: one "kestrel-play --join ADDRESS:PORT" for
// each of the addresses (a placeholder line when there are none).
std::string joinInstructions(const launch::LaunchAsRun& launch, int port,
                             const std::vector<std::string>& addresses);

// Before the engine starts: on the host, ends the run when the port is taken, then prints how
// the others join; on every node prints the fingerprint (standard error). The IWAD is the
// port's -iwad, or for DOSBox the one DOOM finds in its directory.
void announceNetworkGame(const PlayOptions& options, const launch::LaunchAsRun& launch,
                         Engine engine, const EngineCommand& command);

} // namespace play
