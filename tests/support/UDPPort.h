#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace testsupport {

// Whether a socket of this process can be bound to the port on every interface: nothing else is.
// A port of 0 is bound to one the system chooses, and `chosen` says which.
inline bool bindsUDPPort(int port, int* chosen = nullptr) {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    if (bound && chosen) *chosen = ntohs(address.sin_port);
    return bound;
}

// A UDP port nothing is bound to at the moment (0 when none could be had), for an address that
// must not be listened on.
inline int freeUDPPort() {
    int port = 0;
    return bindsUDPPort(0, &port) ? port : 0;
}

}  // namespace testsupport
