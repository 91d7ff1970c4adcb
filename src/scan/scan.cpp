/*
 * Drives unit searches, writes and resets through a pool of CommandSeq objects and turns their
 * callbacks into ScanListener notifications. SendCommand reuses an idle sequencer or creates one
 * that the Scan owns. A sequencer returns to the idle pool through MakeIdle when it reports a
 * request time-out, an acknowledgement or a missing acknowledgement. Writes and resets record the
 * MAC they were sent to, so a mismatched acknowledgement can be reported against the right unit.
 * Reports fill the MAC-keyed results, which WriteCsv writes out in key order.
 */
#include "scan/scan.h"

#include <algorithm>
#include <fstream>

namespace vr6200::scan {

UnitSettings ScanElement::Settings() const {
    UnitSettings settings;
    settings.mac = mac;
    settings.ip_address = ip_address;
    settings.subnet_mask = subnet_mask;
    settings.gateway = gateway;
    settings.name = name;
    settings.web_port = web_port;
    return settings;
}

Scan::Scan(Reactor& reactor, const ScanNetwork& network, const ScanTimings& timings,
           std::optional<net::Ipv4Address> local_address)
    : reactor_(reactor),
      network_(network),
      timings_(timings),
      local_address_(local_address ? *local_address
                                   : FindLocalAddress(network.bind_address, network.destination,
                                                      network.port)) {}

Scan::~Scan() = default;

void Scan::AddListener(ScanListener* listener) {
    if (listener != nullptr) {
        listeners_.insert(listener);
    }
}

void Scan::RemoveListener(ScanListener* listener) {
    listeners_.erase(listener);
}

std::vector<ScanListener*> Scan::ListenersNow() const {
    return std::vector<ScanListener*>(listeners_.begin(), listeners_.end());
}

ScanElement* Scan::FindElement(const std::string& mac_key) {
    auto found = results_.find(mac_key);
    return found == results_.end() ? nullptr : found->second.get();
}

bool Scan::SendCommand(const Command& command) {
    CommandSeq* sequencer = nullptr;
    // Idle sequencers are reused oldest first. A new one is created only when none is idle, and
    // sequencers_ keeps it until the Scan is destroyed.
    if (!idle_.empty()) {
        sequencer = idle_.front();
        idle_.erase(idle_.begin());
    } else {
        sequencers_.push_back(std::make_unique<CommandSeq>(*this, reactor_, network_, timings_));
        sequencer = sequencers_.back().get();
    }
    if (command.Code() == Command::kWriteCode || command.Code() == Command::kResetCode) {
        MacAddress mac;
        // The target MAC is taken from the command's data, starting one byte in. OnWriteAck and
        // OnResetAck read this record back to detect an answer in another unit's name.
        std::copy_n(command.GetData() + 1, mac.size(), mac.begin());
        addressed_[sequencer] = mac;
    }
    const bool sent = sequencer->Send(command) >= 0;
    // The error is cleared on success, so LastError() describes the latest send only.
    last_error_ = sent ? std::string() : sequencer->LastError();
    return sent;
}

bool Scan::StartScan() {
    results_.clear();
    search_error_.clear();
    return SendCommand(CmdRequest(local_address_));
}

bool Scan::WriteSettings(const ScanElement& element) {
    const std::time_t now = wall_clock_ ? wall_clock_() : std::time(nullptr);
    return SendCommand(CmdWrite(local_address_, element.Settings(), now));
}

bool Scan::ResetUnit(const ScanElement& element) {
    return SendCommand(CmdReset(local_address_, element.mac));
}

void Scan::MakeIdle(CommandSeq& sequencer) {
    addressed_.erase(&sequencer);
    // This guard keeps a sequencer that reports more than once from entering idle_ twice.
    // Otherwise SendCommand could hand the same sequencer to two commands.
    if (std::find(idle_.begin(), idle_.end(), &sequencer) == idle_.end()) {
        idle_.push_back(&sequencer);
    }
}

void Scan::OnReport(const CmdReport& report) {
    auto element = std::make_unique<ScanElement>();
    element->mac = report.Mac();
    element->ip_address = report.IpAddress();
    element->subnet_mask = report.SubnetMask();
    element->gateway = report.Gateway();
    element->web_port = report.WebPort();
    element->name = report.Name();
    element->type = report.Type();
    // A report with an empty type is listed as kDefaultType, for example in the Type column of the
    // CSV.
    if (element->type.empty()) {
        element->type = kDefaultType;
    }
    // The first answer of a unit stays, whatever later ones say.
    results_.try_emplace(element->MacKey(), std::move(element));
}

void Scan::OnRequestTimeout(CommandSeq& sequencer) {
    if (sequencer.EndedByError()) {
        // StartScan clears search_error_, so it reflects only the search that just ended.
        search_error_ = sequencer.LastError();
    }
    MakeIdle(sequencer);
    for (ScanListener* listener : ListenersNow()) {
        listener->OnScanFinished();
    }
}

void Scan::OnWriteAck(CommandSeq& sequencer, const CmdWriteAck& ack) {
    // The addressed MAC is read before MakeIdle, because MakeIdle erases it.
    auto addressed = addressed_.find(&sequencer);
    const std::optional<MacAddress> sent_to =
        addressed == addressed_.end() ? std::nullopt : std::optional<MacAddress>(addressed->second);
    MakeIdle(sequencer);
    for (ScanListener* listener : ListenersNow()) {
        listener->OnWriteAck(ack.Result(), ack.Mac());
    }
    // An answer in another unit's name leaves the addressed unit unanswered.
    if (sent_to && *sent_to != ack.Mac()) {
        // A write sent to unit A but answered in unit B's name gives OnWriteAck for B, then
        // OnWriteFailed for A.
        for (ScanListener* listener : ListenersNow()) {
            listener->OnWriteFailed(*sent_to);
        }
    }
}

void Scan::OnResetAck(CommandSeq& sequencer, const CmdResetAck& ack) {
    auto addressed = addressed_.find(&sequencer);
    const std::optional<MacAddress> sent_to =
        addressed == addressed_.end() ? std::nullopt : std::optional<MacAddress>(addressed->second);
    MakeIdle(sequencer);
    for (ScanListener* listener : ListenersNow()) {
        listener->OnResetAck(ack.Result(), ack.Mac());
    }
    if (sent_to && *sent_to != ack.Mac()) {
        for (ScanListener* listener : ListenersNow()) {
            listener->OnResetFailed(*sent_to);
        }
    }
}

void Scan::OnNoAck(CommandSeq& sequencer, std::uint8_t command_code, const MacAddress& mac) {
    MakeIdle(sequencer);
    for (ScanListener* listener : ListenersNow()) {
        // Any code other than the write code is reported as a failed reset.
        if (command_code == Command::kWriteCode) {
            listener->OnWriteFailed(mac);
        } else {
            listener->OnResetFailed(mac);
        }
    }
}

namespace {

// Plain text as it is; a field that would break the columns or the lines is
// quoted with its inner quotes doubled.
std::string CsvField(const std::string& text) {
    // The name A "b", c is written as "A ""b"", c". A text with no comma, quote or line break is
    // written unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

void Scan::WriteCsv(std::ostream& out) const {
    out << "MAC Address,Type,IP Address,Subnet mask,Default gateway,Webs port,Name\r\n";
    // Rows follow the map's MAC key order. Keys and addresses are written unquoted; type and name
    // go through CsvField.
    for (const auto& [key, element] : results_) {
        out << key << ',' << CsvField(element->type) << ',' << net::FormatIpv4(element->ip_address)
            << ',' << net::FormatIpv4(element->subnet_mask) << ','
            << net::FormatIpv4(element->gateway) << ',' << element->web_port << ','
            << CsvField(element->name) << "\r\n";
    }
    out.put('\0');
}

bool Scan::ExportCsv(const std::filesystem::path& path) const {
    // Binary mode writes the CR LF line ends and the zero byte unchanged on every platform, and
    // trunc replaces an existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    WriteCsv(out);
    out.flush();
    // The stream state after the flush also reports failures that happened while writing the rows.
    return static_cast<bool>(out);
}

}  // namespace vr6200::scan
