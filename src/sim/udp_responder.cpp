/*
 * Answers the discovery protocol for the simulated units over a loopback UDP socket watched by a
 * reactor. Open binds the socket and registers OnReadable, which drains every waiting datagram,
 * drops non-loopback senders and passes the rest to Handle. Handle dispatches requests, writes and
 * resets on the first byte, counting each and then checking the sender's check code. Answers read
 * and edit the shared SimUnitTable, and the fault options add extra datagrams before answers or
 * change which acknowledgement is sent. Close undoes Open and runs again at destruction.
 */
#include "sim/udp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "scan/commands.h"

namespace vr6200::sim {

using scan::Command;

UdpResponder::UdpResponder(scan::Reactor& reactor, SimUnitTable& units, UdpResponderOptions options)
    : reactor_(reactor), units_(units), options_(std::move(options)) {}

UdpResponder::~UdpResponder() {
    Close();
}

void UdpResponder::Log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    }
}

bool UdpResponder::Open(std::string& error) {
    // Reopening first releases any earlier socket and its reactor watch.
    Close();
    if (!net::IsLoopback(options_.listen_address)) {
        error = "refused to listen on " + net::FormatIpv4(options_.listen_address) +
                ": the simulator listens on loopback addresses only";
        return false;
    }
    // Blocking for sends (a burst of answers waits rather than being lost);
    // reads never block, they happen only when poll() says so.
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int enable = 1;
    // The results of these option calls are not checked.
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &enable, sizeof enable);
    const int buffer = 4 * 1024 * 1024;
    setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(options_.port);
    local.sin_addr.s_addr = options_.listen_address.ToNetworkOrder();
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = "bind to " + net::FormatIpv4(options_.listen_address) + ":" +
                std::to_string(options_.port) + ": " + std::strerror(errno);
        Close();
        return false;
    }
    socklen_t length = sizeof local;
    // Reads back the port actually bound, which differs from options_.port when that is 0.
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length);
    bound_port_ = ntohs(local.sin_port);
    // Watching starts only after bind succeeded; OnReadable then runs from the reactor.
    reactor_.WatchReadable(socket_, [this] { OnReadable(); });
    return true;
}

void UdpResponder::Close() {
    if (socket_ >= 0) {
        reactor_.UnwatchReadable(socket_);
        close(socket_);
        socket_ = -1;
    }
    // The port is reset in either case, and the socket test lets Close run twice, as the
    // destructor does after an explicit Close.
    bound_port_ = 0;
}

void UdpResponder::OnReadable() {
    std::uint8_t buffer[2048];
    for (;;) {
        sockaddr_in source{};
        socklen_t source_length = sizeof source;
        // MSG_DONTWAIT ends the loop once the queue is empty, even though the socket itself
        // blocks. A datagram longer than 2048 bytes arrives cut to the buffer size.
        const ssize_t length = recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&source), &source_length);
        if (length < 0) {
            return;  // nothing more waiting (or a transient error)
        }
        const auto address = net::Ipv4Address::FromNetworkOrder(source.sin_addr.s_addr);
        if (!net::IsLoopback(address)) {
            ++counters_.refused_sources;
            Log("ignored a datagram from " + net::FormatIpv4(address));
            continue;
        }
        Handle(buffer, static_cast<std::size_t>(length), address, ntohs(source.sin_port));
    }
}

bool UdpResponder::CheckCodeAccepted(const std::uint8_t* data, std::size_t size,
                                     std::size_t message_size, net::Ipv4Address source) {
    // A datagram shorter than the command's size counts as a mismatch without its check bytes
    // being read.
    bool matches = size >= message_size;
    if (matches) {
        const std::uint16_t expected = scan::ComputeCheckCode(source, data, message_size);
        // The check code is the command's last two bytes, high byte first; with message_size 10
        // these are bytes 8 and 9.
        const auto received =
            static_cast<std::uint16_t>((data[message_size - 2] << 8) | data[message_size - 1]);
        matches = expected == received;
    }
    if (matches) {
        return true;
    }
    ++counters_.check_mismatches;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", data[0]);
    Log(std::string("check code of command ") + code + " does not match sender " +
        net::FormatIpv4(source) + (options_.ignore_bad_check ? ": ignored" : ": answered"));
    // Returns false only with ignore_bad_check set; otherwise the mismatch is counted and logged
    // but still answered.
    return !options_.ignore_bad_check;
}

void UdpResponder::SendTo(const std::vector<std::uint8_t>& bytes, net::Ipv4Address address,
                          std::uint16_t port) {
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port);
    destination.sin_addr.s_addr = address.ToNetworkOrder();
    // A failed send is only logged, and the caller goes on with its next datagram.
    if (sendto(socket_, bytes.data(), bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&destination), sizeof destination) < 0) {
        Log(std::string("send failed: ") + std::strerror(errno));
    }
}

// Sends each enabled noise datagram to the asker, in this order, before a real answer: an unknown
// code, an echoed three-byte request, an empty datagram, then an oversized one.
void UdpResponder::SendFaults(net::Ipv4Address address, std::uint16_t port) {
    if (options_.unknown_datagrams) {
        std::vector<std::uint8_t> unknown(scan::CmdReport::kSize, 0xEE);
        unknown[0] = kUnknownCode;
        SendTo(unknown, address, port);
        // The commands themselves, echoed, are not answers either.
        SendTo({Command::kRequestCode, 0, 0}, address, port);
    }
    if (options_.empty_datagrams) {
        SendTo({}, address, port);
    }
    if (options_.oversized_datagrams) {
        // Starts like a report, so that only its length gives it away.
        std::vector<std::uint8_t> oversized(kOversizedLength, 0x41);
        oversized[0] = Command::kReportCode;
        SendTo(oversized, address, port);
    }
}

void UdpResponder::Handle(const std::uint8_t* data, std::size_t size, net::Ipv4Address source,
                          std::uint16_t source_port) {
    // An empty datagram has no command byte to switch on.
    if (size == 0) {
        return;
    }
    switch (data[0]) {
        case Command::kRequestCode: {
            // Counted before the check, so the counters include refused commands.
            ++counters_.requests;
            if (!CheckCodeAccepted(data, size, scan::CmdRequest::kSize, source)) {
                return;
            }
            SendFaults(source, source_port);
            if (options_.stray_acks) {
                const scan::MacAddress stray = {0x00, 0x1B, 0x62, 0xFF, 0xFF, 0xFF};
                SendTo(scan::MakeAck(Command::kWriteAckCode, 0, stray), source, source_port);
                SendTo(scan::MakeAck(Command::kResetAckCode, 0, stray), source, source_port);
            }
            // Sends one report per unit in table order, built from a copy so the table's lock is
            // not held during sends. answer_twice repeats that unit's report back to back.
            for (const SimUnit& unit : units_.Snapshot()) {
                scan::UnitSettings settings;
                settings.mac = unit.mac;
                settings.ip_address = unit.ip_address;
                settings.subnet_mask = unit.subnet_mask;
                settings.gateway = unit.gateway;
                settings.name = unit.name;
                settings.web_port = unit.web_port;
                const auto report =
                    scan::MakeReport(settings, unit.empty_type ? std::string() : unit.type);
                SendTo(report, source, source_port);
                if (unit.answer_twice) {
                    SendTo(report, source, source_port);
                }
            }
            return;
        }
        case Command::kWriteCode: {
            ++counters_.writes;
            if (!CheckCodeAccepted(data, size, scan::CmdWrite::kSize, source)) {
                return;
            }
            const scan::CmdWrite write(data, size);
            const scan::UnitSettings settings = write.Settings();
            // Writes are matched by the MAC inside the carried settings; with no match there is no
            // answer.
            const auto index = units_.Find(settings.mac);
            if (!index) {
                return;  // addressed to a unit of another simulator or site
            }
            bool acknowledge = false;
            bool applied = false;
            std::uint8_t ack_code = Command::kWriteAckCode;
            // All fault flags are read and the settings changed under one lock. With
            // ack_without_apply the write is still acknowledged, using the code wrong_ack chose;
            // never_ack applies the write but sends nothing.
            units_.Update(*index, [&](SimUnit& unit) {
                acknowledge = !unit.never_ack;
                if (unit.wrong_ack) {
                    ack_code = Command::kResetAckCode;
                }
                if (unit.ack_without_apply) {
                    return;
                }
                unit.ip_address = settings.ip_address;
                unit.subnet_mask = settings.subnet_mask;
                unit.gateway = settings.gateway;
                unit.name = settings.name;
                unit.web_port = settings.web_port;
                ++unit.writes_applied;
                applied = true;
            });
            // The log shows the requested address and port even when the unit kept its old ones.
            Log("unit " + scan::FormatMacKey(settings.mac) +
                (applied ? " now at " : " kept its settings instead of ") +
                net::FormatIpv4(settings.ip_address) + ":" + std::to_string(settings.web_port));
            if (acknowledge) {
                SendFaults(source, source_port);
                SendTo(scan::MakeAck(ack_code, 0, settings.mac), source, source_port);
            }
            return;
        }
        case Command::kResetCode: {
            ++counters_.resets;
            if (!CheckCodeAccepted(data, size, scan::CmdReset::kSize, source)) {
                return;
            }
            const scan::CmdReset reset(data, size);
            const auto index = units_.Find(reset.Mac());
            if (!index) {
                return;
            }
            bool acknowledge = false;
            units_.Update(*index, [&](SimUnit& unit) {
                // Resets are counted even when never_ack holds back the acknowledgement; nothing
                // else about the unit changes.
                ++unit.resets;
                acknowledge = !unit.never_ack;
            });
            if (acknowledge) {
                SendFaults(source, source_port);
                SendTo(scan::MakeAck(Command::kResetAckCode, 0, reset.Mac()), source, source_port);
            }
            return;
        }
        default:
            return;  // answers of other units, or noise
    }
}

}  // namespace vr6200::sim
