// Text layer of the settings files: line splitting, cutting a configuration
// file into sections and entries, and the value forms (numbers, flags, unit
// references). Addresses use the shared dotted-decimal helpers (net/ipv4.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vr6200::files {

// The line starting at `pos` (without its line end) and where the next one
// starts. A line ends at LF, CR LF or a lone CR.
struct LineAt {
    std::string_view line;
    size_t next;
};
inline LineAt NextLine(std::string_view text, size_t pos) {
    const char* const begin = text.data() + pos;
    const size_t left = text.size() - pos;
    const void* lf = std::memchr(begin, '\n', left);
    const size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : left;
    if (const void* cr = std::memchr(begin, '\r', length)) {
        const size_t line_length = static_cast<size_t>(static_cast<const char*>(cr) - begin);
        const bool crlf = line_length + 1 < left && begin[line_length + 1] == '\n';
        return {std::string_view(begin, line_length), pos + line_length + (crlf ? 2 : 1)};
    }
    return {std::string_view(begin, length), pos + length + 1};
}

// Calls on_line(line) for every line of text, without its line end. A line
// ends at LF, CR LF or a lone CR; a final line without line end still counts.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& on_line) {
    for (size_t pos = 0; pos < text.size();) {
        const LineAt at = NextLine(text, pos);
        on_line(at.line);
        pos = at.next;
    }
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// Sorts pairs by key (byte-wise), keeping equal keys in their order.
void SortPairsByKey(KeyValue* first, KeyValue* last);

// One parsed entry: its pairs ordered by key (byte-wise, case-sensitive);
// repeated keys keep their file order. Views point into the cut text. The
// order is established on the first call of pairs(): most entries of a file
// are only looked at with Find and never need it.
class ConfigEntry {
  public:
    ConfigEntry() = default;
    ConfigEntry(KeyValue* first, size_t count) : first_(first), count_(count), sorted_(count < 2) {}

    std::span<const KeyValue> pairs() const {
        if (!sorted_) {
            SortPairsByKey(first_, first_ + count_);
            sorted_ = true;
        }
        return {first_, count_};
    }
    bool empty() const { return count_ == 0; }
    // The value of the first pair (in file order) whose key equals `key`
    // without regard to case.
    std::optional<std::string_view> Find(std::string_view key) const;

  private:
    KeyValue* first_ = nullptr;
    size_t count_ = 0;
    mutable bool sorted_ = true;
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
    // Cuts another text into this object, reusing its memory.
    void Recut(std::string_view text);
    ParsedConfig() = default;

    ParsedConfig(ParsedConfig&&) = default;
    ParsedConfig& operator=(ParsedConfig&&) = default;
    ParsedConfig(const ParsedConfig&) = delete;  // the entries point into pairs_
    ParsedConfig& operator=(const ParsedConfig&) = delete;

    const std::vector<Item>& items() const { return items_; }
    // Entries of one section (exact name), in file order.
    std::span<const Item> Section(std::string_view name) const;

  private:
    // An entry while cutting: its section line and its pairs by index.
    struct PendingItem {
        std::string_view section;
        size_t begin;
        size_t end;
    };

    std::vector<KeyValue> pairs_;
    std::vector<Item> items_;
    std::vector<PendingItem> pending_;  // kept for the next Recut
};

// The first section line equal to `name` and the lines after it up to the
// next section line (or the end): enough to look at one section without
// cutting the whole text. Empty when there is no such section line.
std::string_view FirstSectionText(std::string_view text, std::string_view name);

// --- value forms -----------------------------------------------------------

// Case-insensitive (ASCII) equality, inline: readers compare every key with
// many names, and most differ in length already.
inline bool KeyIs(std::string_view text, std::string_view name) {
    if (text.size() != name.size()) {
        return false;
    }
    // Keys come spelled as the writer spells them: the exact compare answers
    // most calls (and is inlined for the names the readers look for).
    if (name.empty() || std::memcmp(text.data(), name.data(), name.size()) == 0) {
        return true;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char a = text[i];
        char b = name[i];
        if (a != b) {
            a = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
            b = (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b;
            if (a != b) {
                return false;
            }
        }
    }
    return true;
}

// The C conversion of a leading decimal number: leading white space, an
// optional sign, digits; no digits gives 0. Saturates instead of overflowing.
long long LeadingNumber(std::string_view text);

inline std::optional<std::string_view> ConfigEntry::Find(std::string_view key) const {
    // Before sorting the pairs are in file order; sorting keeps equal keys in
    // that order, so the answer is the same either way for a key written once.
    for (size_t i = 0; i < count_; ++i) {
        if (KeyIs(first_[i].key, key)) {
            return first_[i].value;
        }
    }
    return std::nullopt;
}

// LeadingNumber when it lies within [low, high], else nothing (a number that
// does not fit its field is refused rather than wrapped).
std::optional<long long> LeadingNumberIn(std::string_view text, long long low, long long high);

// "E:N" split at the first colon; a text without colon gives E = 0.
struct UnitRef {
    long long unit = 0;
    long long number = 0;
};
// Any other form than "digits:digits" (at most 12 bytes): the C conversion of
// each part.
UnitRef ParseUnitRefGeneral(std::string_view text);
// Inline for the form every writer produces: readers look at hundreds of
// thousands of references, most of them to other units.
inline UnitRef ParseUnitRef(std::string_view text) {
    if (!text.empty() && text.size() <= 12) {
        const char* p = text.data();
        const char* const end = p + text.size();
        long long unit = 0;
        while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
            unit = unit * 10 + (*p - '0');
            ++p;
        }
        if (p != text.data() && p < end && *p == ':') {
            const char* const digits = ++p;
            long long number = 0;
            while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
                number = number * 10 + (*p - '0');
                ++p;
            }
            if (p == end && p != digits) {
                return {unit, number};
            }
        }
    }
    return ParseUnitRefGeneral(text);
}
std::string FormatUnitRef(long long unit, long long number);

// Upper-case words compared without regard to case on reading.
const char* OnOff(bool flag);
const char* EnableDisable(bool flag);
std::optional<bool> ParseOnOff(std::string_view word);
std::optional<bool> ParseEnableDisable(std::string_view word);

// Appends decimal digits of `value` to `out`.
void AppendNumber(std::string& out, long long value);

}  // namespace vr6200::files
