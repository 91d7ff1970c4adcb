// Builds the text of a settings file in memory: every line ends with CR LF,
// the last one included, whatever the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/config_text.h"
#include "net/ipv4.h"

namespace vr6200::files {

class ConfigWriter {
  public:
    explicit ConfigWriter(std::string& out) : out_(out) {}

    // Raw text followed by CR LF.
    void Text(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }

    // The empty line and the section line; the next record is the first.
    void Section(std::string_view name) {
        out_ += "\r\n";
        Text(name);
        first_record_ = true;
    }

    // Call before every record of a section: "--" goes between records only.
    void BeginRecord() {
        if (!first_record_) {
            out_ += "--\r\n";
        }
        first_record_ = false;
    }

    void Line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '=';
        out_ += value;
        out_ += "\r\n";
    }
    void Line(std::string_view key, const char* value) { Line(key, std::string_view(value)); }
    void Line(std::string_view key, const std::string& value) {
        Line(key, std::string_view(value));
    }
    void Number(std::string_view key, long long value) {
        out_ += key;
        out_ += '=';
        AppendNumber(out_, value);
        out_ += "\r\n";
    }
    void Address(std::string_view key, net::Ipv4Address address) {
        Line(key, net::FormatIpv4(address));
    }
    void Ref(std::string_view key, long long unit, long long number) {
        out_ += key;
        out_ += '=';
        AppendNumber(out_, unit);
        out_ += ':';
        AppendNumber(out_, number);
        out_ += "\r\n";
    }
    void Empty(std::string_view key) { Line(key, std::string_view()); }

    std::string& out() { return out_; }

  private:
    std::string& out_;
    bool first_record_ = true;
};

}  // namespace vr6200::files
