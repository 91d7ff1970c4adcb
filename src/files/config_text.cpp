#include "files/config_text.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace vr6200::files {

namespace {

struct PendingItem {
    std::string_view section;
    size_t begin;
    size_t end;
};

// Entries are short (one to a few dozen pairs): insertion sort keeps equal
// keys in file order and beats a general sort at this size.
void SortPairsStable(KeyValue* first, KeyValue* last) {
    for (KeyValue* i = first + (first == last ? 0 : 1); i < last; ++i) {
        KeyValue moving = *i;
        KeyValue* j = i;
        while (j > first && moving.key < (j - 1)->key) {
            *j = *(j - 1);
            --j;
        }
        *j = moving;
    }
}

}  // namespace

std::optional<std::string_view> ConfigEntry::Find(std::string_view key) const {
    for (const KeyValue& pair : pairs_) {
        if (EqualsNoCase(pair.key, key)) {
            return pair.value;
        }
    }
    return std::nullopt;
}

ParsedConfig ParsedConfig::Cut(std::string_view text) {
    ParsedConfig parsed;
    std::vector<PendingItem> pending;
    std::string_view section;
    size_t entry_begin = 0;

    auto store_entry = [&] {
        if (!section.empty()) {
            pending.push_back({section, entry_begin, parsed.pairs_.size()});
        } else {
            // Pairs outside any section never reach the model.
            parsed.pairs_.resize(entry_begin);
        }
        entry_begin = parsed.pairs_.size();
    };

    ForEachLine(text, [&](std::string_view line) {
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            parsed.pairs_.push_back({line.substr(0, equals), line.substr(equals + 1)});
        } else if (line.size() >= 2 && line[0] == '-' && line[1] == '-') {
            store_entry();
        } else if (!line.empty() && line[0] == '[') {
            store_entry();
            section = line;
        }
    });
    store_entry();

    for (const PendingItem& item : pending) {
        SortPairsStable(parsed.pairs_.data() + item.begin, parsed.pairs_.data() + item.end);
    }
    std::stable_sort(
        pending.begin(), pending.end(),
        [](const PendingItem& a, const PendingItem& b) { return a.section < b.section; });
    parsed.items_.reserve(pending.size());
    for (const PendingItem& item : pending) {
        std::span<const KeyValue> pairs(parsed.pairs_.data() + item.begin, item.end - item.begin);
        parsed.items_.push_back({item.section, ConfigEntry(pairs)});
    }
    return parsed;
}

std::span<const ParsedConfig::Item> ParsedConfig::Section(std::string_view name) const {
    auto first =
        std::lower_bound(items_.begin(), items_.end(), name,
                         [](const Item& item, std::string_view n) { return item.section < n; });
    auto last = first;
    while (last != items_.end() && last->section == name) {
        ++last;
    }
    return {first, last};
}

long long LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    // Within int either way, so callers may narrow it safely.
    return negative ? -value : std::min<long long>(value, INT_MAX);
}

std::optional<long long> LeadingNumberIn(std::string_view text, long long low, long long high) {
    const long long value = LeadingNumber(text);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

UnitRef ParseUnitRef(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return {0, LeadingNumber(text)};
    }
    return {LeadingNumber(text.substr(0, colon)), LeadingNumber(text.substr(colon + 1))};
}

std::string FormatUnitRef(long long unit, long long number) {
    std::string out;
    AppendNumber(out, unit);
    out += ':';
    AppendNumber(out, number);
    return out;
}

const char* OnOff(bool flag) {
    return flag ? "ON" : "OFF";
}
const char* EnableDisable(bool flag) {
    return flag ? "ENABLE" : "DISABLE";
}

std::optional<bool> ParseOnOff(std::string_view word) {
    if (EqualsNoCase(word, "ON")) {
        return true;
    }
    if (EqualsNoCase(word, "OFF")) {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> ParseEnableDisable(std::string_view word) {
    if (EqualsNoCase(word, "ENABLE")) {
        return true;
    }
    if (EqualsNoCase(word, "DISABLE")) {
        return false;
    }
    return std::nullopt;
}

void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace vr6200::files
