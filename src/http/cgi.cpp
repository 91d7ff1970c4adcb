/*
 * Sends one HTTP GET or POST to a unit through libcurl and repeats it as authentication demands.
 * Get and Post build a Request, Run loops over Attempt calls, and Attempt drives one transfer on a
 * multi handle while the callbacks fill a Transfer record with body, challenges and activity. Run
 * takes the scheme from the shared AuthSchemeCache and, after each 401, switches scheme or swaps
 * in default or prompted credentials. A CgiSession, when given, lends one easy and one multi
 * handle across calls, so Attempt sets every option that differs between requests and clears
 * pointers to its own buffers on return.
 */
#include "http/cgi.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace vr6200::http {

namespace {

using Clock = std::chrono::steady_clock;

// Run's budget of judged credential sets: the caller's, then the defaults, then two prompted sets.
// The fourth refusal ends the call.
constexpr int kMaxAttempts = 4;
// A refused request whose challenge names another scheme than the one used is
// repeated with the same credentials; this bounds those repeats per call.
constexpr int kMaxSchemeSwitches = 2;
// Upper bound on each curl_multi_poll wait, so the stall check runs at least this often even when
// nothing arrives.
constexpr std::chrono::milliseconds kPollSlice{20};

// curl_global_init must precede other libcurl use and is not thread-safe. call_once runs it
// exactly once, however many Cgi and CgiSession objects are built concurrently.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Let unique_ptr release libcurl objects on every return path of Attempt.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What one attempt's callbacks collect while libcurl runs.
struct Transfer {
    std::string body;
    // Set by OnHeader for each challenge seen. Both can be set when a 401 carries two challenges,
    // and Attempt then prefers Digest.
    bool offers_basic = false;
    bool offers_digest = false;
    // Copied from the options so that OnOpenSocket, which sees only this record, can apply the
    // guard.
    bool loopback_only = false;
    bool refused_destination = false;
    // From options_.max_reply_bytes. The body never grows past it.
    size_t max_body = 0;
    bool body_too_large = false;
    // Byte counts last reported by OnProgress. Only a change in them counts as activity.
    curl_off_t last_up = 0;
    curl_off_t last_down = 0;
    Clock::time_point last_activity = Clock::now();
};

// body.size() never exceeds max_body, so the subtraction cannot wrap. Example: max_body 1000 with
// 900 stored refuses a 200-byte chunk. With max_body 0, any body byte is refused. The write error
// libcurl reports then is replaced by kBrokenReply through body_too_large.
size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    if (size * count > transfer->max_body - transfer->body.size()) {
        transfer->body_too_large = true;
        return 0;  // libcurl ends the transfer
    }
    transfer->body.append(data, size * count);
    transfer->last_activity = Clock::now();
    return size * count;
}

// Called once per header line, status line included, with the line ending still attached. Any
// header refreshes the stall clock.
size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    transfer->last_activity = Clock::now();
    switch (Cgi::ChallengeScheme(std::string_view(data, size * count))) {
        case AuthScheme::Digest:
            transfer->offers_digest = true;
            break;
        case AuthScheme::Basic:
            transfer->offers_basic = true;
            break;
        default:
            break;
    }
    return size * count;
}

// libcurl also calls this while nothing moves, so only a change in either count refreshes
// last_activity. Otherwise an idle transfer would never stall. Returning 0 lets the transfer go
// on.
int OnProgress(void* context, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* transfer = static_cast<Transfer*>(context);
    if (down != transfer->last_down || up != transfer->last_up) {
        transfer->last_down = down;
        transfer->last_up = up;
        transfer->last_activity = Clock::now();
    }
    return 0;
}

// The last line of defence of the loopback guard: libcurl asks here for every
// socket it wants, with the address it is about to connect to.
curl_socket_t OnOpenSocket(void* context, curlsocktype, curl_sockaddr* address) {
    auto* transfer = static_cast<Transfer*>(context);
    // Only IPv4 addresses whose top byte is 127 pass, e.g. 127.0.0.2. Every IPv6 address, ::1
    // included, is refused. The flag lets Attempt report kNotLoopback instead of the generic
    // connect failure that CURL_SOCKET_BAD causes.
    if (transfer->loopback_only) {
        bool loopback = false;
        if (address->family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
            loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
        }
        if (!loopback) {
            transfer->refused_destination = true;
            return CURL_SOCKET_BAD;
        }
    }
    return socket(address->family, address->socktype, address->protocol);
}

// IPv6 literals need brackets in a URL and in a CONNECT_TO rule: "fe80::1" becomes "[fe80::1]".
// Names, IPv4 addresses and already bracketed text pass unchanged. An empty host has no ':', so
// front() is not reached.
std::string UrlHost(const std::string& host) {
    if (host.find(':') != std::string::npos && host.front() != '[')
        return "[" + host + "]";
    return host;
}

}  // namespace

struct Cgi::Request {
    bool post = false;
    std::string server;
    int port = 0;
    std::string path;
    std::string body;          // POST only, zero byte included
    std::string content_type;  // POST only
};

// When completed is false, reason and error say why no usable reply came. A completed 401 carries
// status and offered but an empty reply.
struct Cgi::Outcome {
    bool completed = false;  // a whole reply arrived
    FailureReason reason = FailureReason::kNone;
    long status = 0;
    std::string reply;  // body plus zero byte when completed
    AuthScheme offered = AuthScheme::Unknown;
    std::string error;
};

// Either handle stays null if libcurl cannot allocate it. Attempt checks for that and reports "out
// of memory".
CgiSession::CgiSession() {
    InitCurlOnce();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
}

// Attempt removes the easy handle from the multi handle before returning, so the two can be
// cleaned up separately.
CgiSession::~CgiSession() {
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (easy_)
        curl_easy_cleanup(static_cast<CURL*>(easy_));
}

// Run uses auth_schemes without a null check, so a Cgi given no shared cache gets a private one.
// Schemes are then remembered only across this object's calls.
Cgi::Cgi(HttpOptions options, std::shared_ptr<CgiSession> session)
    : options_(std::move(options)), session_(std::move(session)) {
    InitCurlOnce();
    if (!options_.auth_schemes)
        options_.auth_schemes = std::make_shared<AuthSchemeCache>();
}

void Cgi::Diagnose(const std::string& line) const {
    if (options_.diagnostic)
        options_.diagnostic(line);
}

int Cgi::Get(std::string& reply, const std::string& server, int port, std::string& user,
             std::string& password, const std::string& path) {
    Request request;
    request.server = server;
    request.port = port;
    request.path = path;
    return Run(request, reply, user, password);
}

int Cgi::Post(std::string& reply, const std::vector<PostParam>& params, const std::string& server,
              int port, std::string& user, std::string& password, const std::string& path,
              PostEncoding encoding) {
    Request request;
    request.post = true;
    request.server = server;
    request.port = port;
    request.path = path;
    std::string boundary;
    if (encoding != PostEncoding::UrlEncoded) {
        // A boundary that occurs inside a value would cut the value; draw again.
        bool clashes = true;
        while (clashes) {
            boundary = RandomString(25).Make();
            clashes = false;
            for (const PostParam& param : params)
                clashes = clashes || param.data.find(boundary) != std::string::npos;
        }
    }
    // BuildBody also fills request.content_type, which Attempt sends as the Content-type header.
    // For UrlEncoded the boundary stays empty and is not used.
    request.body = BuildBody(params, encoding, boundary, request.content_type);
    return Run(request, reply, user, password);
}

// A transport failure ends the call at once with 0. A 401 either switches scheme without spending
// an attempt or spends one and replaces the credentials, and any other completed reply ends the
// call. Trace: caller's set refused at attempt 0 → defaults; refused at 1 → prompt; refused at 2 →
// prompt; refused at 3 → 0.
int Cgi::Run(const Request& request, std::string& reply, std::string& user, std::string& password) {
    AuthScheme scheme = options_.auth_schemes->Lookup(request.server, request.port);
    if (request.post && scheme == AuthScheme::Unknown) {
        // Digest alone makes libcurl probe with an empty body first, so the
        // body travels once whichever scheme the unit turns out to want.
        scheme = AuthScheme::Digest;
    }
    int attempt = 0;
    int scheme_switches = 0;
    last_failure_ = FailureReason::kNone;
    while (attempt < kMaxAttempts) {
        Outcome outcome = Attempt(request, scheme, user, password);
        if (!outcome.completed) {
            last_failure_ = outcome.reason;
            Diagnose("Error occur: " + outcome.error + " (" + request.server + ":" +
                     std::to_string(request.port) + request.path + ")");
            return 0;
        }
        // Remember what the unit asked for; a unit that let an unauthenticated
        // GET through needs no credentials at all.
        AuthScheme learned = outcome.offered;
        // Example: a GET sent with an Unknown scheme that comes back 200 with no challenge stores
        // None, so later requests send no credentials. A 401 without a recognised challenge stores
        // the scheme tried, which Store drops when it is Unknown.
        if (learned == AuthScheme::Unknown)
            learned = (scheme == AuthScheme::Unknown && outcome.status != 401) ? AuthScheme::None
                                                                               : scheme;
        options_.auth_schemes->Store(request.server, request.port, learned);
        if (outcome.status == 401) {
            AuthScheme offered = outcome.offered;
            // Example: a POST sent with Digest gets a Basic challenge, so the same credentials go
            // again as Basic. When the scheme was Unknown, libcurl already offered both, so the
            // credentials were judged and the refusal counts. The new scheme still serves the next
            // attempt.
            if (offered != AuthScheme::Unknown && offered != scheme) {
                bool libcurl_chose = scheme == AuthScheme::Unknown;
                scheme = offered;
                if (!libcurl_chose && scheme_switches < kMaxSchemeSwitches) {
                    ++scheme_switches;
                    continue;  // the credentials were not judged yet
                }
            }
            last_failure_ = FailureReason::kCredentialsRefused;
            // Attempt 3 is the last, so the fourth refused set ends the call without asking again.
            if (attempt == kMaxAttempts - 1)
                return 0;
            // The first refusal tries the configured defaults without asking. user and password
            // are written back, so the caller sees what was tried last.
            if (attempt == 0) {
                user = options_.default_user;
                password = options_.default_password;
            } else {
                CredentialPrompt::Answer answer = CredentialPrompt::Answer::Cancel;
                if (options_.prompt)
                    answer = options_.prompt->Ask(request.server, request.port, user, password);
                // Without a prompt the answer stays Cancel, so an unattended run stops once the
                // defaults are refused.
                if (answer != CredentialPrompt::Answer::Ok) {
                    Diagnose("credentials not given for " + request.server + ":" +
                             std::to_string(request.port));
                    return 0;
                }
            }
            ++attempt;
            continue;
        }
        // A GET succeeds only below 300. A POST hands any completed status other than 401 to the
        // caller, who judges the body.
        if (!request.post && outcome.status >= 300) {
            last_failure_ = FailureReason::kErrorStatus;
            return 0;
        }
        last_failure_ = FailureReason::kNone;
        reply = std::move(outcome.reply);
        return 1;
    }
    last_failure_ = FailureReason::kCredentialsRefused;
    return 0;
}

Cgi::Outcome Cgi::Attempt(const Request& request, AuthScheme scheme, const std::string& user,
                          const std::string& password) {
    Outcome outcome;
    // The loopback check judges where the socket really goes after MapDestination applies
    // options_.connect_to. The URL keeps the unit's own address.
    Destination destination = MapDestination(request.server, request.port, options_.connect_to);
    if (options_.loopback_only && !IsLoopbackAddress(destination.host)) {
        outcome.error = "refused: destination " + destination.host + ":" +
                        std::to_string(destination.port) + " lies outside 127.0.0.0/8";
        outcome.reason = FailureReason::kNotLoopback;
        return outcome;
    }

    // Without a session, each attempt creates and frees its own handles, so no connection or
    // Digest state carries over.
    std::unique_ptr<CURL, EasyDeleter> own_easy;
    std::unique_ptr<CURLM, MultiDeleter> own_multi;
    CURL* handle = nullptr;
    CURLM* multi = nullptr;
    // A kept handle must not point at this attempt's buffers once it returns.
    struct Forget {
        CURL* handle = nullptr;
        ~Forget() {
            if (!handle)
                return;
            curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
            curl_easy_setopt(handle, CURLOPT_CONNECT_TO, nullptr);
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
            curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
            curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, nullptr);
            curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
        }
    } forget;
    if (session_) {
        handle = static_cast<CURL*>(session_->easy());
        multi = static_cast<CURLM*>(session_->multi());
        forget.handle = handle;
    } else {
        own_easy.reset(curl_easy_init());
        own_multi.reset(curl_multi_init());
        handle = own_easy.get();
        multi = own_multi.get();
    }
    if (!handle || !multi) {
        outcome.error = "out of memory";
        outcome.reason = FailureReason::kUnreachable;
        return outcome;
    }
    Transfer transfer;
    transfer.loopback_only = options_.loopback_only;
    transfer.max_body = options_.max_reply_bytes;
    char error_text[CURL_ERROR_SIZE] = {0};

    std::string url =
        "http://" + UrlHost(request.server) + ":" + std::to_string(request.port) + request.path;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Only the http scheme is accepted for the URL. NOSIGNAL keeps libcurl from using signals for
    // its time-outs, which worker threads need.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");  // units are on the LAN: never a proxy
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connect_timeout.count()));

    // A session's handle keeps every option of its last request: each one
    // that differs between requests is set here every time.
    std::unique_ptr<curl_slist, SlistDeleter> connect_to;
    if (destination.host != request.server || destination.port != request.port) {
        std::string rule = UrlHost(request.server) + ":" + std::to_string(request.port) + ":" +
                           UrlHost(destination.host) + ":" + std::to_string(destination.port);
        connect_to.reset(curl_slist_append(nullptr, rule.c_str()));
    }
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connect_to.get());
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &transfer);

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, kAcceptHeader);
    headers = curl_slist_append(headers, kUserAgentHeader);
    if (request.post) {
        headers = curl_slist_append(headers, ("Content-type: " + request.content_type).c_str());
        // An empty Expect header keeps libcurl from sending "Expect: 100-continue" and waiting
        // before the body.
        headers = curl_slist_append(headers, "Expect:");
    }
    std::unique_ptr<curl_slist, SlistDeleter> header_list(headers);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

    if (request.post) {
        // The body goes with its size: it ends in a zero byte.
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // POSTFIELDS does not copy the data. request.body must stay alive and unchanged until the
        // transfer ends, which holds because the Request outlives Attempt.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }

    // None sends no Authorization header. Unknown allows both schemes, so libcurl picks one from
    // the unit's challenge. Basic alone is sent with the first request, and Digest only after its
    // challenge.
    if (scheme == AuthScheme::None) {
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE));
        curl_easy_setopt(handle, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(handle, CURLOPT_PASSWORD, nullptr);
    } else {
        long allowed = scheme == AuthScheme::Basic    ? CURLAUTH_BASIC
                       : scheme == AuthScheme::Digest ? CURLAUTH_DIGEST
                                                      : (CURLAUTH_BASIC | CURLAUTH_DIGEST);
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, allowed);
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
    }

    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    // The transfer is driven step by step rather than with curl_easy_perform, so that it can be
    // cut off when data stops flowing, which libcurl's connect time-out does not cover.
    curl_multi_add_handle(multi, handle);
    CURLcode result = CURLE_OK;
    bool finished = false;
    bool stalled = false;
    const Clock::time_point started = Clock::now();
    transfer.last_activity = started;
    while (!finished) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished)
            break;
        // Until the connection stands, the connect time-out is libcurl's (a
        // connection kept from an earlier request stands at once).
        curl_off_t connected_us = 0;
        curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected_us);
        const Clock::time_point now = Clock::now();
        // Example: with a connect_timeout of 3000 ms and no connection after 3100 ms, connected is
        // forced true. A connect that libcurl has not yet abandoned is then also judged by the
        // stall limit.
        const bool connected = connected_us > 0 || now - started > options_.connect_timeout;
        if (connected && now - transfer.last_activity > options_.stall_timeout) {
            stalled = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(kPollSlice.count()), nullptr);
    }
    // A handle must leave the multi handle before it can be added again, as the next attempt on a
    // session does.
    curl_multi_remove_handle(multi, handle);

    // Order matters. A refused socket and an oversize body also end in a libcurl error (a failed
    // connect or write), so their flags are checked before result to give the real reason.
    if (stalled) {
        outcome.error = "no data for " + std::to_string(options_.stall_timeout.count()) + " ms";
        outcome.reason = FailureReason::kTimedOut;
        return outcome;
    }
    if (transfer.refused_destination) {
        outcome.error = "refused: destination outside 127.0.0.0/8";
        outcome.reason = FailureReason::kNotLoopback;
        return outcome;
    }
    if (transfer.body_too_large) {
        outcome.error = "reply longer than " + std::to_string(options_.max_reply_bytes) + " bytes";
        outcome.reason = FailureReason::kBrokenReply;
        return outcome;
    }
    if (result != CURLE_OK) {
        // When libcurl filled the error buffer, its message is more specific than the generic text
        // for the code.
        outcome.error = error_text[0] ? error_text : curl_easy_strerror(result);
        switch (result) {
            case CURLE_COULDNT_CONNECT:
                outcome.reason = FailureReason::kConnectionRefused;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                outcome.reason = FailureReason::kTimedOut;
                break;
            case CURLE_GOT_NOTHING:
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
            case CURLE_PARTIAL_FILE:
            case CURLE_WEIRD_SERVER_REPLY:
                outcome.reason = FailureReason::kBrokenReply;
                break;
            default:
                outcome.reason = FailureReason::kUnreachable;
                break;
        }
        return outcome;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_off_t content_length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &content_length);
    // Digest wins when both challenges came.
    outcome.offered = transfer.offers_digest  ? AuthScheme::Digest
                      : transfer.offers_basic ? AuthScheme::Basic
                                              : AuthScheme::Unknown;
    // A 401's body is neither checked nor kept, since Run needs only its status and challenge.
    if (outcome.status != 401 &&
        !ReadReply(transfer.body, static_cast<long long>(content_length), outcome.reply)) {
        outcome.error = "reply ended after " + std::to_string(transfer.body.size()) + " of " +
                        std::to_string(content_length) + " bytes";
        outcome.reason = FailureReason::kBrokenReply;
        return outcome;
    }
    outcome.completed = true;
    return outcome;
}

// Example: with 5 announced, "hello!!" gives "hello" plus a zero byte, and 3 received bytes fail.
// With -1 announced, every received byte is kept.
bool Cgi::ReadReply(std::string_view received, long long content_length, std::string& reply) {
    if (content_length >= 0 && received.size() < static_cast<unsigned long long>(content_length))
        return false;
    if (content_length >= 0)
        received = received.substr(0, static_cast<size_t>(content_length));
    reply.assign(received);
    reply.push_back('\0');
    return true;
}

// Example: "www-authenticate:  digest realm=x" gives Digest after the blanks are skipped. A line
// that is exactly "WWW-Authenticate:" is Unknown because of the size check.
AuthScheme Cgi::ChallengeScheme(std::string_view header_line) {
    constexpr std::string_view kChallenge = "WWW-Authenticate:";
    // The line is not zero-terminated: every comparison stays inside it.
    const auto starts_with = [](std::string_view text, std::string_view prefix) {
        return text.size() >= prefix.size() &&
               strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
    };
    if (header_line.size() <= kChallenge.size() || !starts_with(header_line, kChallenge))
        return AuthScheme::Unknown;
    std::string_view value = header_line.substr(kChallenge.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    if (starts_with(value, "Digest"))
        return AuthScheme::Digest;
    if (starts_with(value, "Basic"))
        return AuthScheme::Basic;
    return AuthScheme::Unknown;
}

// '*' counts as unreserved, while '~' does not and is percent-encoded.
bool Cgi::IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

// Example: "a b/c" becomes "a+b%2Fc". Each byte is taken as unsigned before indexing kHex, so byte
// 0xC3 gives "%C3" and both indexes stay within 0-15.
std::string Cgi::UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (char c : value) {
        if (IsUnreserved(c)) {
            out.push_back(c);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

// Example, UrlEncoded: fields a="1 2" and b="x" give "a=1+2&b=x" plus a zero byte. Multipart
// values go in raw, each opened by "--boundary" and all closed by "--boundary--", which is why
// Post draws a boundary no value contains.
std::string Cgi::BuildBody(const std::vector<PostParam>& params, PostEncoding encoding,
                           const std::string& boundary, std::string& content_type) {
    std::string body;
    if (encoding == PostEncoding::UrlEncoded) {
        for (const PostParam& param : params) {
            if (!body.empty())
                body += '&';
            body += param.name;
            body += '=';
            body += UrlEncode(param.data);
        }
        content_type = "application/x-www-form-urlencoded";
    } else {
        for (const PostParam& param : params) {
            body += "--" + boundary + "\r\n";
            body += "content-disposition: form-data; name=\"" + param.name + "\"\r\n\r\n";
            body += param.data;
            body += "\r\n";
        }
        body += "--" + boundary + "--\r\n";
        content_type = "multipart/form-data; boundary=" + boundary;
    }
    body.push_back('\0');  // the units expect it, and it is counted in the length
    return body;
}

// Each character comes separately from RandomChar. A length of 0 or less yields an empty string.
std::string Cgi::RandomString::Make() const {
    std::string text;
    for (int i = 0; i < length_; ++i)
        text.push_back(RandomChar());
    return text;
}

// Keeps drawing std::rand values until the derived byte is a printable character found in
// kAlphabet, so every returned character lies in that alphabet.
char Cgi::RandomString::RandomChar() {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    while (true) {
        int r = std::rand();
        auto c = static_cast<signed char>(static_cast<unsigned char>(((r % 256) * 126 + 1) % 256));
        if (c < 33 || c > 126 || kAlphabet.find(static_cast<char>(c)) == std::string_view::npos)
            continue;
        return static_cast<char>(c);
    }
}

}  // namespace vr6200::http
