/*
 * Tests ParsedConfig::Cut, which splits configuration text into items of a section name and its
 * key=value pairs, and tests the small value readers. Dump flattens a parse into one compact
 * string so whole results can be compared. ReferenceDump applies the cutting rules line by line
 * with stable sorts, and two randomized tests require Cut to agree with it. Section lookup, Find
 * on an entry, and the number, unit-reference and on/off readers are checked against fixed tables.
 */
#include "files/config_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vr6200::files {
namespace {

// "[a]{k=1,j=2}[b]{}" : every item with its pairs in stored order.
std::string Dump(const ParsedConfig& parsed) {
    std::string out;
    for (const auto& item : parsed.items()) {
        out += item.section;
        out += '{';
        bool first = true;
        // After Cut, an entry's pairs are in key order, so Dump shows the sorted result.
        for (const KeyValue& pair : item.entry.pairs()) {
            if (!first) {
                out += ',';
            }
            first = false;
            out += pair.key;
            out += '=';
            out += pair.value;
        }
        out += '}';
    }
    return out;
}

struct CutCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(ConfigCut, FollowsTheCuttingRules) {
    // The rows show these rules. Text before the first [ line and other lines without = are
    // dropped. A line starting with -- ends an entry and opens another in the same section.
    // Sections and keys are stable-sorted by bytes. A byte-order mark makes the first line
    // unrecognised, so its section and pairs are lost. The NUL rows give explicit lengths because
    // their literals contain a zero byte.
    const CutCase cases[] = {
        {"header lines and records",
         "IP Intercom Configuration File\r\nVORLANE "
         "CO.,LTD.\r\n\r\n[a]\r\nk=1\r\n--\r\nk=2\r\n\r\n[b]"
         "\r\n",
         "[a]{k=1}[a]{k=2}[b]{}"},
        {"sections sorted by name, same name keeps file order",
         "[b]\r\nx=1\r\n[a]\r\ny=2\r\n[b]\r\nx=3\r\n", "[a]{y=2}[b]{x=1}[b]{x=3}"},
        {"keys sorted byte-wise, repeated keys in file order",
         "[s]\r\nz=1\r\na=2\r\nz=3\r\nB=4\r\nb=5\r\n", "[s]{B=4,a=2,b=5,z=1,z=3}"},
        {"pairs and separators before the first section are dropped",
         "k=1\r\n--\r\nj=2\r\n[s]\r\nm=3\r\n", "[s]{m=3}"},
        {"value keeps later equals signs, nothing is trimmed", "[s]\r\n k = a=b \r\n",
         "[s]{ k = a=b }"},
        {"empty key and empty value", "[s]\r\n=v\r\nk=\r\n", "[s]{=v,k=}"},
        {"any line starting with two dashes separates", "[s]\r\nk=1\r\n--x\r\nk=2\r\n-\r\n",
         "[s]{k=1}[s]{k=2}"},
        {"section names are whole lines, compared exactly", "[Network]\r\nk=1\r\n[net\r\nj=2\r\n",
         "[Network]{k=1}[net{j=2}"},
        {"mixed line ends", "[s]\nk=1\rj=2\r\nm=3\n\r[t]", "[s]{j=2,k=1,m=3}[t]{}"},
        {"no final line end", "[s]\r\nk=1", "[s]{k=1}"},
        {"empty text", "", ""},
        {"lone NUL byte", std::string(1, '\0'), ""},
        {"NUL inside a value", std::string("[s]\r\nk=a\0b\r\n", 11),
         std::string("[s]{k=a\0b}", 10)},
        {"byte-order mark hides only the first line", "\xEF\xBB\xBF[s]\r\nk=1\r\n[t]\r\nj=2\r\n",
         "[t]{j=2}"},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(Dump(ParsedConfig::Cut(c.text)), c.expected) << c.name;
    }
}

// A one-mebibyte value survives whole. Section() gives every item of an exact section name: two
// for [t] because -- splits it, and none for absent names, even one that sorts before a section
// that is present. Find ignores letter case, as J finds j.
TEST(ConfigCut, HandlesHugeLinesAndSectionLookup) {
    std::string text = "[s]\r\nk=" + std::string(1 << 20, 'x') + "\r\n[t]\r\nj=1\r\n--\r\nj=2\r\n";
    const ParsedConfig parsed = ParsedConfig::Cut(text);
    ASSERT_EQ(parsed.items().size(), 3u);
    EXPECT_EQ(parsed.items()[0].entry.pairs()[0].value.size(), 1u << 20);
    EXPECT_EQ(parsed.Section("[t]").size(), 2u);
    EXPECT_EQ(parsed.Section("[u]").size(), 0u);
    EXPECT_EQ(parsed.Section("[r]").size(), 0u);  // sorts before a section that is there
    EXPECT_EQ(parsed.Section("[t]")[1].entry.Find("J"), std::optional<std::string_view>("2"));
    EXPECT_FALSE(parsed.Section("[t]")[1].entry.Find("k").has_value());
}

// The cutting rules applied line by line, the plain way: what the block-wise
// cutter must produce for any text.
std::string ReferenceDump(std::string_view text) {
    struct Entry {
        std::string section;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    std::vector<Entry> entries;
    std::string section;
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto store = [&] {
        // Pairs read while no section is set are dropped; once a section is set, an entry with no
        // pairs is still kept, giving output such as [b]{}.
        if (!section.empty()) {
            entries.push_back({section, pairs});
        }
        pairs.clear();
    };
    ForEachLine(text, [&](std::string_view line) {
        // The = test comes first, so a line such as [a=b or --=x counts as a pair, not as a
        // section or separator.
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        } else if (line.starts_with("--")) {
            store();
        } else if (line.starts_with("[")) {
            store();
            // The whole line, brackets included, becomes the section name; no closing bracket is
            // required.
            section = line;
        }
    });
    store();
    // Stable sorts keep file order among equal section names and, below, among equal keys;
    // std::string compares bytes, so B sorts before a.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.section < b.section; });
    std::string out;
    for (Entry& entry : entries) {
        std::stable_sort(entry.pairs.begin(), entry.pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out += entry.section + '{';
        for (size_t i = 0; i < entry.pairs.size(); ++i) {
            out += (i ? "," : "") + entry.pairs[i].first + '=' + entry.pairs[i].second;
        }
        out += '}';
    }
    return out;
}

TEST(ConfigCut, AgreesWithLineByLineCuttingOnOddText) {
    // Few distinct bytes, so that line ends, CR LF pairs, '=' signs and
    // section lines fall on every position of the 64-byte blocks, at the very
    // end of the text, and in lines longer than a block.
    const std::string alphabet = "ab=-[\r\n\r\n\n";
    // A fixed seed makes every run test the same texts.
    std::mt19937 random(20261213);
    for (int round = 0; round < 10000; ++round) {
        // Texts are shorter than 200 bytes in the first 7000 rounds and shorter than 600 after
        // that.
        const size_t length = random() % (round < 7000 ? 200 : 600);
        const bool long_lines = round % 5 == 0;
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            const char c = alphabet[random() % alphabet.size()];
            // Every fifth round turns seven in eight line-end bytes into x, so lines run on past a
            // block.
            text += long_lines && (c == '\r' || c == '\n') && random() % 8 != 0 ? 'x' : c;
        }
        EXPECT_EQ(Dump(ParsedConfig::Cut(text)), ReferenceDump(text))
            << testing::PrintToString(text);
    }
}

TEST(ConfigCut, SortsLongEntriesLikeShortOnes) {
    // Long entries (more than two dozen pairs) in a few key layouts, mixed
    // and repeated as a unit file's station records are, with repeated keys,
    // case variants and keys that differ only in their last byte.
    std::mt19937 random(7);
    // Three key lists of 25 to 27 keys are built, each pushed twice: first with its first key
    // starting with 0, then with that key replaced by tildes of the same length, which sort after
    // letters and digits instead of before them.
    std::vector<std::vector<std::string>> layouts;
    for (int layout = 0; layout < 3; ++layout) {
        std::vector<std::string> keys;
        const int count = 25 + layout;
        for (int i = 0; i < count; ++i) {
            const char* stems[] = {"mon_grp1_sta", "MON_grp1_sta", "called_no", "sta_id", "a"};
            keys.push_back(stems[random() % 5] + std::to_string(random() % 12));
        }
        keys.front().front() = '0';
        layouts.push_back(keys);
        // The same key sizes sorting into another order.
        keys.front() = std::string(keys.front().size(), '~');
        layouts.push_back(keys);
    }
    std::string text = "[station_attribute]\r\n";
    for (int entry = 0; entry < 60; ++entry) {
        // The first 30 entries use only the first two lists; the rest may use any of the six.
        const auto& keys = layouts[random() % (entry < 30 ? 2 : layouts.size())];
        for (const std::string& key : keys) {
            text +=
                key + '=' + std::to_string(entry) + '.' + std::to_string(random() % 100) + "\r\n";
        }
        text += "--\r\n";
    }
    EXPECT_EQ(Dump(ParsedConfig::Cut(text)), ReferenceDump(text));
}

// LeadingNumber skips leading white space and one sign, reads digits up to the first other
// character, gives 0 when there are none, and clamps to the 32-bit signed range; LeadingNumberIn
// gives no value outside its inclusive bounds.
TEST(ValueForms, Numbers) {
    const std::pair<const char*, long long> cases[] = {
        {"42", 42},
        {"  7x", 7},
        {"-3", -3},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"0012", 12},
        {"1 2", 1},
        {"99999999999999", 2147483647LL},
        {"-99999999999999", -2147483648LL},
        {"--1", 0},
        {"\t9", 9},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(LeadingNumber(text), value) << text;
    }
    EXPECT_EQ(LeadingNumberIn("65535", 0, 65535), 65535);
    EXPECT_FALSE(LeadingNumberIn("65536", 0, 65535).has_value());
    EXPECT_FALSE(LeadingNumberIn("-1", 0, 65535).has_value());
}

// ParseUnitRef reads the number before the first colon as the unit and the one after it as the
// number; with no colon the unit is 0, and text after a second colon is ignored.
TEST(ValueForms, ReferencesAndWords) {
    EXPECT_EQ(ParseUnitRef("3:12").unit, 3);
    EXPECT_EQ(ParseUnitRef("3:12").number, 12);
    EXPECT_EQ(ParseUnitRef("12").unit, 0);
    EXPECT_EQ(ParseUnitRef(":5").unit, 0);
    EXPECT_EQ(ParseUnitRef("2:3:4").number, 3);
    // The writer's form and the forms around it, read as the C conversion
    // of each part would.
    const std::tuple<const char*, long long, long long> refs[] = {
        {"007:016", 7, 16},
        {"3:", 3, 0},
        {" 3:4", 3, 4},
        {"3: 4x", 3, 4},
        {"-3:+4", -3, 4},
        {"3:4:", 3, 4},
        {"a:4", 0, 4},
        {"", 0, 0},
        {"12345:678901", 12345, 678901},
        {"99999999999:1", 2147483647, 1},
    };
    for (const auto& [text, unit, number] : refs) {
        EXPECT_EQ(ParseUnitRef(text).unit, unit) << text;
        EXPECT_EQ(ParseUnitRef(text).number, number) << text;
    }
    EXPECT_EQ(FormatUnitRef(80, 16), "80:16");

    // ParseOnOff ignores letter case; both readers give no value for words they do not know, such
    // as yes or ENABLED.
    EXPECT_EQ(ParseOnOff("on"), true);
    EXPECT_EQ(ParseOnOff("OfF"), false);
    EXPECT_FALSE(ParseOnOff("yes").has_value());
    EXPECT_EQ(ParseEnableDisable("enable"), true);
    EXPECT_FALSE(ParseEnableDisable("ENABLED").has_value());
}

}  // namespace
}  // namespace vr6200::files
