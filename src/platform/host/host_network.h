// This machine on the network, for kestrel-play's network games: the addresses the other
// players can reach it at, and whether a game's server can take a port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The IPv4 addresses of this machine's interfaces that are up, the loopback left out, in the
// order the system lists them, each once ("192.168.1.20"). Empty when there are none.
std::vector<std::string> networkAddresses();

enum class Transport : std::uint8_t { Udp, Tcp };

// Whether a server could listen on the port now, on every address: a socket of the transport
// binds to it (and, for TCP, listens). False when another program holds it or it needs root.
bool portFree(int port, Transport transport);

} // namespace platform
