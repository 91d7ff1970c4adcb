#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "net/ipv4.h"
#include "scan/commands.h"
#include "scan/reactor.h"

namespace vr6200::scan {

// Where commands go. The defaults are for a real site; tests and demos use a
// loopback broadcast address, another port, bind address 127.0.0.1 and
// loopback_only.
struct ScanNetwork {
    net::Ipv4Address destination = net::Ipv4Address::FromOctets(255, 255, 255, 255);
    std::uint16_t port = 15000;
    std::optional<net::Ipv4Address> bind_address;
    // Refuse, before anything is sent, a destination or a bind address
    // outside 127.0.0.0/8.
    bool loopback_only = false;
};

// How long each kind of command waits for answers, and how long the network
// setting flow waits for restarted units before it searches again.
struct ScanTimings {
    std::chrono::milliseconds request{5000};
    std::chrono::milliseconds write{3000};
    std::chrono::milliseconds reset{3000};
    std::chrono::milliseconds rescan_delay{20000};
};

class CommandSeq;

// What a sequencer tells the engine that owns it. Received messages live only
// for the duration of the call.
class CommandSeqOwner {
  public:
    virtual ~CommandSeqOwner() = default;
    virtual void OnReport(const CmdReport& report) = 0;
    virtual void OnWriteAck(CommandSeq& sequencer, const CmdWriteAck& ack) = 0;
    virtual void OnResetAck(CommandSeq& sequencer, const CmdResetAck& ack) = 0;
    // The search is over: at its time-out, or earlier when receiving failed
    // (the sequencer's EndedByError() then tells).
    virtual void OnRequestTimeout(CommandSeq& sequencer) = 0;
    // A write or reset ended without an acknowledgement (time-out or socket
    // failure). `command_code` is the sent command's code
    // and `mac` the unit it was addressed to.
    virtual void OnNoAck(CommandSeq& sequencer, std::uint8_t command_code,
                         const MacAddress& mac) = 0;
};

// Runs one command at a time: opens a fresh UDP socket, broadcasts the
// command once, and hands every answer that arrives on that socket to the
// owner until the command's time-out (a request) or the first acknowledgement
// of the command's own kind (a write or a reset). Answers are matched to
// commands by socket and by kind; empty datagrams and answers of another kind
// are skipped.
class CommandSeq {
  public:
    // Received datagrams longer than this are dropped.
    static constexpr std::size_t kReceiveBufferSize = 1024;
    // Kernel receive buffer asked for, so that a burst of reports is not lost.
    static constexpr int kSocketReceiveBuffer = 4 * 1024 * 1024;

    CommandSeq(CommandSeqOwner& owner, Reactor& reactor, const ScanNetwork& network,
               const ScanTimings& timings);
    ~CommandSeq();
    CommandSeq(const CommandSeq&) = delete;
    CommandSeq& operator=(const CommandSeq&) = delete;

    // Starts a sequence for `command`, whose bytes are sent before this
    // returns. Answers the number of bytes sent, or -1 when nothing was sent
    // (LastError() says why); the time-out is armed in either case, so the
    // owner always learns that the sequence ended.
    int Send(const Command& command);

    bool Running() const { return timer_ != 0; }
    // The local port of the open socket, 0 when none.
    std::uint16_t LocalPort() const;
    const std::string& LastError() const { return last_error_; }
    // True when the last sequence ended early because receiving failed
    // (LastError() says how), not at its time-out or by its answer.
    bool EndedByError() const { return ended_by_error_; }
    // The code of the answer a command's sequence takes (a report for a
    // request, a write acknowledgement for a write, a reset acknowledgement
    // for a reset).
    static std::uint8_t AnswerCode(std::uint8_t command_code);

  private:
    void OnReadable();
    void OnTimeout();
    // Closes the socket and stops the timer.
    void Finish();
    // Ends the sequence early and tells the owner that it is over.
    void EndWithoutAnswer();
    std::chrono::milliseconds TimeoutFor(std::uint8_t code, const Command& command) const;
    bool OpenSocket();
    void Fail(const std::string& what);

    CommandSeqOwner& owner_;
    Reactor& reactor_;
    ScanNetwork network_;
    ScanTimings timings_;
    Reactor::TimerId timer_ = 0;
    int socket_ = -1;
    bool finished_ = false;
    bool receiving_ = false;
    bool ended_by_error_ = false;
    std::uint8_t command_code_ = 0;
    MacAddress command_mac_{};
    std::string last_error_;
};

}  // namespace vr6200::scan
