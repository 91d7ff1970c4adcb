/*
 * Runs one UDP command exchange at a time for a CommandSeqOwner, driven by a Reactor. Send ends
 * any earlier sequence, arms the time-out, opens a fresh non-blocking broadcast socket and sends
 * the bytes. The reactor then calls OnReadable when datagrams arrive and OnTimeout when the time
 * runs out. OnReadable drains the socket, passes reports on while a search lasts, and ends the
 * sequence at the first matching acknowledgement; a time-out or a receive failure ends it through
 * EndWithoutAnswer. Finish releases the timer and the socket, and it runs before each owner call
 * that ends a sequence, so the owner may call Send again from inside that callback.
 */
#include "scan/command_seq.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vr6200::scan {

CommandSeq::CommandSeq(CommandSeqOwner& owner, Reactor& reactor, const ScanNetwork& network,
                       const ScanTimings& timings)
    : owner_(owner), reactor_(reactor), network_(network), timings_(timings) {}

// Destroying a sequencer stops its timer and closes its socket without telling the owner.
CommandSeq::~CommandSeq() {
    Finish();
}

// Request, write and reset take their waits from the configured ScanTimings rather than from the
// command's own GetTimeout; only other codes fall back to it. With the default timings a write
// waits 3000 ms.
std::chrono::milliseconds CommandSeq::TimeoutFor(std::uint8_t code, const Command& command) const {
    switch (code) {
        case Command::kRequestCode:
            return timings_.request;
        case Command::kWriteCode:
            return timings_.write;
        case Command::kResetCode:
            return timings_.reset;
        default:
            return command.GetTimeout();
    }
}

// Any other code gives 0; a datagram whose first byte is 0 would then pass the match in OnReadable
// and be dropped by its switch.
std::uint8_t CommandSeq::AnswerCode(std::uint8_t command_code) {
    switch (command_code) {
        case Command::kRequestCode:
            return Command::kReportCode;
        case Command::kWriteCode:
            return Command::kWriteAckCode;
        case Command::kResetCode:
            return Command::kResetAckCode;
        default:
            return 0;  // no answer is taken
    }
}

// Must run straight after the failing system call, before anything else can change errno; when
// errno is 0, only the given text is kept.
void CommandSeq::Fail(const std::string& what) {
    last_error_ = what;
    if (errno != 0) {
        last_error_ += ": ";
        last_error_ += std::strerror(errno);
    }
}

int CommandSeq::Send(const Command& command) {
    // A sequence still running is dropped silently: its owner gets no call for it.
    Finish();
    finished_ = false;
    last_error_.clear();
    command_code_ = command.Code();
    command_mac_ = {};
    // command_mac_ is what OnNoAck reports; for a request it stays all zero.
    if (command_code_ == Command::kWriteCode || command_code_ == Command::kResetCode) {
        // Both carry the addressed unit's MAC right after the code.
        std::copy_n(command.GetData() + 1, command_mac_.size(), command_mac_.begin());
    }
    // The time-out is armed whatever happens to the socket, so that every
    // sequence ends and its owner hears of it.
    timer_ = reactor_.StartTimer(TimeoutFor(command_code_, command), [this] { OnTimeout(); });

    // Cleared so that an errno left by earlier calls is not appended to a later error text.
    errno = 0;
    ended_by_error_ = false;
    // Both refusals come before any socket is opened, so nothing leaves the host; they set
    // last_error_ directly because no system call failed.
    if (network_.loopback_only && !net::IsLoopback(network_.destination)) {
        last_error_ = "refused to send to " + net::FormatIpv4(network_.destination) +
                      ": only loopback destinations are allowed";
        return -1;
    }
    if (network_.loopback_only && network_.bind_address &&
        !net::IsLoopback(*network_.bind_address)) {
        last_error_ = "refused to bind to " + net::FormatIpv4(*network_.bind_address) +
                      ": only loopback addresses are allowed";
        return -1;
    }
    if (!OpenSocket()) {
        return -1;
    }
    receiving_ = false;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(network_.port);
    destination.sin_addr.s_addr = network_.destination.ToNetworkOrder();
    // One datagram of GetSize() bytes; a partial send is visible only in the returned count.
    const ssize_t sent =
        sendto(socket_, command.GetData(), command.GetSize(), 0,
               reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    if (sent < 0) {
        Fail("send to " + net::FormatIpv4(network_.destination));
        return -1;
    }
    return static_cast<int>(sent);
}

bool CommandSeq::OpenSocket() {
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        Fail("socket");
        return false;
    }
    // A forced size needs privileges; the ordinary request is capped by the
    // system's limit. Either is better than the default for a burst.
    const int size = kSocketReceiveBuffer;
    // Without the privilege the forced size fails and the capped request is made instead; its
    // result is not checked, since a smaller buffer still works.
    if (setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0) {
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which LocalPort reads back.
    local.sin_port = 0;
    const net::Ipv4Address bind_address = network_.bind_address.value_or(net::Ipv4Address());
    local.sin_addr.s_addr = bind_address.ToNetworkOrder();
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Fail("bind to " + net::FormatIpv4(bind_address));
        Finish();
        return false;
    }
    const int enable = 1;
    if (setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &enable, sizeof enable) != 0) {
        Fail("broadcast option");
        Finish();
        return false;
    }
    reactor_.WatchReadable(socket_, [this] { OnReadable(); });
    return true;
}

// Reads back the port the system chose at bind time.
std::uint16_t CommandSeq::LocalPort() const {
    if (socket_ < 0) {
        return 0;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

void CommandSeq::Finish() {
    if (timer_ != 0) {
        reactor_.StopTimer(timer_);
        timer_ = 0;
    }
    if (socket_ >= 0) {
        reactor_.UnwatchReadable(socket_);
        close(socket_);
        socket_ = -1;
    }
    receiving_ = false;
}

// finished_ is set first so that a drain loop in OnReadable that is still on the stack stops once
// this returns. A request ends with OnRequestTimeout; any other code ends with OnNoAck.
void CommandSeq::EndWithoutAnswer() {
    finished_ = true;
    Finish();
    if (command_code_ == Command::kRequestCode) {
        owner_.OnRequestTimeout(*this);
    } else {
        owner_.OnNoAck(*this, command_code_, command_mac_);
    }
}

void CommandSeq::OnTimeout() {
    // Cleared before Finish so it does not stop an id the reactor has already dropped.
    timer_ = 0;  // a fired timer is gone already
    EndWithoutAnswer();
}

void CommandSeq::OnReadable() {
    // A second event while the owner is still busy with an earlier answer
    // (a nested event loop) is left to the running call.
    if (receiving_ || socket_ < 0) {
        return;
    }
    receiving_ = true;
    // Kept so the loop notices when an owner callback called Send, which closes socket_ and opens
    // a new one.
    const int socket = socket_;
    std::uint8_t buffer[kReceiveBufferSize];
    while (!finished_ && socket_ == socket) {
        sockaddr_in source{};
        socklen_t source_length = sizeof source;
        // MSG_TRUNC makes the call answer the datagram's real length.
        const ssize_t length = recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&source), &source_length);
        // The non-blocking socket is empty: this drain ends with receiving_ cleared so the next
        // readable event can start another.
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            receiving_ = false;
            return;
        }
        if (length < 0) {
            Fail("receive");
            ended_by_error_ = true;
            EndWithoutAnswer();
            return;
        }
        // With MSG_TRUNC a length above 1024 means the datagram was cut; a 1500-byte datagram
        // reports 1500 and is skipped.
        if (length == 0 || static_cast<std::size_t>(length) > sizeof buffer) {
            continue;  // empty or oversized: not one of the units' messages
        }
        const auto count = static_cast<std::size_t>(length);
        // Each sequence takes only the answers to its own command; anything
        // else that arrives on its socket is skipped like noise.
        if (buffer[0] != AnswerCode(command_code_)) {
            continue;
        }
        switch (buffer[0]) {
            case Command::kReportCode:
                // A report does not end the search; more may follow until the time-out. The report
                // object lives only for this call.
                owner_.OnReport(CmdReport(buffer, count));
                break;
            case Command::kWriteAckCode: {
                const CmdWriteAck ack(buffer, count);
                // The sequence is closed before the owner hears of the acknowledgement, so the
                // owner can send the next command; return leaves the loop at once.
                finished_ = true;
                Finish();
                owner_.OnWriteAck(*this, ack);
                return;
            }
            case Command::kResetAckCode: {
                const CmdResetAck ack(buffer, count);
                finished_ = true;
                Finish();
                owner_.OnResetAck(*this, ack);
                return;
            }
            default:
                break;  // unknown code: skipped
        }
    }
    receiving_ = false;
}

}  // namespace vr6200::scan
