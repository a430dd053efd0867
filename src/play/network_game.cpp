// A network game across machines: the command line's part, DOSBox's links, the ports' own
// network game, and the fingerprint every node prints.
#include "play/network_game.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>

#include "core/dos_text.h"
#include "core/fatal_error.h"
#include "core/text_format.h"
#include "launch/launch_words.h"
#include "platform/dos.h"
#include "platform/host/host_network.h"
#include "platform/process.h"
#include "play/play_messages.h"
#include "play/port_start.h"

namespace play {
namespace {

namespace words = launch::words;

// A switch that every node must be given alike, and how many values follow it.
struct SharedSwitch {
    // sharedSwitches puts this spelling in the description, whatever letter case the launch uses.
    std::string_view word;
    // The words after the switch that belong to it and go into the description with it: 1 for the
    // Turbo entry, 0 for a plain flag.
    int values;
};

// DOOM sends the skill, episode, map, deathmatch and no-monsters settings of the node that
// starts the game to the others; these it does not send, so a node without them plays another
// game and the nodes part with a consistency failure.
constexpr SharedSwitch SharedSwitches[] = {
    {words::FastMonsters, 0}, {words::Respawn, 0}, {words::Turbo, 1},
    {words::Timer, 1},        {words::Average, 0},
};

bool allDigits(std::string_view text) {
    // Empty text, signs and blanks are refused. Each std::stoi in this file comes after this test
    // and a length limit, since stoi throws on text without a number and on a number too large for
    // int.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A dotted IPv4 address: four numbers of 0-255.
bool isIpv4(std::string_view text) {
    int parts = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (!allDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            // The last part has been read, so the count decides: "10.0.1" has three parts and
            // "1.2.3.4.5" five, and both are refused.
            return parts == 4;
        }
        text.remove_prefix(dot + 1);
    }
}

// A host name as DNS has them: labels of letters, digits and '-' (not at a label's ends)
// between dots; all digits and dots must be an IPv4 address.
bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) {
        return false;
    }
    if (text.find_first_not_of("0123456789.") == std::string_view::npos) {
        return isIpv4(text);
    }
    std::string_view rest = text;
    while (true) {
        const std::size_t dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        // The empty test comes first because front() and back() need at least one character. It
        // also refuses "a..b" and a dot at either end.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            label.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "0123456789-") != std::string_view::npos) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(dot + 1);
    }
}

// The value of the first word of the launch's arguments that is the switch (any letter case),
// when a number follows it.
std::optional<int> numberAfter(const launch::LaunchAsRun& launch, std::string_view word) {
    for (std::size_t i = 0; i + 1 < launch.arguments.size(); ++i) {
        // A switch without a number after it is skipped and the search goes on. Fewer than four
        // digits means 999 is the largest value returned.
        if (core::equalsIgnoringCase(launch.arguments[i], word) &&
            allDigits(launch.arguments[i + 1]) && launch.arguments[i + 1].size() < 4) {
            return std::stoi(launch.arguments[i + 1]);
        }
    }
    return std::nullopt;
}

// Whether the word is SERSETUP's "-COMn".
bool isComPortWord(std::string_view word) {
    // The length test comes first, so back() has a character to read and "-COM12" is not taken for
    // port 1.
    return word.size() == words::ComPort.size() + 1 &&
           core::startsWithIgnoringCase(word, words::ComPort) && word.back() >= '1' &&
           word.back() <= '4';
}

std::optional<core::PlayType> playTypeOf(const launch::LaunchAsRun& launch) {
    // The result is empty when the launch's program is none that the play types know; callers have
    // to allow for that as well as for PlayType::Alone.
    return words::playTypeOfProgram(launch.program);
}

// FNV-1a, 64 bits: a hash to compare files by, not to guard them.
struct Fnv {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            // The cast matters: where char is signed, a byte above 0x7F would be sign-extended and
            // change the upper bits, and machines of different kinds would get different hashes
            // for the same file.
            value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    // Folded to 32 bits, as eight hex digits.
    std::string text(bool upper) const {
        // The upper half is XORed into the lower, so both count: 0x0000000100000002 gives
        // 00000003.
        const auto folded = static_cast<std::uint32_t>(value ^ (value >> 32));
        return core::formatText(upper ? "%08X" : "%08x", static_cast<unsigned>(folded));
    }
};

// "NAME SIZE HASH" of a host file, NAME as given.
std::string fileEntry(const std::string& name, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Fnv hash;
    std::uintmax_t size = 0;
    std::array<char, 65536> block{};
    while (in) {
        // The last read usually comes up short and sets the stream's fail state, but gcount still
        // tells how much arrived, so those bytes are hashed before the loop tests the stream. A
        // file of 70000 bytes is taken as 65536 and then 4464.
        in.read(block.data(), block.size());
        const std::streamsize got = in.gcount();
        hash.add(std::string_view(block.data(), static_cast<std::size_t>(got)));
        size += static_cast<std::uintmax_t>(got);
    }
    return name + " " + std::to_string(size) + " " + hash.text(false);
}

// The last part of a DOS path, upper case.
std::string dosFileName(const std::string& dosPath) {
    // The colon counts as a separator too, so "D:DOOM.WAD" gives DOOM.WAD as "D:\WADS\doom.wad"
    // does. Directory and letter case may differ between nodes without changing the fingerprint.
    const std::size_t cut = dosPath.find_last_of("\\:");
    return core::upperCase(cut == std::string::npos ? dosPath : dosPath.substr(cut + 1));
}

// The IWAD a command gives its port ("-iwad FILE"); empty when there is none.
std::filesystem::path iwadOf(const EngineCommand& command) {
    for (std::size_t i = 0; i + 1 < command.arguments.size(); ++i) {
        // Exact case is enough here, because this is the engine command's own option. The loop
        // stops one word early so that a file always follows.
        if (command.arguments[i] == "-iwad") {
            return command.arguments[i + 1];
        }
    }
    return {};
}

// What the game is, for the host's line: "an IPX game for 3".
std::string gameKind(const launch::LaunchAsRun& launch) {
    const int nodes = gameNodes(launch);
    if (playTypeOf(launch) == core::PlayType::NullModem) {
        return "a null-modem game for 2";
    }
    return "an IPX game for " + std::to_string(nodes);
}

} // namespace

int readPort(std::string_view word, std::string_view option) {
    // The steps run in this order for stoi's sake: digits only, at most five of them, then the
    // range. 99999 still fits an int and is refused by the range, as 0 is.
    if (!allDigits(word) || word.size() > 5 || std::stoi(std::string(word)) < 1 ||
        std::stoi(std::string(word)) > 65535) {
        core::fatalError(1, msg::BadPort, std::string(option).c_str(), std::string(word).c_str());
    }
    return std::stoi(std::string(word));
}

void readJoinAddress(std::string_view word, PlayOptions& options) {
    const std::string text(word);
    // IPv6 as people write it: bracketed ("[::1]:31213") or bare, with more than one colon.
    if (word.starts_with('[') || word.find(':') != word.rfind(':')) {
        core::fatalError(1, msg::Ipv6Join, text.c_str());
    }
    const std::size_t colon = word.find(':');
    const std::string_view host = word.substr(0, colon);
    // dosBoxNetwork puts the name unquoted into a configuration line and an autoexec line, so no
    // blank or shell character may get past this test.
    if (!isHostName(host)) {
        core::fatalError(1, msg::BadJoinAddress, text.c_str(), DefaultGamePort, DefaultGamePort);
    }
    options.joinHost = std::string(host);
    // Without a colon networkPort keeps what it had, and gamePort fills in the default when that
    // is 0. "host:" hands readPort an empty word, which ends the run.
    if (colon != std::string_view::npos) {
        options.networkPort = readPort(word.substr(colon + 1), "--join");
    }
}

int gamePort(const PlayOptions& options) {
    return options.networkPort != 0 ? options.networkPort : DefaultGamePort;
}

bool isNetworkLaunch(const launch::LaunchAsRun& launch) {
    const auto type = playTypeOf(launch);
    return type.has_value() && *type != core::PlayType::Alone;
}

void checkNetworkRole(const PlayOptions& options, const launch::LaunchAsRun& launch) {
    const bool network = isNetworkLaunch(launch);
    // The role and the launch must agree both ways. The functions below still return early when
    // either is missing, so they can be called for a launch played alone.
    if (network && options.network == NetworkRole::None) {
        core::fatalError(1, msg::NetworkLaunchNeedsRole, launch.batchFile.c_str(),
                         launch.program.c_str());
    }
    if (!network && options.network != NetworkRole::None) {
        const char* option = options.network == NetworkRole::Host ? "--host" : "--join";
        core::fatalError(1, msg::RoleNeedsNetworkLaunch, option, launch.batchFile.c_str(),
                         launch.program.c_str(), option);
    }
}

int gameNodes(const launch::LaunchAsRun& launch) {
    if (playTypeOf(launch) == core::PlayType::NullModem) {
        return 2;
    }
    // An IPX launch without a usable node count is a game for 2; "-NODES 3" gives 3.
    return numberAfter(launch, words::Nodes).value_or(2);
}

int gameComPort(const launch::LaunchAsRun& launch) {
    for (const std::string& word : launch.arguments) {
        if (isComPortWord(word)) {
            // The first such word decides, and its last character is '1' to '4', so "-COM2" gives
            // 2.
            return word.back() - '0';
        }
    }
    return 1;
}

DosBoxAdditions dosBoxNetwork(const PlayOptions& options, const launch::LaunchAsRun& launch) {
    DosBoxAdditions additions;
    const auto type = playTypeOf(launch);
    if (!type.has_value() || options.network == NetworkRole::None) {
        return additions;
    }
    const std::string port = std::to_string(gamePort(options));
    const bool host = options.network == NetworkRole::Host;
    if (*type == core::PlayType::Ipx) {
        // IPX has to be switched on in the configuration, because the autoexec lines below run
        // IPXNET, which is not there otherwise.
        additions.sections = "[ipx]\nipx=true\n";
        // IPXNET is on Z: only in a DOSBox built with IPX and with it switched on.
        const std::string missing = std::string("IF NOT EXIST ") + dosBoxOfDrives().ipxNet + " ";
        // Each line carries the condition itself, since a DOS batch has no blocks. PAUSE keeps the
        // message on the screen, and EXIT leaves before the launch is CALLed. IPXNET comes last,
        // so that the link is set up just before the game starts.
        additions.beforeLaunch = {
            missing + "ECHO kestrel-play: this DOSBox has no IPX network (no IPXNET): "
                      "the IPX game cannot start in it.",
            missing + "PAUSE",
            missing + "EXIT",
            host ? "IPXNET STARTSERVER " + port : "IPXNET CONNECT " + options.joinHost + " " + port,
        };
    } else if (*type == core::PlayType::NullModem) {
        // For COM2 and port 5000 the host gets "serial2=nullmodem port:5000", and the other side
        // "serial2=nullmodem server:HOST port:5000". The serial number must be the port DOOM is
        // told to use, hence gameComPort.
        additions.sections =
            "[serial]\nserial" + std::to_string(gameComPort(launch)) + "=nullmodem " +
            (host ? "port:" + port : "server:" + options.joinHost + " port:" + port) + "\n";
    }
    return additions;
}

EngineCommand portNetworkCommand(const EngineCommand& command, const PlayOptions& options,
                                 const launch::LaunchAsRun& launch) {
    if (!isNetworkLaunch(launch) || options.network == NetworkRole::None) {
        return command;
    }
    EngineCommand network = command;
    const std::string port = std::to_string(gamePort(options));
    if (options.network == NetworkRole::Join) {
        // The joining port's arguments are built anew: skill, map and the like come from the host,
        // while the IWAD and the added files must be loaded on each machine.
        network.arguments = {"-connect", options.joinHost + ":" + port};
        const std::filesystem::path iwad = iwadOf(command);
        if (!iwad.empty()) {
            // The option is put back under the same name, so iwadOf still finds the IWAD when it
            // is given this command.
            network.arguments.insert(network.arguments.end(), {"-iwad", iwad.string()});
        }
        if (!launch.files.empty()) {
            network.arguments.emplace_back(words::File);
            for (const std::string& file : launch.files) {
                network.arguments.push_back(launchFileHostPath(launch, file));
            }
        }
        return network;
    }
    // The server's options come first, with the node count written out even when the launch leaves
    // it to the default of 2.
    network.arguments = {"-privateserver", "-port", port, "-nodes",
                         std::to_string(gameNodes(launch))};
    for (std::size_t i = 0; i < command.arguments.size(); ++i) {
        const std::string& word = command.arguments[i];
        // The launch's own count is dropped with its number, because it is already given above:
        // "-NODES 3 -SKILL 4 -COM2" leaves "-SKILL 4". The COM port word goes too, as the port
        // plays over the network.
        if (core::equalsIgnoringCase(word, words::Nodes) && i + 1 < command.arguments.size() &&
            allDigits(command.arguments[i + 1])) {
            ++i;
        } else if (!isComPortWord(word)) {
            network.arguments.push_back(word);
        }
    }
    return network;
}

std::vector<std::string> sharedSwitches(const launch::LaunchAsRun& launch) {
    std::vector<std::string> found;
    const std::vector<std::string>& arguments = launch.arguments;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        for (const SharedSwitch& shared : SharedSwitches) {
            if (!core::equalsIgnoringCase(arguments[i], shared.word)) {
                continue;
            }
            std::string text(shared.word);
            // A switch that ends the arguments is listed without its value. Values are put in
            // upper case, so nodes that typed them differently still agree.
            for (int v = 1; v <= shared.values && i + 1 < arguments.size(); ++v) {
                text += " " + core::upperCase(arguments[++i]);
            }
            found.push_back(text);
        }
    }
    return found;
}

std::string gameDescription(const launch::LaunchAsRun& launch, const std::filesystem::path& iwad) {
    std::string text = launch.program;
    if (playTypeOf(launch) == core::PlayType::Ipx) {
        // The count is part of the text so that nodes set for different numbers of players show
        // different fingerprints. A null-modem game is always for two and needs none.
        text += " " + std::string(words::Nodes) + " " + std::to_string(gameNodes(launch));
    }
    text += ", IWAD ";
    // Name, size and hash identify the IWAD, not its directory, which may differ from machine to
    // machine.
    text += iwad.empty() ? "none" : fileEntry(core::upperCase(iwad.filename().string()), iwad);
    // Files stay in the launch's order, so the order counts in the fingerprint.
    for (const std::string& file : launch.files) {
        text += ", " + fileEntry(dosFileName(file), launchFileHostPath(launch, file));
    }
    for (const std::string& shared : sharedSwitches(launch)) {
        text += ", " + shared;
    }
    return text;
}

std::string fingerprintLine(const std::string& description) {
    Fnv hash;
    // The hash is taken over the description's text, so any change to its wording or separators
    // changes the fingerprint for the same game, and nodes with different wordings no longer
    // match.
    hash.add(description);
    return core::formatText(msg::Fingerprint, hash.text(true).c_str(), description.c_str());
}

std::string joinInstructions(const launch::LaunchAsRun& launch, int port,
                             const std::vector<std::string>& addresses) {
    std::string text = core::formatText(msg::Hosting, gameKind(launch).c_str(), port);
    for (const std::string& address : addresses) {
        text += core::formatText(msg::JoinWith, address.c_str(), port);
    }
    // Without a known address the host still gets a line, which names the port alone.
    if (addresses.empty()) {
        text += core::formatText(msg::JoinWithoutAddress, port);
    }
    return text;
}

void announceNetworkGame(const PlayOptions& options, const launch::LaunchAsRun& launch,
                         Engine engine, const EngineCommand& command) {
    if (!isNetworkLaunch(launch) || options.network == NetworkRole::None) {
        return;
    }
    const int port = gamePort(options);
    if (options.network == NetworkRole::Host) {
        // DOSBox's null modem is a TCP link; its IPX tunnel and the ports' games are UDP.
        const bool tcp =
            engine == Engine::DosBox && playTypeOf(launch) == core::PlayType::NullModem;
        // Only the host listens on the port, so only the host tests it, and before the
        // instructions are printed, so that nobody is told to join a game that cannot start.
        if (!platform::portFree(port, tcp ? platform::Transport::Tcp : platform::Transport::Udp)) {
            core::fatalError(1, msg::PortInUse, port, tcp ? "TCP" : "UDP");
        }
        platform::writeStandardError(joinInstructions(launch, port, platform::networkAddresses()));
    } else {
        platform::writeStandardError(core::formatText(msg::Joining, gameKind(launch).c_str(),
                                                      options.joinHost.c_str(), port));
    }
    // Only a port's command carries "-iwad". For DOSBox the IWAD is looked for in the launch's
    // DOOM directory, turned from a DOS path into a host path first.
    const std::filesystem::path iwad = engine == Engine::Port
                                           ? iwadOf(command)
                                           : findIwad(platform::hostPathOf(launch.doomDirectory));
    // Host and joining nodes both print this line, so that the players can compare them.
    platform::writeStandardError(fingerprintLine(gameDescription(launch, iwad)));
}

} // namespace play
