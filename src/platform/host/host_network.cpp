// This machine's network addresses, and whether a port is free.
#include "platform/host/host_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

// Walks the getifaddrs list once, keeping entries in its order; a failed call gives the same empty
// result as a machine with no usable address.
std::vector<std::string> networkAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return addresses;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // 127.0.0.0/8 is the loopback whatever interface carries it.
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr &&
            std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
            addresses.emplace_back(text);
        }
    }
    freeifaddrs(list);
    return addresses;
}

bool portFree(int port, Transport transport) {
    // Port 0 would let bind pick a port itself, and a larger number would wrap in the 16-bit cast
    // below: 65616 would test port 80.
    if (port <= 0 || port > 65535) {
        return false;
    }
    const bool tcp = transport == Transport::Tcp;
    const int socketFd = socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        return false;
    }
    if (tcp) {
        // As DOSBox's own server socket does: a connection of an earlier game that is still
        // closing does not hold the port.
        const int yes = 1;
        setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bool free = bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // With SO_REUSEADDR, bind alone can succeed beside another socket bound the same way, so TCP
    // must also reach the listening state.
    if (free && tcp) {
        free = listen(socketFd, 1) == 0;
    }
    // Closing gives the port up again, so the answer describes only the moment of the call.
    close(socketFd);
    return free;
}

} // namespace platform
