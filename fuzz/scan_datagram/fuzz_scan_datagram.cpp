// Feeds datagrams as the units' side could send them to the scan engine: the
// report parser and the write and reset acknowledgement parsers, dispatched by
// their first byte as the command sequencer does, then the results and their
// CSV export. The input is a series of datagrams, each preceded by one length
// byte. Every input starts from a new engine.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "scan/command_seq.h"
#include "scan/commands.h"
#include "scan/reactor.h"
#include "scan/scan.h"

namespace {

using namespace vr6200::scan;
using vr6200::net::Ipv4Address;

// Timers that never fire and sockets that are never watched: nothing here
// goes on the network.
class IdleReactor : public Reactor {
  public:
    TimerId StartTimer(std::chrono::milliseconds, std::function<void()>) override {
        return ++last_;
    }
    void StopTimer(TimerId) override {}
    void WatchReadable(int, std::function<void()>) override {}
    void UnwatchReadable(int) override {}

  private:
    TimerId last_ = 0;
};

class AckRecorder : public ScanListener {
  public:
    void OnScanFinished() override {}
    void OnWriteAck(std::uint8_t result, const MacAddress& mac) override { Record(result, mac); }
    void OnResetAck(std::uint8_t result, const MacAddress& mac) override { Record(result, mac); }

    int acks = 0;
    std::uint8_t result = 0;
    MacAddress mac{};

  private:
    void Record(std::uint8_t r, const MacAddress& m) {
        ++acks;
        result = r;
        mac = m;
    }
};

// The byte at `offset` of a datagram as the fixed-length parsers see it:
// missing bytes read as zero.
std::uint8_t ByteAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    return offset < size ? data[offset] : 0;
}

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

void CheckAck(const CmdAck& ack, const std::uint8_t* data, std::size_t size,
              const AckRecorder& recorder, int acks_before) {
    Check(recorder.acks == acks_before + 1);
    Check(recorder.result == ByteAt(data, size, CmdAck::kResultOffset));
    Check(ack.Result() == recorder.result);
    for (std::size_t i = 0; i < recorder.mac.size(); ++i) {
        Check(recorder.mac[i] == ByteAt(data, size, CmdAck::kMacOffset + i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScanNetwork network;
    // Nothing is sent anyway.
    network.destination = Ipv4Address::FromOctets(127, 255, 255, 255);
    network.loopback_only = true;
    IdleReactor reactor;
    Scan scan(reactor, network, ScanTimings{}, Ipv4Address::FromOctets(127, 0, 0, 1));
    AckRecorder recorder;
    scan.AddListener(&recorder);
    // The sequencer the acknowledgements arrive on; it never opens a socket.
    CommandSeq sequencer(scan, reactor, network, ScanTimings{});

    std::size_t reports = 0;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t length = data[pos++];
        const std::size_t count = length < size - pos ? length : size - pos;
        const std::uint8_t* datagram = data + pos;
        pos += count;
        if (count == 0) {
            continue;  // the sequencer ends its command on an empty datagram
        }
        switch (datagram[0]) {
            case Command::kReportCode: {
                const CmdReport report(datagram, count);
                Check(report.Name().size() <= CmdReport::kNameWidth);
                Check(report.Type().size() <= CmdReport::kTypeWidth);
                Check(report.WebPort() == ((ByteAt(datagram, count, CmdReport::kPortOffset) << 8) |
                                           ByteAt(datagram, count, CmdReport::kPortOffset + 1)));
                scan.OnReport(report);
                ++reports;
                break;
            }
            case Command::kWriteAckCode: {
                const int before = recorder.acks;
                const CmdWriteAck ack(datagram, count);
                scan.OnWriteAck(sequencer, ack);
                CheckAck(ack, datagram, count, recorder, before);
                break;
            }
            case Command::kResetAckCode: {
                const int before = recorder.acks;
                const CmdResetAck ack(datagram, count);
                scan.OnResetAck(sequencer, ack);
                CheckAck(ack, datagram, count, recorder, before);
                break;
            }
            default:
                break;
        }
    }

    // One element per unit, keyed by its MAC address, with a type.
    Check(scan.GetResults().size() <= reports);
    for (const auto& [key, element] : scan.GetResults()) {
        Check(key == element->MacKey() && key.size() == 17);
        Check(!element->type.empty() && element->name.find('\0') == std::string::npos);
        Check(scan.FindElement(key) == element.get());
    }
    std::ostringstream csv;
    scan.WriteCsv(csv);
    const std::string text = csv.str();
    Check(!text.empty() && text.back() == '\0');
    scan.RemoveListener(&recorder);
    return 0;
}
