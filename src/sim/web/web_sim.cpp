/*
 * Runs an HTTP server on a loopback address that plays the web pages of a list of simulated units,
 * using libmicrohttpd with one thread per connection. The Host header of each request picks the
 * unit. Handle gathers the body over repeated library calls, copies the unit's faults and
 * credentials under the mutex, checks Basic or Digest credentials without it, then records the
 * request and acts on the path under the mutex again. An uploaded file that changes the name or
 * password only marks it pending; /reset.cgi makes it current. The WebSim accessors read and
 * change the same unit list under the same mutex, so a caller can inspect and steer units while
 * requests run.
 */
#include "sim/web/web_sim.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <thread>

#include "model/password.h"
#include "net/ipv4.h"

namespace vr6200::sim {

namespace {

constexpr unsigned kNonceSeconds = 300;

// The front loses spaces and tabs. The back also loses CR, LF and NUL, so a value cut from a CRLF
// line or a NUL-padded buffer comes out bare; for example "  a b\r\n" gives "a b".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

// The named parts of a multipart/form-data body.
std::vector<std::pair<std::string, std::string>> ParseMultipart(std::string_view body,
                                                                std::string_view content_type) {
    std::vector<std::pair<std::string, std::string>> parts;
    // The boundary is everything after "boundary=", trimmed. For "multipart/form-data;
    // boundary=XY" the delimiter is "--XY".
    size_t at = content_type.find("boundary=");
    if (at == std::string_view::npos)
        return parts;
    std::string delimiter = "--" + std::string(Trim(content_type.substr(at + 9)));
    size_t pos = body.find(delimiter);
    // Each round starts just after a delimiter. A following "--" marks the closing one, the part
    // header ends at the first blank line, and the content runs up to the CRLF before the next
    // delimiter. Any missing piece ends the loop and keeps the parts found so far.
    while (pos != std::string_view::npos) {
        pos += delimiter.size();
        if (body.substr(pos, 2) == "--")
            break;  // closing delimiter
        size_t head_end = body.find("\r\n\r\n", pos);
        if (head_end == std::string_view::npos)
            break;
        std::string_view head = body.substr(pos, head_end - pos);
        size_t next = body.find("\r\n" + delimiter, head_end + 4);
        if (next == std::string_view::npos)
            break;
        std::string name;
        // The name is the text between name=" and the next quote. A part with no such text is kept
        // under an empty name.
        size_t name_at = head.find("name=\"");
        if (name_at != std::string_view::npos) {
            size_t name_end = head.find('"', name_at + 6);
            if (name_end != std::string_view::npos)
                name = std::string(head.substr(name_at + 6, name_end - name_at - 6));
        }
        parts.emplace_back(name, std::string(body.substr(head_end + 4, next - head_end - 4)));
        // Skipping only the CRLF leaves pos on the delimiter itself, which the next round steps
        // over.
        pos = next + 2;
    }
    return parts;
}

// Turns '+' into a space and %XX (two hex digits) into that byte; any other '%' is copied as it
// stands. For example "a%2Bb+c" gives "a+b c".
std::string UrlDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(
                static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    // Everything from the first NUL on is dropped, so padding sent after the form never reaches
    // the last value.
    size_t end = body.find('\0');
    if (end != std::string_view::npos)
        body = body.substr(0, end);
    // Fields are split on '&'. A field with no '=' is skipped, and only values are decoded. For
    // example "t_hh=12&x&t_mm=05" gives (t_hh,12) and (t_mm,05).
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view field = body.substr(0, amp);
        size_t eq = field.find('=');
        if (eq != std::string_view::npos)
            fields.emplace_back(std::string(field.substr(0, eq)), UrlDecode(field.substr(eq + 1)));
        if (amp == std::string_view::npos)
            break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

// One key=value line; section is empty for lines that come before any header.
struct IniLine {
    std::string section;
    std::string key;
    std::string value;
};

// The key=value lines of a configuration text with the section each is in.
std::vector<IniLine> ParseIni(std::string_view text) {
    std::vector<IniLine> lines;
    std::string section;
    // Lines are trimmed, and a [name] line sets the section for the lines after it. Key and value
    // are split at the first '=' and not trimmed further, and lines without '=' are dropped. For
    // example "[system]\r\nsystem_name=A\r\n" gives {system, system_name, A}.
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            lines.push_back(
                {section, std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    }
    return lines;
}

// Sets key=value in the [system] section of a configuration text, adding the
// section or the line when missing.
std::string SetSystemKey(const std::string& text, const std::string& key,
                         const std::string& value) {
    // Copies the text line by line, keeping each line verbatim. The first "key=" line inside
    // [system] is replaced. If none is found, the new line goes just before the header that
    // follows [system], or at the end when [system] is last. Only when there is no [system]
    // section at all is one appended. For example, with "[system]\r\nx=1\r\n[net]\r\n" and key
    // passwd, "passwd=V\r\n" lands before "[net]".
    std::string out;
    std::string section;
    bool done = false;
    bool in_system = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t next = nl == std::string::npos ? text.size() : nl + 1;
        std::string line = text.substr(pos, next - pos);
        std::string_view trimmed = Trim(line);
        bool is_header = trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
        if (is_header) {
            if (in_system && !done) {
                out += key + "=" + value + "\r\n";
                done = true;
            }
            in_system = trimmed == "[system]";
        } else if (in_system && !done && trimmed.substr(0, key.size() + 1) == key + "=") {
            line = key + "=" + value + "\r\n";
            done = true;
        }
        out += line;
        pos = next;
    }
    if (!done) {
        if (!in_system)
            out += "[system]\r\n";
        out += key + "=" + value + "\r\n";
    }
    return out;
}

// Lowercase hex of the digest, two characters per byte, which is 32 for MD5 as the Digest
// comparison needs.
std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

// The fields of an "Authorization: Digest k=v, k=\"v\", ..." header.
std::map<std::string, std::string> ParseDigestFields(std::string_view header) {
    std::map<std::string, std::string> fields;
    // Only a header beginning with exactly "Digest " yields fields. Quoted values run to the next
    // quote with no escape handling, while bare values run to the next comma and are trimmed. A
    // repeated key keeps its last value, and an unclosed quote ends parsing with the earlier
    // fields kept.
    if (header.substr(0, 7) != "Digest ")
        return fields;
    header.remove_prefix(7);
    while (!header.empty()) {
        while (!header.empty() && (header.front() == ' ' || header.front() == ','))
            header.remove_prefix(1);
        size_t eq = header.find('=');
        if (eq == std::string_view::npos)
            break;
        std::string key(Trim(header.substr(0, eq)));
        header.remove_prefix(eq + 1);
        std::string value;
        if (!header.empty() && header.front() == '"') {
            size_t close = header.find('"', 1);
            if (close == std::string_view::npos)
                break;
            value = std::string(header.substr(1, close - 1));
            header.remove_prefix(close + 1);
        } else {
            size_t comma = header.find(',');
            value = std::string(Trim(header.substr(0, comma)));
            header.remove_prefix(comma == std::string_view::npos ? header.size() : comma);
        }
        fields[key] = value;
    }
    return fields;
}

// Pairs what the caller configured (address, port, faults) with the state that requests change.
struct SimUnit {
    WebUnit unit;
    WebUnitState state;
};

// Per-request context: the body gathered over the handler's calls.
struct RequestContext {
    // Allocated on the first handler call for a request and freed by RequestDone.
    std::string body;
};

// Serves the first half of a body that announced its full length, then fails.
struct CutBody {
    std::string body;
};

// The full length has already been announced, so serving half and then an error makes the client
// see the connection close early. With a 10-byte body: pos 0 gives 5 bytes, then pos 5 ends with
// an error.
ssize_t ReadCutBody(void* cls, uint64_t pos, char* buf, size_t max) {
    auto* cut = static_cast<CutBody*>(cls);
    size_t half = cut->body.size() / 2;
    if (pos >= half)
        return MHD_CONTENT_READER_END_WITH_ERROR;
    size_t n = std::min(max, half - static_cast<size_t>(pos));
    std::memcpy(buf, cut->body.data() + pos, n);
    return static_cast<ssize_t>(n);
}

// Reuses CutBody as a plain holder and serves every byte, then ends the stream.
ssize_t ReadWholeBody(void* cls, uint64_t pos, char* buf, size_t max) {
    auto* whole = static_cast<CutBody*>(cls);
    if (pos >= whole->body.size())
        return MHD_CONTENT_READER_END_OF_STREAM;
    size_t n = std::min(max, whole->body.size() - static_cast<size_t>(pos));
    std::memcpy(buf, whole->body.data() + pos, n);
    return static_cast<ssize_t>(n);
}

void FreeCutBody(void* cls) {
    delete static_cast<CutBody*>(cls);
}

// Records every header; a header without a value is kept as empty.
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<std::vector<std::pair<std::string, std::string>>*>(cls)->emplace_back(
        key, value ? value : "");
    return MHD_YES;
}

}  // namespace

struct WebSim::Impl {
    WebSimOptions options;
    MHD_Daemon* daemon = nullptr;
    // Seeded once per server from random_device.
    std::mt19937 random{std::random_device{}()};
    // Every nonce ever handed out; none is removed.
    std::set<std::string> nonces;
    // Guards nonces and units, both their state and their faults, against the connection threads
    // and the WebSim accessors.
    mutable std::mutex mutex;
    std::vector<SimUnit> units;

    // Index of the unit the Host header names, or -1. `site` receives its
    // current site address.
    int FindUnit(MHD_Connection* connection, SiteAddress& site) const {
        const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Host");
        if (!host)
            return -1;
        std::string_view text(host);
        int port = 80;
        size_t colon = text.rfind(':');
        if (colon != std::string_view::npos) {
            port = std::atoi(std::string(text.substr(colon + 1)).c_str());
            text = text.substr(0, colon);
        }
        std::vector<SiteAddress> sites;
        if (options.site_addresses) {
            sites = options.site_addresses();
        } else {
            for (const SimUnit& sim : units)
                sites.push_back({sim.unit.address, sim.unit.port});
        }
        for (size_t i = 0; i < units.size() && i < sites.size(); ++i) {
            if (sites[i].address == text && sites[i].port == port) {
                site = sites[i];
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    MHD_Result Reply(MHD_Connection* connection, unsigned status, const std::string& body,
                     const WebUnitFaults& faults) {
        MHD_Response* response = nullptr;
        // cut_body takes precedence over omit_content_length when both are set. With an unknown
        // size and an HTTP/1.0 answer, the body ends only when the connection closes.
        if (faults.cut_body) {
            response = MHD_create_response_from_callback(body.size(), 1024, ReadCutBody,
                                                         new CutBody{body}, FreeCutBody);
        } else if (faults.omit_content_length) {
            response = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 1024, ReadWholeBody,
                                                         new CutBody{body}, FreeCutBody);
            MHD_set_response_options(response, MHD_RF_HTTP_VERSION_1_0_RESPONSE, MHD_RO_END);
        } else {
            response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                       MHD_RESPMEM_MUST_COPY);
        }
        MHD_add_response_header(response, "Content-Type", "text/plain");
        MHD_Result result = MHD_queue_response(connection, status, response);
        MHD_destroy_response(response);
        return result;
    }

    // Basic mode uses the library's Basic challenge. Digest mode sends a fresh nonce with qop auth
    // and MD5. The body is static, so the library may use it without a copy.
    MHD_Result Refuse(MHD_Connection* connection, const std::string& realm) {
        static const char kBody[] = "401 Unauthorized";
        MHD_Response* response = MHD_create_response_from_buffer(
            sizeof kBody - 1, const_cast<char*>(kBody), MHD_RESPMEM_PERSISTENT);
        MHD_Result result;
        if (options.auth == WebAuth::Basic) {
            result = MHD_queue_basic_auth_fail_response(connection, realm.c_str(), response);
        } else {
            std::string challenge = "Digest realm=\"" + realm + "\", qop=\"auth\", nonce=\"" +
                                    NewNonce() + "\", opaque=\"vr6200sim\", algorithm=MD5";
            MHD_add_response_header(response, "WWW-Authenticate", challenge.c_str());
            result = MHD_queue_response(connection, MHD_HTTP_UNAUTHORIZED, response);
        }
        MHD_destroy_response(response);
        return result;
    }

    // Nonces are random and remembered; any nonce handed out stays valid.
    std::string NewNonce() {
        std::lock_guard lock(mutex);
        std::string nonce;
        for (int i = 0; i < 4; ++i) {
            char part[16];
            std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
            nonce += part;
        }
        nonces.insert(nonce);
        return nonce;
    }

    // 1 when the request carries the unit's credentials.
    int CheckCredentials(MHD_Connection* connection, const char* method, const char* url,
                         const std::string& realm, const std::string& name,
                         const std::string& password) {
        if (options.auth == WebAuth::Basic) {
            char* given_password = nullptr;
            char* given_user = MHD_basic_auth_get_username_password(connection, &given_password);
            bool ok =
                given_user && given_password && name == given_user && password == given_password;
            MHD_free(given_user);
            MHD_free(given_password);
            return ok ? 1 : 0;
        }
        const char* header =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Authorization");
        if (!header)
            return 0;
        auto fields = ParseDigestFields(header);
        {
            // The mutex is held only for the nonce lookup; the hashing runs without it.
            std::lock_guard lock(mutex);
            if (!nonces.count(fields["nonce"]))
                return 0;
        }
        if (fields["username"] != name || fields["realm"] != realm || fields["uri"] != url)
            return 0;
        std::string ha1 = Md5Hex(name + ":" + realm + ":" + password);
        std::string ha2 = Md5Hex(std::string(method) + ":" + fields["uri"]);
        std::string expected = fields.count("qop")
                                   ? Md5Hex(ha1 + ":" + fields["nonce"] + ":" + fields["nc"] + ":" +
                                            fields["cnonce"] + ":" + fields["qop"] + ":" + ha2)
                                   : Md5Hex(ha1 + ":" + fields["nonce"] + ":" + ha2);
        return fields["response"] == expected ? 1 : 0;
    }

    // What a unit with the fault store_altered keeps of a file.
    static std::string Altered(const std::string& file) {
        const size_t key = file.find("ip_address=");
        if (key == std::string::npos)
            return file + "altered\r\n";
        const size_t value = key + std::strlen("ip_address=");
        const size_t end = file.find_first_of("\r\n", value);
        return file.substr(0, value) + "10.0.0.99" +
               (end == std::string::npos ? std::string() : file.substr(end));
    }

    // Applies an uploaded configuration file; "RESET" when it changes the
    // credentials.
    std::string TakeUpload(SimUnit& sim, const std::string& file) {
        WebUnitState& state = sim.state;
        std::vector<IniLine> lines = ParseIni(file);
        bool full_file = false;
        std::string new_name = state.reset_pending ? state.pending_name : state.system_name;
        std::string stored;
        bool has_password = false;
        for (const IniLine& line : lines) {
            if (line.section != "system" && line.section != "header")
                full_file = true;
            if (line.section != "system")
                continue;
            if (line.key == "system_name")
                new_name = line.value;
            else if (line.key == "passwd")
                stored = line.value, has_password = true;
            else if (line.key == "sta_passwd")
                state.station_password = line.value;
        }
        std::string new_password = state.reset_pending ? state.pending_password : state.password;
        if (has_password)
            new_password = options.decode_password(new_name, stored);

        // Any key outside [system] and [header] makes the file a full one, which replaces the
        // stored configuration. Otherwise each [system] key is merged into what is stored.
        if (full_file) {
            state.configuration = sim.unit.faults.store_altered ? Altered(file) : file;
        } else {
            for (const IniLine& line : lines) {
                if (line.section == "system")
                    state.configuration = SetSystemKey(state.configuration, line.key, line.value);
            }
        }
        // Uploading the current credentials again clears a pending reset.
        if (new_name == state.system_name && new_password == state.password) {
            state.reset_pending = false;
            return "OK";
        }
        state.reset_pending = true;
        state.pending_name = new_name;
        state.pending_password = new_password;
        return "RESET";
    }

    MHD_Result Handle(MHD_Connection* connection, const char* url, const char* method,
                      const char* upload_data, size_t* upload_data_size, void** con_cls) {
        // The library calls this several times per request: first to create the context, then once
        // per piece of body, whose size must be zeroed to consume it, and finally with size 0,
        // when the request is answered.
        if (*con_cls == nullptr) {
            *con_cls = new RequestContext;
            return MHD_YES;
        }
        auto* context = static_cast<RequestContext*>(*con_cls);
        if (*upload_data_size > 0) {
            context->body.append(upload_data, *upload_data_size);
            *upload_data_size = 0;
            return MHD_YES;
        }

        // The mutex is held only to find the unit and copy what is needed. A delayed or slow
        // request therefore does not block other units. The index stays valid because units is
        // never resized after Start.
        std::unique_lock lock(mutex);
        SiteAddress site;
        int index = FindUnit(connection, site);
        if (index < 0) {
            lock.unlock();
            return Reply(connection, 404, "no such unit", {});
        }
        SimUnit& sim = units[static_cast<size_t>(index)];
        WebUnitFaults faults = sim.unit.faults;
        // Each unit is its own protection space.
        std::string realm = "VR-6200@" + site.address + ":" + std::to_string(site.port);
        std::string name = sim.state.system_name;
        std::string password = sim.state.password;
        lock.unlock();

        // The delay comes before authentication. MHD_NO makes the library close the connection
        // with no answer.
        if (faults.delay.count() > 0)
            std::this_thread::sleep_for(faults.delay);
        if (faults.drop_connection)
            return MHD_NO;

        // always_unauthorized refuses even correct credentials, still with a challenge.
        int authorised = faults.always_unauthorized
                             ? 0
                             : CheckCredentials(connection, method, url, realm, name, password);
        std::string path = url;
        lock.lock();
        // Every request that gets this far is recorded, refused ones included, with its body and
        // all headers.
        WebRequestRecord record{method, path, context->body, authorised == 1, {}};
        MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectHeader, &record.headers);
        sim.state.requests.push_back(std::move(record));
        if (authorised != 1) {
            lock.unlock();
            return Refuse(connection, realm);
        }

        bool post = std::strcmp(method, "POST") == 0;
        unsigned status = 200;
        std::string body = "OK";
        if (path == "/" && !post) {
            body = "<html><body>VR-6200</body></html>";
        } else if (path == "/file_upload.cgi" && post) {
            const char* type =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Type");
            std::string file;
            bool access = false;
            bool has_file = false;
            // An upload needs access equal to "APP" and a file part. answer_ng answers "NG"
            // without applying the file, and a request missing either part gets 400.
            for (auto& [field, value] : ParseMultipart(context->body, type ? type : "")) {
                if (field == "access")
                    access = value == "APP";
                if (field == "file")
                    file = value, has_file = true;
            }
            if (access && has_file && faults.answer_ng) {
                body = "NG";
            } else if (access && has_file) {
                body = TakeUpload(sim, file);
            } else {
                status = 400;
                body = "ERROR";
            }
        } else if (path == "/file_download.cgi" && !post) {
            // download_body takes precedence. download_half serves the first half, so 41 bytes
            // give 20; otherwise the whole configuration is served.
            if (faults.download_body)
                body = *faults.download_body;
            else if (faults.download_half)
                body = sim.state.configuration.substr(0, sim.state.configuration.size() / 2);
            else
                body = sim.state.configuration;
        } else if (path == "/time.cgi" && post) {
            // Only t_yy, t_hh and t_mm are kept; the answer stays "OK".
            for (auto& [field, value] : ParseUrlEncoded(context->body)) {
                if (field == "t_yy")
                    sim.state.clock_date = value;
                else if (field == "t_hh")
                    sim.state.clock_hour = value;
                else if (field == "t_mm")
                    sim.state.clock_minute = value;
            }
        } else if (path == "/reset.cgi" && !post) {
            // Every reset is counted, but only pending credentials become current. Until then the
            // old ones still authenticate.
            ++sim.state.resets;
            if (sim.state.reset_pending) {
                sim.state.system_name = sim.state.pending_name;
                sim.state.password = sim.state.pending_password;
                sim.state.reset_pending = false;
            }
        } else {
            status = 404;
            body = "not found";
        }
        lock.unlock();
        return Reply(connection, status, body, faults);
    }
};

namespace {

// cls is the Impl that Start passes to the daemon.
MHD_Result HandleRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                         const char*, const char* upload_data, size_t* upload_data_size,
                         void** con_cls) {
    return static_cast<WebSim::Impl*>(cls)->Handle(connection, url, method, upload_data,
                                                   upload_data_size, con_cls);
}

// Runs for every finished or aborted request; deleting a null context does nothing.
void RequestDone(void*, MHD_Connection*, void** con_cls, MHD_RequestTerminationCode) {
    delete static_cast<RequestContext*>(*con_cls);
    *con_cls = nullptr;
}

}  // namespace

std::vector<WebUnit> MakeWebUnits(int count, const std::string& first_address, int port,
                                  const std::string& system_name, const std::string& password) {
    std::vector<WebUnit> units;
    const std::optional<net::Ipv4Address> first = net::ParseIpv4(first_address);
    if (!first)
        return units;
    for (int i = 0; i < count; ++i) {
        WebUnit unit;
        unit.address = net::FormatIpv4(
            net::Ipv4Address::FromHostOrder(first->ToHostOrder() + static_cast<uint32_t>(i)));
        unit.port = port;
        unit.system_name = system_name;
        unit.password = password;
        units.push_back(unit);
    }
    return units;
}

std::string StoredToPlainPassword(const std::string& system_name, const std::string& stored) {
    return DecodePassword(system_name, stored);
}

// The address and port are checked before anything is built. Each unit's initial state takes its
// name, password and configuration. Port 0 lets the system choose, and the bound port is read back
// from the daemon, falling back to the requested one.
std::unique_ptr<WebSim> WebSim::Start(WebSimOptions options, std::vector<WebUnit> units,
                                      std::string& error) {
    const std::optional<net::Ipv4Address> address = net::ParseIpv4(options.listen_address);
    if (!address || !net::IsLoopback(*address)) {
        error = "the simulator listens on loopback only (127.0.0.0/8), not \"" +
                options.listen_address + "\"";
        return nullptr;
    }
    if (options.listen_port < 0 || options.listen_port > 65535) {
        error = "bad listen port " + std::to_string(options.listen_port);
        return nullptr;
    }
    std::unique_ptr<WebSim> sim(new WebSim);
    sim->options_ = options;
    sim->impl_ = std::make_unique<Impl>();
    Impl& impl = *sim->impl_;
    impl.options = options;
    for (WebUnit& unit : units) {
        SimUnit entry;
        entry.state.system_name = unit.system_name;
        entry.state.password = unit.password;
        entry.state.configuration = unit.configuration;
        entry.unit = std::move(unit);
        impl.units.push_back(std::move(entry));
    }

    sockaddr_in bind_address{};
    bind_address.sin_family = AF_INET;
    bind_address.sin_port = htons(static_cast<uint16_t>(options.listen_port));
    bind_address.sin_addr.s_addr = address->ToNetworkOrder();

    // Thread per connection means Handle can run concurrently for different requests, which is why
    // Impl guards its data with the mutex.
    impl.daemon = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD,
                                   0, nullptr, nullptr, &HandleRequest, &impl, MHD_OPTION_SOCK_ADDR,
                                   &bind_address, MHD_OPTION_NOTIFY_COMPLETED, &RequestDone,
                                   nullptr, MHD_OPTION_END);
    if (!impl.daemon) {
        error = "cannot listen on " + options.listen_address + ":" +
                std::to_string(options.listen_port);
        return nullptr;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl.daemon, MHD_DAEMON_INFO_BIND_PORT);
    sim->port_ = info ? info->port : options.listen_port;
    return sim;
}

// Stops the daemon in the destructor body, before impl_ is destroyed, since handler threads use
// it.
WebSim::~WebSim() {
    if (impl_ && impl_->daemon)
        MHD_stop_daemon(impl_->daemon);
}

std::string WebSim::ConnectToRule() const {
    return "::" + options_.listen_address + ":" + std::to_string(port_);
}

size_t WebSim::unit_count() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->units.size();
}

// Returns a copy taken under the lock; at() throws for an index past the end.
WebUnitState WebSim::Unit(size_t index) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->units.at(index).state;
}

// Applies to requests that copy faults after this; a request past that step keeps the old ones.
void WebSim::SetFaults(size_t index, const WebUnitFaults& faults) {
    std::lock_guard lock(impl_->mutex);
    impl_->units.at(index).unit.faults = faults;
}

// Replaces the current credentials directly and leaves any pending reset as it is.
void WebSim::SetCredentials(size_t index, const std::string& system_name,
                            const std::string& password) {
    std::lock_guard lock(impl_->mutex);
    impl_->units.at(index).state.system_name = system_name;
    impl_->units.at(index).state.password = password;
}

}  // namespace vr6200::sim
