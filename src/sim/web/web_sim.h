#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vr6200::sim {

// How the simulated units ask for credentials.
enum class WebAuth { Basic, Digest };

// Misbehaviour of one simulated unit's web server. An unreachable unit needs
// no fault: point its --connect-to rule at a closed loopback port.
struct WebUnitFaults {
    bool drop_connection = false;        // close the connection without a reply
    std::chrono::milliseconds delay{0};  // wait this long before every reply
    bool always_unauthorized = false;    // answer 401 whatever the credentials
    bool cut_body = false;               // announce the full length, send half, close
    bool omit_content_length = false;    // no Content-Length: the body ends with the connection
    bool answer_ng = false;              // answer an accepted upload "NG", taking nothing
    // Answer a download 200 with this body instead of the configuration.
    std::optional<std::string> download_body;
    bool download_half = false;  // serve the first half of the configuration only
    // Answer a full upload "OK" but keep something else: the file with its
    // first ip_address value changed.
    bool store_altered = false;
};

// One simulated unit as the tool sees it: its site address and web port (what
// the unit reports and the model holds), its HTTP credentials and the
// configuration it serves.
struct WebUnit {
    std::string address = "192.168.1.11";
    int port = 80;
    std::string system_name = "VR-6200";
    std::string password;       // plain, as sent over HTTP
    std::string configuration;  // served by /file_download.cgi
    WebUnitFaults faults;
};

// `count` units at consecutive addresses from `first_address`, all on `port`
// with the same credentials. An empty list when the address is not IPv4.
std::vector<WebUnit> MakeWebUnits(int count, const std::string& first_address = "192.168.1.11",
                                  int port = 80, const std::string& system_name = "VR-6200",
                                  const std::string& password = "");

// Turns the stored password form of an uploaded [system] section into the
// plain password the unit then checks: the model's DecodePassword, the rule
// the real units apply.
std::string StoredToPlainPassword(const std::string& system_name, const std::string& stored);

// The site address and web port of one unit.
struct SiteAddress {
    std::string address;
    int port = 80;
};

struct WebSimOptions {
    std::string listen_address = "127.0.0.1";  // must lie in 127.0.0.0/8
    int listen_port = 0;                       // 0: any free port
    WebAuth auth = WebAuth::Digest;
    std::function<std::string(const std::string& system_name, const std::string& stored)>
        decode_password = StoredToPlainPassword;
    // When set, the units' current site addresses, by unit index, asked on
    // every request: the discovery side may give a unit a new address or
    // port. Unset: the addresses the units were started with.
    std::function<std::vector<SiteAddress>()> site_addresses;
};

// One request as the simulator received it (body without any decoding).
struct WebRequestRecord {
    std::string method;
    std::string path;
    std::string body;
    bool authorized = false;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
};

// What one simulated unit holds now.
struct WebUnitState {
    std::string system_name;  // credentials in force
    std::string password;
    bool reset_pending = false;  // new credentials wait for /reset.cgi
    std::string pending_name;
    std::string pending_password;
    std::string configuration;
    std::string station_password;
    int resets = 0;
    std::string clock_date;  // t_yy, t_hh, t_mm of the last /time.cgi
    std::string clock_hour;
    std::string clock_minute;
    std::vector<WebRequestRecord> requests;
};

// An HTTP server on one loopback address and port that plays the web servers
// of many units, told apart by the Host header. The endpoints are "/",
// "/file_upload.cgi", "/file_download.cgi", "/time.cgi" and "/reset.cgi".
// A multipart upload whose [system] section changes the name or password is
// answered "RESET" and the new credentials take effect at /reset.cgi; every
// other accepted request is answered "OK".
class WebSim {
  public:
    // Null with `error` set when the address is not loopback or the server
    // cannot start.
    static std::unique_ptr<WebSim> Start(WebSimOptions options, std::vector<WebUnit> units,
                                         std::string& error);
    ~WebSim();
    WebSim(const WebSim&) = delete;
    WebSim& operator=(const WebSim&) = delete;

    int port() const { return port_; }
    const std::string& address() const { return options_.listen_address; }
    // The --connect-to rule that sends every unit address here.
    std::string ConnectToRule() const;

    size_t unit_count() const;
    WebUnitState Unit(size_t index) const;
    void SetFaults(size_t index, const WebUnitFaults& faults);
    void SetCredentials(size_t index, const std::string& system_name, const std::string& password);

    struct Impl;

  private:
    WebSim() = default;

    WebSimOptions options_;
    int port_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vr6200::sim
