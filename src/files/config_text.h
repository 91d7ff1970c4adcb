// Text layer of the settings files: line splitting, cutting a configuration
// file into sections and entries, and the value forms (numbers, flags, unit
// references). Addresses use the model's dotted-decimal helpers (model/ipv4.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_util.h"  // EqualsNoCase

namespace vr6200::files {

// Calls on_line(line) for every line of text, without its line end. A line
// ends at LF, CR LF or a lone CR; a final line without line end still counts.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& on_line) {
    size_t pos = 0;
    const size_t size = text.size();
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        on_line(text.substr(pos, end - pos));
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') {
            ++end;
        }
        pos = end + 1;
    }
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// One parsed entry: its pairs ordered by key (byte-wise, case-sensitive);
// repeated keys keep their file order. Views point into the cut text.
class ConfigEntry {
  public:
    ConfigEntry() = default;
    explicit ConfigEntry(std::span<const KeyValue> pairs) : pairs_(pairs) {}

    std::span<const KeyValue> pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }
    // First value whose key equals `key` without regard to case.
    std::optional<std::string_view> Find(std::string_view key) const;

  private:
    std::span<const KeyValue> pairs_;
};

// A configuration file cut into (section name, entry) pairs, ordered by
// section name byte-wise; entries of the same section keep file order. The
// section name is the whole section line, brackets included. Holds views into
// the text it was cut from, which must outlive it.
class ParsedConfig {
  public:
    struct Item {
        std::string_view section;
        ConfigEntry entry;
    };

    static ParsedConfig Cut(std::string_view text);

    ParsedConfig(ParsedConfig&&) = default;
    ParsedConfig& operator=(ParsedConfig&&) = default;
    ParsedConfig(const ParsedConfig&) = delete;  // the entries point into pairs_
    ParsedConfig& operator=(const ParsedConfig&) = delete;

    const std::vector<Item>& items() const { return items_; }
    // Entries of one section (exact name), in file order.
    std::span<const Item> Section(std::string_view name) const;

  private:
    ParsedConfig() = default;

    std::vector<KeyValue> pairs_;
    std::vector<Item> items_;
};

// --- value forms -----------------------------------------------------------

// The C conversion of a leading decimal number: leading white space, an
// optional sign, digits; no digits gives 0. Saturates instead of overflowing.
long long LeadingNumber(std::string_view text);

// LeadingNumber when it lies within [low, high], else nothing (a number that
// does not fit its field is refused rather than wrapped).
std::optional<long long> LeadingNumberIn(std::string_view text, long long low, long long high);

// "E:N" split at the first colon; a text without colon gives E = 0.
struct UnitRef {
    long long unit = 0;
    long long number = 0;
};
UnitRef ParseUnitRef(std::string_view text);
std::string FormatUnitRef(long long unit, long long number);

// Upper-case words compared without regard to case on reading.
const char* OnOff(bool flag);
const char* EnableDisable(bool flag);
std::optional<bool> ParseOnOff(std::string_view word);
std::optional<bool> ParseEnableDisable(std::string_view word);

// Appends decimal digits of `value` to `out`.
void AppendNumber(std::string& out, long long value);

}  // namespace vr6200::files
