#include "files/config_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vr6200::files {

namespace {

// Consecutive entries of one section line: sorting these runs instead of the
// entries keeps the sort short (a file has a few dozen sections but thousands
// of entries).
struct Run {
    std::string_view section;
    size_t first;
    size_t last;
};

// Byte-wise "a < b" for short keys, without a library call per comparison.
inline bool KeyLess(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        }
    }
    return a.size() < b.size();
}

// The order a long entry was sorted into, with its keys in file order. The
// writer gives nearly every station the same keys in the same order, so most
// long entries of a file (and of all files) take one of a few orders:
// comparing the keys with remembered ones is far cheaper than sorting again.
struct SortMemo {
    std::string keys;                 // the keys in file order, one after another
    std::vector<uint32_t> key_sizes;  // their sizes
    std::vector<uint32_t> order;      // file index of each pair in sorted order

    bool Matches(const KeyValue* first, size_t count) const {
        if (count != key_sizes.size()) {
            return false;
        }
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const std::string_view key = first[i].key;
            if (key.size() != key_sizes[i] ||
                (!key.empty() && std::memcmp(keys.data() + at, key.data(), key.size()) != 0)) {
                return false;
            }
            at += key.size();
        }
        return true;
    }

    void Remember(const KeyValue* first, size_t count) {
        keys.clear();
        key_sizes.clear();
        for (size_t i = 0; i < count; ++i) {
            keys.append(first[i].key);
            key_sizes.push_back(static_cast<uint32_t>(first[i].key.size()));
        }
        // Sorting the file indices by key gives the order; equal keys keep
        // file order, as in a stable sort of the pairs themselves.
        order.resize(count);
        for (size_t i = 0; i < count; ++i) {
            order[i] = static_cast<uint32_t>(i);
        }
        std::stable_sort(order.begin(), order.end(), [first](uint32_t a, uint32_t b) {
            return KeyLess(first[a].key, first[b].key);
        });
    }
};

struct SortMemos {
    std::array<SortMemo, 4> memos;
    size_t next = 0;  // the one to forget next
    std::vector<KeyValue> scratch;
};

thread_local SortMemos sort_memos;

}  // namespace

// Most entries are short: insertion sort keeps equal keys in file order and
// beats a general sort at that size. Long ones (a station's 85 attribute
// lines) take a remembered order when their keys are those of a recent long
// entry, else a merge sort whose order is remembered.
void SortPairsByKey(KeyValue* first, KeyValue* last) {
    if (last - first > 24) {
        const size_t count = static_cast<size_t>(last - first);
        SortMemos& memos = sort_memos;
        const SortMemo* found = nullptr;
        for (const SortMemo& memo : memos.memos) {
            if (memo.Matches(first, count)) {
                found = &memo;
                break;
            }
        }
        if (!found) {
            SortMemo& memo = memos.memos[memos.next];
            memos.next = (memos.next + 1) % memos.memos.size();
            memo.Remember(first, count);
            found = &memo;
        }
        memos.scratch.assign(first, last);
        for (size_t i = 0; i < count; ++i) {
            first[i] = memos.scratch[found->order[i]];
        }
        return;
    }
    for (KeyValue* i = first + (first == last ? 0 : 1); i < last; ++i) {
        if (!KeyLess(i->key, (i - 1)->key)) {
            continue;
        }
        KeyValue moving = *i;
        KeyValue* j = i;
        while (j > first && KeyLess(moving.key, (j - 1)->key)) {
            *j = *(j - 1);
            --j;
        }
        *j = moving;
    }
}

ParsedConfig ParsedConfig::Cut(std::string_view text) {
    ParsedConfig parsed;
    parsed.Recut(text);
    return parsed;
}

namespace {

// Bit i of `eol` marks a line end ('\n' or '\r') at block[i], bit i of `eq`
// an '='. A block is 64 bytes; `length` below 64 only for the last one.
struct BlockMasks {
    uint64_t cr = 0;
    uint64_t lf = 0;
    uint64_t eq = 0;
};

BlockMasks ScanBlock(const char* block, size_t length) {
    BlockMasks masks;
#if defined(__SSE2__)
    if (length == 64) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i eq = _mm_set1_epi8('=');
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const int shift = 16 * part;
            masks.cr |= static_cast<uint64_t>(
                            static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))))
                        << shift;
            masks.lf |= static_cast<uint64_t>(
                            static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
                        << shift;
            masks.eq |= static_cast<uint64_t>(
                            static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eq))))
                        << shift;
        }
        return masks;
    }
#endif
    for (size_t i = 0; i < length; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        masks.cr |= block[i] == '\r' ? bit : 0;
        masks.lf |= block[i] == '\n' ? bit : 0;
        masks.eq |= block[i] == '=' ? bit : 0;
    }
    return masks;
}

// The lowest bit of `mask` at or above `from` (0..63); 64 when there is none.
inline unsigned FirstBitFrom(uint64_t mask, size_t from) {
    mask &= ~uint64_t{0} << from;
    return mask ? static_cast<unsigned>(std::countr_zero(mask)) : 64;
}

}  // namespace

void ParsedConfig::Recut(std::string_view text) {
    ParsedConfig& parsed = *this;
    parsed.pairs_.clear();
    parsed.items_.clear();
    parsed.pairs_.reserve(text.size() / 12);
    std::vector<PendingItem>& pending = parsed.pending_;
    pending.clear();
    pending.reserve(text.size() / 16);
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
    const char* const data = text.data();
    const size_t size = text.size();
    // One line: [begin, end), its first '=' at `equals` (or none).
    auto on_line = [&](size_t begin, size_t end, size_t equals) {
        const std::string_view line(data + begin, end - begin);
        if (equals != std::string_view::npos) {
            const size_t key_length = equals - begin;
            parsed.pairs_.push_back({line.substr(0, key_length), line.substr(key_length + 1)});
        } else if (!line.empty() &&
                   (line[0] == '[' || (line[0] == '-' && line.size() >= 2 && line[1] == '-'))) {
            store_entry();
            if (line[0] == '[') {
                section = line;
            }
        }
    };

    // The text is looked at 64 bytes at a time: one mask each for the line
    // ends and the '=' signs, then one step per line rather than per byte. A
    // line ends at LF, CR LF or a lone CR, as in NextLine: the LF of a CR LF
    // is dropped from the line ends.
    size_t line_begin = 0;
    size_t equals = std::string_view::npos;  // first '=' of the current line so far
    bool cr_before = false;                  // the previous block ended with CR
    for (size_t base = 0; base < size; base += 64) {
        const size_t length = std::min<size_t>(64, size - base);
        const BlockMasks masks = ScanBlock(data + base, length);
        uint64_t ends = masks.cr | (masks.lf & ~((masks.cr << 1) | (cr_before ? 1 : 0)));
        cr_before = (masks.cr >> 63) != 0;
        // The CRs followed by an LF: the next line starts one byte later.
        const bool lf_next = base + 64 < size && data[base + 64] == '\n';
        const uint64_t crlf = masks.cr & ((masks.lf >> 1) | (lf_next ? uint64_t{1} << 63 : 0));
        while (ends != 0) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(ends));
            ends &= ends - 1;
            const size_t end = base + bit;
            if (equals == std::string_view::npos) {
                const unsigned found =
                    FirstBitFrom(masks.eq, line_begin > base ? line_begin - base : 0);
                if (found < bit) {
                    equals = base + found;
                }
            }
            on_line(line_begin, end, equals);
            equals = std::string_view::npos;
            line_begin = end + 1 + ((crlf >> bit) & 1);
        }
        // A line going on into the next block: its '=' may lie in this one.
        if (equals == std::string_view::npos && line_begin < base + length) {
            const unsigned found =
                FirstBitFrom(masks.eq, line_begin > base ? line_begin - base : 0);
            if (found < length) {
                equals = base + found;
            }
        }
    }
    if (line_begin < size) {
        on_line(line_begin, size, equals);  // a last line without line end
    }
    store_entry();

    std::vector<Run> runs;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (runs.empty() || runs.back().section.data() != pending[i].section.data()) {
            runs.push_back({pending[i].section, i, i + 1});
        } else {
            runs.back().last = i + 1;
        }
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.section < b.section; });
    parsed.items_.reserve(pending.size());
    for (const Run& run : runs) {
        for (size_t i = run.first; i < run.last; ++i) {
            parsed.items_.push_back(
                {run.section, ConfigEntry(parsed.pairs_.data() + pending[i].begin,
                                          pending[i].end - pending[i].begin)});
        }
    }
}

namespace {

bool StartsLine(std::string_view text, size_t at) {
    return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

bool EndsLine(std::string_view text, size_t at) {
    return at == text.size() || text[at] == '\n' || text[at] == '\r';
}

}  // namespace

std::string_view FirstSectionText(std::string_view text, std::string_view name) {
    size_t start = text.find(name);
    while (start != std::string_view::npos &&
           !(StartsLine(text, start) && EndsLine(text, start + name.size()))) {
        start = text.find(name, start + 1);
    }
    if (start == std::string_view::npos) {
        return {};
    }
    size_t end = text.find('[', start + name.size());
    while (end != std::string_view::npos && !StartsLine(text, end)) {
        end = text.find('[', end + 1);
    }
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::span<const ParsedConfig::Item> ParsedConfig::Section(std::string_view name) const {
    auto first =
        std::lower_bound(items_.begin(), items_.end(), name,
                         [](const Item& item, std::string_view n) { return item.section < n; });
    auto last = first;
    if (last != items_.end() && last->section == name) {
        // The entries of one section line share its text: most compare by address.
        ++last;
        while (last != items_.end() &&
               (last->section.data() == first->section.data() || last->section == name)) {
            ++last;
        }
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

UnitRef ParseUnitRefGeneral(std::string_view text) {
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
    if (KeyIs(word, "ON")) {
        return true;
    }
    if (KeyIs(word, "OFF")) {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> ParseEnableDisable(std::string_view word) {
    if (KeyIs(word, "ENABLE")) {
        return true;
    }
    if (KeyIs(word, "DISABLE")) {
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
