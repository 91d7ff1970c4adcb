#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/auth_scheme_cache.h"
#include "http/http_options.h"
#include "http/unit_failure.h"

namespace vr6200::http {

// One form field of a POST. The value may hold any bytes, zero bytes included.
struct PostParam {
    std::string name;
    std::string data;
};

// One unit's libcurl handle kept from one request to the next within a run,
// so that the connection stays open and a Digest challenge already answered
// is answered again without a new round trip. Used by one thread at a time.
class CgiSession {
  public:
    CgiSession();
    ~CgiSession();
    CgiSession(const CgiSession&) = delete;
    CgiSession& operator=(const CgiSession&) = delete;

    void* easy() const { return easy_; }
    void* multi() const { return multi_; }

  private:
    void* easy_ = nullptr;
    void* multi_ = nullptr;
};

// Any value other than UrlEncoded means Multipart.
enum class PostEncoding { Multipart = 0, UrlEncoded = 1 };

// The client of a unit's CGI web server: one GET or POST per call, with the
// unit's system name and password as HTTP credentials (Basic or Digest, as the
// unit asks). A refused request is tried again with the default credentials and
// then with up to two sets from the credential prompt. Each attempt uses its
// own libcurl handle and connection, unless a session carries one over. One
// Cgi serves one transfer operation on one thread; Cgi objects on different
// threads share nothing but the options' scheme cache.
class Cgi {
  public:
    explicit Cgi(HttpOptions options, std::shared_ptr<CgiSession> session = nullptr);

    // GET `path` from server:port. 1 when a reply with a status below 300 was
    // read completely; `reply` then holds the body followed by one zero byte.
    // `user` and `password` come back as last tried (possibly the defaults or
    // what the user typed).
    int Get(std::string& reply, const std::string& server, int port, std::string& user,
            std::string& password, const std::string& path);

    // POST the fields in order. 1 when the request completed and the reply was
    // read completely, whatever the status other than 401; the caller judges
    // the body. The body travels once per attempt.
    int Post(std::string& reply, const std::vector<PostParam>& params, const std::string& server,
             int port, std::string& user, std::string& password, const std::string& path,
             PostEncoding encoding);

    // Checks what arrived against the announced length (negative: none was
    // announced) and gives the reply its terminating zero byte. A body shorter
    // than announced is a failure (false, `reply` untouched); surplus bytes
    // beyond the announced length are dropped.
    static bool ReadReply(std::string_view received, long long content_length, std::string& reply);

    // The scheme one response header line offers: Digest or Basic for a
    // "WWW-Authenticate:" challenge naming it (any case), Unknown otherwise.
    static AuthScheme ChallengeScheme(std::string_view header_line);

    // Why the last Get or Post answered 0.
    FailureReason last_failure() const { return last_failure_; }

    static std::string UrlEncode(std::string_view value);
    static bool IsUnreserved(char c);

    // The request body as sent, trailing zero byte included, and the value of
    // its Content-type header. `boundary` is used for Multipart only.
    static std::string BuildBody(const std::vector<PostParam>& params, PostEncoding encoding,
                                 const std::string& boundary, std::string& content_type);

    // Random text from the 64 characters A-Z a-z 0-9 + /, for multipart
    // boundaries (length 25).
    class RandomString {
      public:
        explicit RandomString(int length) : length_(length) {}
        std::string Make() const;
        static char RandomChar();

      private:
        int length_;
    };

    // The header block every request carries.
    static constexpr const char* kAcceptHeader = "Accept: text/*";
    static constexpr const char* kUserAgentHeader = "User-Agent: R-6200 software";

  private:
    struct Request;
    struct Outcome;

    int Run(const Request& request, std::string& reply, std::string& user, std::string& password);
    Outcome Attempt(const Request& request, AuthScheme scheme, const std::string& user,
                    const std::string& password);
    void Diagnose(const std::string& line) const;

    HttpOptions options_;
    std::shared_ptr<CgiSession> session_;
    FailureReason last_failure_ = FailureReason::kNone;
};

}  // namespace vr6200::http
