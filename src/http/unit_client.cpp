/*
 * Carries out the CGI requests of one unit. Each public call decodes the stored password under the
 * system name into plain form, builds a fresh Cgi on the shared session, sends a GET or POST and
 * passes the result through Note, which keeps last_failure_ in step. Uploads go through UploadFile
 * as a multipart POST to /file_upload.cgi. A call that makes the unit restart waits kResetPause,
 * then issues the GET of /reset.cgi, and that result becomes its own.
 */
#include "http/unit_client.h"

#include <strings.h>

#include <cstdio>

namespace vr6200::http {

// Every Cgi that MakeCgi builds gets this one session_, so all requests of a client share its
// connection and whatever the unit asked of it before.
UnitClient::UnitClient(HttpOptions options, PasswordCodec codec)
    : options_(std::move(options)),
      codec_(std::move(codec)),
      session_(std::make_shared<CgiSession>()) {}

int UnitClient::CheckConnection(const UnitAddress& unit, std::string& system_name,
                                std::string& stored_password) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    std::string reply;
    Cgi cgi = MakeCgi();
    // On failure the caller's name and password stay as they were given.
    if (!Note(cgi, cgi.Get(reply, unit.address, unit.port, user, password, "/")))
        return 0;
    // Only after a success are they replaced: by the name left in user, and by the password
    // re-encoded under that same name.
    system_name = user;
    stored_password = codec_.encode(user, password);
    return 1;
}

int UnitClient::UploadFile(const UnitAddress& unit, std::string& user, std::string& password,
                           const std::string& file, std::string& reply) {
    Cgi cgi = MakeCgi();
    // Sends access=APP with the text as the field file; the reply body lands in the caller's reply
    // for the caller to judge.
    return Note(cgi, cgi.Post(reply, {{"access", "APP"}, {"file", file}}, unit.address, unit.port,
                              user, password, "/file_upload.cgi", PostEncoding::Multipart));
}

int UnitClient::ResetPlain(const UnitAddress& unit, std::string user, std::string password) {
    std::string reply;
    Cgi cgi = MakeCgi();
    return Note(cgi, cgi.Get(reply, unit.address, unit.port, user, password, "/reset.cgi"));
}

int UnitClient::UploadWith(const UnitAddress& unit, const std::string& system_name,
                           const std::string& stored_password, const std::string& configuration) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    std::string reply;
    if (!UploadFile(unit, user, password, configuration, reply))
        return 0;
    // A RESET answer asks for a restart. After the pause the reset decodes the original stored
    // credentials afresh, and its outcome, last_failure_ included, replaces the upload's.
    if (ReplyIs(reply, "RESET")) {
        options_.sleep(kResetPause);
        return ResetWith(unit, system_name, stored_password);
    }
    if (ReplyIs(reply, "OK"))
        return 1;
    // Any other reply came over a working transport, so Note had set kNone; the refusal is
    // recorded here instead.
    last_failure_ = FailureReason::kAnsweredNg;
    return 0;
}

int UnitClient::Download(const UnitAddress& unit, const std::string& system_name,
                         const std::string& stored_password, std::string& configuration) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    Cgi cgi = MakeCgi();
    return Note(
        cgi, cgi.Get(configuration, unit.address, unit.port, user, password, "/file_download.cgi"));
}

int UnitClient::SetClock(const UnitAddress& unit, const std::string& system_name,
                         const std::string& stored_password, const std::tm& local_time) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    std::string reply;
    Cgi cgi = MakeCgi();
    return Note(cgi, cgi.Post(reply, ClockFields(local_time), unit.address, unit.port, user,
                              password, "/time.cgi", PostEncoding::UrlEncoded));
}

int UnitClient::ChangeSystemPassword(const UnitAddress& unit, const std::string& system_name,
                                     const std::string& stored_password,
                                     const std::string& header_section, const std::string& new_name,
                                     const std::string& new_stored_password) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    std::string file = SystemFragment(header_section,
                                      {{"system_name", new_name}, {"passwd", new_stored_password}});
    std::string reply;
    if (!UploadFile(unit, user, password, file, reply))
        return 0;
    // The unit takes the new credentials when it restarts: the reset still
    // authenticates with what the upload used. They go on in plain form, so a
    // typed password is not cut to what the stored form can hold.
    options_.sleep(kResetPause);
    return ResetPlain(unit, user, password);
}

int UnitClient::ChangeStationPassword(const UnitAddress& unit, const std::string& system_name,
                                      const std::string& stored_password,
                                      const std::string& header_section,
                                      const std::string& new_station_password) {
    std::string user = system_name;
    std::string password = codec_.decode(system_name, stored_password);
    std::string reply;
    if (!UploadFile(unit, user, password,
                    SystemFragment(header_section, {{"sta_passwd", new_station_password}}), reply))
        return 0;
    options_.sleep(kResetPause);
    // Unlike the system password change, the reset here decodes the caller's stored credentials
    // again rather than reusing the plain pair that UploadFile was given.
    return ResetWith(unit, system_name, stored_password);
}

int UnitClient::ResetWith(const UnitAddress& unit, const std::string& system_name,
                          const std::string& stored_password) {
    return ResetPlain(unit, system_name, codec_.decode(system_name, stored_password));
}

std::vector<PostParam> UnitClient::ClockFields(const std::tm& local_time) {
    // Fixed English abbreviations: switching the process-wide locale is not
    // safe while other workers run.
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 0 to 11 falls back to January, so the table index stays inside the array.
    int month = local_time.tm_mon >= 0 && local_time.tm_mon < 12 ? local_time.tm_mon : 0;
    char date[32];
    char hour[8];
    char minute[8];
    // Example: tm_mon 11, tm_mday 5, tm_year 126, tm_hour 7 and tm_min 3 give t_yy "Dec/05/2026",
    // t_hh "07" and t_mm "03".
    std::snprintf(date, sizeof date, "%s/%02d/%04d", kMonths[month], local_time.tm_mday,
                  local_time.tm_year + 1900);
    std::snprintf(hour, sizeof hour, "%02d", local_time.tm_hour);
    std::snprintf(minute, sizeof minute, "%02d", local_time.tm_min);
    return {{"t_yy", date}, {"t_hh", hour}, {"t_mm", minute}};
}

bool UnitClient::ReplyIs(const std::string& reply, std::string_view word) {
    // c_str() stops the copy at the first zero byte, so a body followed by a zero compares by its
    // text alone.
    std::string body(reply.c_str());  // up to the first zero byte
    // The size test comes first so that a longer reply such as "OKAY" does not pass on a matching
    // prefix; strncasecmp then ignores ASCII case.
    return body.size() == word.size() && strncasecmp(body.c_str(), word.data(), word.size()) == 0;
}

std::string UnitClient::SystemFragment(
    const std::string& header_section,
    const std::vector<std::pair<std::string, std::string>>& entries) {
    // Example: the header "[header]\r\nid=1" and the entry sta_passwd=1234 give
    // "[header]\r\nid=1\r\n[system]\r\nsta_passwd=1234\r\n".
    std::string text = header_section + "\r\n" + "[system]" + "\r\n";
    for (const auto& [key, value] : entries)
        text += key + "=" + value + "\r\n";
    return text;
}

}  // namespace vr6200::http
