#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/cgi.h"
#include "http/http_options.h"

namespace vr6200::http {

// Converts between the stored password form kept in the model and files and
// the plain password sent over HTTP. The model's EncodePassword and
// DecodePassword fill it.
struct PasswordCodec {
    std::function<std::string(const std::string& system_name, const std::string& stored)> decode;
    std::function<std::string(const std::string& system_name, const std::string& plain)> encode;
};

// Where a unit's web server is reached: its dotted connect address and port.
struct UnitAddress {
    std::string address;
    int port = 80;
};

// The CGI requests of one unit with their fields and reply judging, free of
// the model: the exchange's transfer operations read their values from the
// model, call these and store back what comes out. Credentials are passed in
// stored form (system name plus 40-digit stored password) as the model keeps
// them. Every call makes its own Cgi; calls on different threads share
// nothing but the options' scheme cache. One client serves one unit on one
// thread: its requests share one connection, so a unit that asks for Digest
// is answered from the challenge it gave before.
class UnitClient {
  public:
    UnitClient(HttpOptions options, PasswordCodec codec);

    // Why the last call answered 0 (kNone after a success).
    FailureReason last_failure() const { return last_failure_; }

    // GET "/". On 1 `system_name` and `stored_password` hold the credentials
    // that worked (the given ones, the defaults or typed ones), in stored form.
    int CheckConnection(const UnitAddress& unit, std::string& system_name,
                        std::string& stored_password);

    // Uploads a whole configuration file. A reply of "OK" is success; "RESET"
    // leads, after the 2000 ms pause, to a reset whose result is the result.
    int UploadWith(const UnitAddress& unit, const std::string& system_name,
                   const std::string& stored_password, const std::string& configuration);

    // The unit's configuration file; on 1 `configuration` holds the reply body
    // followed by one zero byte.
    int Download(const UnitAddress& unit, const std::string& system_name,
                 const std::string& stored_password, std::string& configuration);

    // Sets the unit's clock to `local_time` (to the minute).
    int SetClock(const UnitAddress& unit, const std::string& system_name,
                 const std::string& stored_password, const std::tm& local_time);

    // Uploads `header_section` followed by a [system] fragment with the new
    // name and stored password, authenticating with the current ones, then
    // resets the unit with the credentials that worked (the unit takes the new
    // ones when it restarts). The upload's reply is not judged.
    int ChangeSystemPassword(const UnitAddress& unit, const std::string& system_name,
                             const std::string& stored_password, const std::string& header_section,
                             const std::string& new_name, const std::string& new_stored_password);

    // Uploads `header_section` followed by a [system] fragment with
    // sta_passwd, then resets the unit.
    int ChangeStationPassword(const UnitAddress& unit, const std::string& system_name,
                              const std::string& stored_password, const std::string& header_section,
                              const std::string& new_station_password);

    // GET "/reset.cgi"; the transport result.
    int ResetWith(const UnitAddress& unit, const std::string& system_name,
                  const std::string& stored_password);

    // t_yy (such as "Dec/05/2026", English month whatever the locale), t_hh, t_mm.
    static std::vector<PostParam> ClockFields(const std::tm& local_time);
    // Whether a reply (body up to its first zero byte) is `word`, in any case.
    static bool ReplyIs(const std::string& reply, std::string_view word);
    // `header_section`, "\r\n", "[system]\r\n" and one "key=value\r\n" per entry.
    static std::string SystemFragment(
        const std::string& header_section,
        const std::vector<std::pair<std::string, std::string>>& entries);

    static constexpr std::chrono::milliseconds kResetPause{2000};

  private:
    int UploadFile(const UnitAddress& unit, std::string& user, std::string& password,
                   const std::string& file, std::string& reply);
    int ResetPlain(const UnitAddress& unit, std::string user, std::string password);

    Cgi MakeCgi() const { return Cgi(options_, session_); }
    int Note(const Cgi& cgi, int result) {
        last_failure_ = result ? FailureReason::kNone : cgi.last_failure();
        return result;
    }

    HttpOptions options_;
    PasswordCodec codec_;
    std::shared_ptr<CgiSession> session_;
    FailureReason last_failure_ = FailureReason::kNone;
};

}  // namespace vr6200::http
