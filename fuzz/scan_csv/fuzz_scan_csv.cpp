// Fills the scan results with units whose names and types hold any bytes (as
// far as a report can carry them: up to the first zero byte), writes the CSV
// export and reads it back as a strict CSV reader would: one header line, one
// line per unit in MAC order, seven fields each, every field as it was.
//
// The input is a series of units: six MAC bytes, two web port bytes, a name
// length byte and the name, a type length byte and the type.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scan/commands.h"
#include "scan/reactor.h"
#include "scan/scan.h"

namespace {

using namespace vr6200::scan;
using vr6200::net::Ipv4Address;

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

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string Bytes(std::size_t count) {
        std::string out;
        while (count-- > 0 && pos_ < size_) {
            out.push_back(static_cast<char>(data_[pos_++]));
        }
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// RFC 4180 records with CR LF line ends; nullopt for anything malformed.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!field.empty()) {
                return std::nullopt;  // a quote inside an unquoted field
            }
            ++i;
            while (true) {
                if (i >= text.size()) {
                    return std::nullopt;  // quoted field never closed
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(text[i++]);
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r') {
                return std::nullopt;  // text after the closing quote
            }
            continue;
        }
        if (text[i] == ',') {
            record.push_back(field);
            field.clear();
            ++i;
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') {
                return std::nullopt;  // a bare CR
            }
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        } else if (text[i] == '\n') {
            return std::nullopt;  // a bare LF
        } else {
            field.push_back(text[i++]);
        }
    }
    if (!field.empty() || !record.empty()) {
        return std::nullopt;  // the last line has no line end
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScanNetwork network;
    network.destination = Ipv4Address::FromOctets(127, 255, 255, 255);
    network.loopback_only = true;
    IdleReactor reactor;
    Scan scan(reactor, network, ScanTimings{}, Ipv4Address::FromOctets(127, 0, 0, 1));

    Input input(data, size);
    while (!input.Empty()) {
        UnitSettings settings;
        for (auto& byte : settings.mac) {
            byte = input.Byte();
        }
        settings.web_port = static_cast<std::uint16_t>(input.Byte() << 8);
        settings.web_port = static_cast<std::uint16_t>(settings.web_port | input.Byte());
        settings.ip_address = Ipv4Address::FromOctets(127, 0, 0, settings.mac[5]);
        settings.subnet_mask = Ipv4Address::FromOctets(255, 255, 255, 0);
        settings.name = input.Bytes(input.Byte());
        const std::string type = input.Bytes(input.Byte());
        const std::vector<std::uint8_t> bytes = MakeReport(settings, type);
        scan.OnReport(CmdReport(bytes.data(), bytes.size()));
    }

    std::ostringstream out;
    scan.WriteCsv(out);
    std::string text = out.str();
    // The file ends with one zero byte, after the last line end.
    Check(!text.empty() && text.back() == '\0');
    text.pop_back();
    const auto records = ReadCsv(text);
    Check(records.has_value());
    Check(records->size() == scan.GetResults().size() + 1);
    Check((*records)[0].size() == 7);
    std::size_t line = 1;
    for (const auto& [key, element] : scan.GetResults()) {
        const std::vector<std::string>& fields = (*records)[line++];
        Check(fields.size() == 7);
        Check(fields[0] == key);
        Check(fields[1] == element->type);
        Check(fields[2] == vr6200::net::FormatIpv4(element->ip_address));
        Check(fields[3] == vr6200::net::FormatIpv4(element->subnet_mask));
        Check(fields[4] == vr6200::net::FormatIpv4(element->gateway));
        Check(fields[5] == std::to_string(element->web_port));
        Check(fields[6] == element->name);
    }
    return 0;
}
