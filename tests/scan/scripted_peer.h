#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "net/ipv4.h"
#include "scan/reactor.h"

namespace vr6200::scan::testing {

using Datagram = std::vector<std::uint8_t>;

// A peer on the loopback broadcast address that answers each datagram with
// whatever its script returns: for answers no real unit would send.
class ScriptedPeer {
  public:
    using Script = std::function<std::vector<Datagram>(const Datagram& received)>;

    ScriptedPeer(Reactor& reactor, std::uint16_t port, Script script)
        : reactor_(reactor), script_(std::move(script)) {
        socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int enable = 1;
        // SO_REUSEADDR lets this socket share the broadcast address and port with other sockets
        // that also set it.
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &enable, sizeof enable);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = net::Ipv4Address::FromOctets(127, 255, 255, 255).ToNetworkOrder();
        // A failed bind is not fatal here: Bound() reports it so the test can assert on it.
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        socklen_t length = sizeof local;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(local.sin_port);
        // The callback captures this, so the peer must stay at its address while the reactor
        // watches the socket.
        reactor_.WatchReadable(socket_, [this] { OnReadable(); });
    }
    ~ScriptedPeer() {
        // The socket is unwatched before it is closed, so the reactor never polls a closed or
        // reused descriptor.
        reactor_.UnwatchReadable(socket_);
        close(socket_);
    }

    bool Bound() const { return bound_; }
    std::uint16_t Port() const { return port_; }
    // Counts every datagram that was read, whether or not the script answered it.
    int received = 0;

  private:
    void OnReadable() {
        std::uint8_t buffer[2048];
        sockaddr_in source{};
        socklen_t length = sizeof source;
        const ssize_t size = recvfrom(socket_, buffer, sizeof buffer, 0,
                                      reinterpret_cast<sockaddr*>(&source), &length);
        // On the nonblocking socket a readiness event with nothing queued gives -1, and that is
        // ignored.
        if (size < 0) {
            return;
        }
        ++received;
        // Answers go to the source address of the datagram; when the script returns an empty
        // vector, nothing is sent.
        for (const Datagram& answer : script_(Datagram(buffer, buffer + size))) {
            sendto(socket_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&source),
                   length);
        }
    }

    Reactor& reactor_;
    Script script_;
    int socket_ = -1;
    bool bound_ = false;
    std::uint16_t port_ = 0;
};

}  // namespace vr6200::scan::testing
