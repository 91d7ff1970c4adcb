// The checks the CGI client makes on a reply once libcurl has read it: each
// response header line looked at for a challenge, and the body measured
// against the announced length before it is handed on with its zero byte.
//
// The input: two bytes of status, a byte that says whether a length was
// announced and two bytes of that length, then header lines ending in "\n"
// up to an empty line, then the body.
#include <strings.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "http/auth_scheme_cache.h"
#include "http/cgi.h"

namespace {

using vr6200::http::AuthScheme;
using vr6200::http::Cgi;

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

// The line in a buffer of its own size, as libcurl hands it over, so that a
// read past its end is seen.
AuthScheme SchemeOf(std::string_view line) {
    const auto copy = std::make_unique<char[]>(line.size());
    line.copy(copy.get(), line.size());
    return Cgi::ChallengeScheme(std::string_view(copy.get(), line.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const long status = (data[0] << 8) | data[1];
    const long long content_length = (data[2] & 1) ? ((data[3] << 8) | data[4]) : -1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);

    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line =
            end == std::string_view::npos ? rest : rest.substr(0, end + 1);
        rest.remove_prefix(line.size());
        if (line == "\n" || line == "\r\n") {
            break;
        }
        const AuthScheme scheme = SchemeOf(line);
        constexpr std::string_view kChallenge = "WWW-Authenticate:";
        if (scheme != AuthScheme::Unknown) {
            Check(scheme == AuthScheme::Basic || scheme == AuthScheme::Digest);
            Check(line.size() > kChallenge.size() &&
                  strncasecmp(line.data(), kChallenge.data(), kChallenge.size()) == 0);
        }
    }

    // A 401 carries no body worth reading; every other reply is measured.
    if (status == 401) {
        return 0;
    }
    const std::string body(rest);
    std::string reply = "untouched";
    const bool whole = Cgi::ReadReply(body, content_length, reply);
    if (content_length >= 0 && body.size() < static_cast<unsigned long long>(content_length)) {
        Check(!whole && reply == "untouched");
    } else {
        Check(whole);
        const std::size_t kept =
            content_length >= 0 ? static_cast<std::size_t>(content_length) : body.size();
        Check(reply.size() == kept + 1 && reply.back() == '\0');
        Check(std::string_view(reply).substr(0, kept) == std::string_view(body).substr(0, kept));
    }
    return 0;
}
