// The byte-exact parts of the CGI client: bodies, url encoding, replies,
// boundaries, and the endpoint options.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "http/cgi.h"
#include "http/http_options.h"

namespace vr6200::http {
namespace {

using namespace std::string_literals;

TEST(CgiUrlEncode, EscapesEverythingButTheUnreservedSet) {
    struct Case {
        std::string value;
        std::string encoded;
    };
    // Letters, digits and - _ . * pass through unchanged; a space becomes +. Every other byte,
    // including ~, NUL and 0xFF, becomes %XX in upper-case hex, one byte at a time.
    const Case cases[] = {
        {"Dec/05/2026", "Dec%2F05%2F2026"}, {"a b&c\xE9", "a+b%26c%E9"},
        {"AZaz09-_.*", "AZaz09-_.*"},       {"~%+="s, "%7E%25%2B%3D"},
        {"\0\x7F\xFF"s, "%00%7F%FF"},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cgi::UrlEncode(c.value), c.encoded) << c.value;
}

TEST(CgiBody, MultipartFramesEveryFieldAndEndsWithAZeroByte) {
    std::string type;
    // The s suffix keeps the NUL inside the file value, which goes into the body raw.
    std::string body = Cgi::BuildBody({{"access", "APP"}, {"file", "a\0b\r\n"s}},
                                      PostEncoding::Multipart, "XYZ", type);
    EXPECT_EQ(type, "multipart/form-data; boundary=XYZ");
    // Each part is the delimiter, a content-disposition line, a blank line, the value and a CRLF.
    // After the closing --XYZ-- CRLF comes a single zero byte.
    EXPECT_EQ(body,
              "--XYZ\r\ncontent-disposition: form-data; name=\"access\"\r\n\r\nAPP\r\n"
              "--XYZ\r\ncontent-disposition: form-data; name=\"file\"\r\n\r\na\0b\r\n\r\n"
              "--XYZ--\r\n\0"s);
}

TEST(CgiBody, UrlEncodedJoinsFieldsAndEscapesValuesOnly) {
    std::string type;
    std::string body = Cgi::BuildBody({{"t_yy", "Dec/05/2026"}, {"t_hh", "09"}, {"t_mm", "05"}},
                                      PostEncoding::UrlEncoded, "", type);
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    // Only values are escaped, so "/" becomes %2F. The same trailing zero byte ends the body.
    EXPECT_EQ(body, "t_yy=Dec%2F05%2F2026&t_hh=09&t_mm=05\0"s);
}

TEST(CgiBody, NoFields) {
    std::string type;
    // With no fields, multipart is just the closing delimiter and url-encoded is just the zero
    // byte.
    EXPECT_EQ(Cgi::BuildBody({}, PostEncoding::Multipart, "B", type), "--B--\r\n\0"s);
    EXPECT_EQ(Cgi::BuildBody({}, PostEncoding::UrlEncoded, "", type), "\0"s);
}

TEST(CgiReadReply, AppendsZeroAndRefusesShortBodies) {
    struct Case {
        std::string received;
        long long length;
        bool ok;
        std::string reply;
    };
    // A length of -1 takes everything received. Fewer bytes than the length (3 of 5) fails and
    // leaves the reply as it was. Extra bytes are cut at the length, so OKxx with length 2 gives
    // OK. A zero byte is always appended.
    const Case cases[] = {
        {"OK", 2, true, "OK\0"s},
        {"OK", -1, true, "OK\0"s},  // no Content-Length: whatever arrived
        {"", -1, true, "\0"s},
        {"", 0, true, "\0"s},
        {"RES", 5, false, "untouched"},  // the connection ended early
        {"OKxx", 2, true, "OK\0"s},
    };
    for (const Case& c : cases) {
        std::string reply = "untouched";
        EXPECT_EQ(Cgi::ReadReply(c.received, c.length, reply), c.ok) << c.received;
        EXPECT_EQ(reply, c.reply) << c.received;
    }
}

TEST(CgiChallengeScheme, ReadsOnlyInsideTheHeaderLine) {
    struct Case {
        std::string line;
        AuthScheme scheme;
    };
    // The header name matches in any case, and a tab may follow the colon. A scheme counts only
    // when the whole word lies inside the line, so a line cut off at "Dig" gives Unknown.
    const Case cases[] = {
        {"WWW-Authenticate: Digest realm=\"unit\"\r\n", AuthScheme::Digest},
        {"www-authenticate:\tbasic realm=x\r\n", AuthScheme::Basic},
        {"WWW-Authenticate: Basic", AuthScheme::Basic},
        {"WWW-Authenticate: Dig", AuthScheme::Unknown},  // cut short: no read past the end
        {"WWW-Authenticate: D", AuthScheme::Unknown},
        {"WWW-Authenticate:", AuthScheme::Unknown},
        {"WWW-Authenticate: Negotiate\r\n", AuthScheme::Unknown},
        {"Content-Length: 5\r\n", AuthScheme::Unknown},
        {"", AuthScheme::Unknown},
    };
    for (const Case& c : cases) {
        // An exact-size copy, so that a read past the line's end is caught.
        const std::vector<char> line(c.line.begin(), c.line.end());
        // The view spans exactly the vector's bytes, with no terminating zero after them.
        EXPECT_EQ(Cgi::ChallengeScheme(std::string_view(line.data(), line.size())), c.scheme)
            << c.line;
    }
}

TEST(CgiRandomString, DrawsFromTheBase64AlphabetOnly) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        // RandomString(25) is a generator whose Make returns a fresh 25-character string on each
        // call.
        std::string boundary = Cgi::RandomString(25).Make();
        ASSERT_EQ(boundary.size(), 25u);
        EXPECT_EQ(boundary.find_first_not_of(alphabet), std::string::npos) << boundary;
        seen.insert(boundary);
    }
    // More than 45 distinct strings out of 50 shows that the draws vary, while leaving room for a
    // rare repeat.
    EXPECT_GT(seen.size(), 45u);
}

TEST(ConnectTo, ParsesCurlsForm) {
    // The rule form is HOST:PORT:TO_HOST:TO_PORT.
    auto rule = ParseConnectToRule("192.168.1.11:80:127.0.0.1:8080");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->host, "192.168.1.11");
    EXPECT_EQ(rule->port, 80);
    EXPECT_EQ(rule->to_host, "127.0.0.1");
    EXPECT_EQ(rule->to_port, 8080);

    // An empty host and port 0 match anything; an empty to_port stays 0.
    auto any = ParseConnectToRule("::127.0.0.2:");
    ASSERT_TRUE(any);
    EXPECT_EQ(any->host, "");
    EXPECT_EQ(any->port, 0);
    EXPECT_EQ(any->to_host, "127.0.0.2");
    EXPECT_EQ(any->to_port, 0);

    // Colons inside brackets do not split fields, and the brackets stay part of the host.
    auto v6 = ParseConnectToRule("[fe80::1]:80:[::1]:81");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "[fe80::1]");
    EXPECT_EQ(v6->to_host, "[::1]");

    // Refused: empty text, three fields, a non-numeric port, a port above 65535, a fifth field and
    // an unclosed bracket.
    for (const char* bad : {"", "a:1:b", "a:x:b:1", "a:1:b:70000", "a:1:b:1:", "[::1:1:b:1"})
        EXPECT_FALSE(ParseConnectToRule(bad)) << bad;
}

TEST(ConnectTo, FirstMatchingRuleMaps) {
    std::vector<ConnectToRule> rules = {*ParseConnectToRule("192.168.1.12:80:127.0.0.5:9000"),
                                        *ParseConnectToRule(":8080::9001"),
                                        *ParseConnectToRule("::127.0.0.1:9002")};
    struct Case {
        std::string host;
        int port;
        std::string to_host;
        int to_port;
    };
    const Case cases[] = {
        {"192.168.1.12", 80, "127.0.0.5", 9000},
        {"192.168.1.12", 8080, "192.168.1.12", 9001},  // empty TO_HOST keeps the host
        {"192.168.1.13", 80, "127.0.0.1", 9002},
    };
    for (const Case& c : cases) {
        Destination d = MapDestination(c.host, c.port, rules);
        EXPECT_EQ(d.host, c.to_host) << c.host << ":" << c.port;
        EXPECT_EQ(d.port, c.to_port) << c.host << ":" << c.port;
    }
    // With no rules, the destination is returned unchanged.
    Destination unmapped = MapDestination("10.0.0.1", 80, {});
    EXPECT_EQ(unmapped.host, "10.0.0.1");
    EXPECT_EQ(unmapped.port, 80);
}

TEST(ConnectTo, LoopbackMeansLiteral127Slash8) {
    for (const char* yes : {"127.0.0.1", "127.255.255.254", "127.1.2.3"})
        EXPECT_TRUE(IsLoopbackAddress(yes)) << yes;
    // Only dotted-quad text starting with 127 counts, so names, IPv6 forms, a trailing dot and a
    // leading space are all rejected.
    for (const char* no : {"128.0.0.1", "0.0.0.0", "192.168.1.1", "localhost", "[::1]", "::1",
                           "127.0.0.1.", " 127.0.0.1", ""})
        EXPECT_FALSE(IsLoopbackAddress(no)) << no;
}

TEST(HttpOptionParsing, TakesTheCoreOptions) {
    std::vector<std::string> args = {
        "--connect-to", "::127.0.0.1:9000", "--loopback-only",     "--stall-timeout-ms",
        "250",          "--other",          "--connect-timeout-ms"};
    HttpOptions options;
    std::string error;
    // The return value is how many arguments the option at that index consumed, 0 for an argument
    // that is not one of these options, and -1 for an error with error set. --connect-timeout-ms
    // is last and has no value, so it gives -1.
    EXPECT_EQ(ParseHttpOption(args, 0, options, error), 2);
    EXPECT_EQ(ParseHttpOption(args, 2, options, error), 1);
    EXPECT_EQ(ParseHttpOption(args, 3, options, error), 2);
    EXPECT_EQ(ParseHttpOption(args, 5, options, error), 0);
    EXPECT_EQ(ParseHttpOption(args, 6, options, error), -1);
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(options.connect_to.size(), 1u);
    EXPECT_EQ(options.connect_to[0].to_port, 9000);
    EXPECT_TRUE(options.loopback_only);
    EXPECT_EQ(options.stall_timeout.count(), 250);

    // A rule that does not parse and a zero stall timeout are both errors.
    std::vector<std::string> bad = {"--connect-to", "nonsense", "--stall-timeout-ms", "0"};
    EXPECT_EQ(ParseHttpOption(bad, 0, options, error), -1);
    EXPECT_EQ(ParseHttpOption(bad, 2, options, error), -1);
}

}  // namespace
}  // namespace vr6200::http
