/*
 * Converts between a list of settings and a JSON document. SettingsJson writes schema_version
 * first, then each setting in the given order as nested objects, one level per dotted path part.
 * It opens and closes objects only where consecutive paths differ. ImportJson streams the text
 * through Flattener, a SAX handler that tracks the open keys, checks each leaf against
 * DescribePath and collects path/value assignments along with the first error, any parse failure
 * and the schema version. Only a well-formed document with the supported version and no error is
 * applied to the system, and each error carries a JSON Pointer to the member at fault.
 */
#include "settings/json_io.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "settings/settings.h"

namespace vr6200::settings {

namespace {

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Numbers are written as their stored text without quotes. A flag is true only for the text "ON".
// List values are split with SplitList: number items are written bare, text items converted and
// quoted. kText and any other kind are written as a string.
void AppendValue(std::string& out, const Setting& setting) {
    switch (setting.kind) {
        case ValueKind::kNumber:
            out += setting.value;
            return;
        case ValueKind::kFlag:
            out += setting.value == "ON" ? "true" : "false";
            return;
        case ValueKind::kTextList:
        case ValueKind::kNumberList: {
            out += '[';
            bool first = true;
            for (const std::string& item : SplitList(setting.value)) {
                if (!first) {
                    out += ", ";
                }
                first = false;
                if (setting.kind == ValueKind::kNumberList) {
                    out += item;
                } else {
                    AppendString(out, ModelToUtf8(item));
                }
            }
            out += ']';
            return;
        }
        case ValueKind::kText:
        default:
            AppendString(out, ModelToUtf8(setting.value));
            return;
    }
}

// A newline followed by two spaces per depth level, so depth 1 gives two spaces.
void Indent(std::string& out, size_t depth) {
    out += '\n';
    out.append(depth * 2, ' ');
}

// Splits on every dot and keeps empty parts: "zone.1.name" gives zone, 1, name; "a..b" gives a, an
// empty part and b; an empty path gives one empty part.
std::vector<std::string_view> Parts(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// Builds a JSON Pointer: each part gets a leading '/', with '~' escaped as ~0 and '/' as ~1. The
// path "a/b.c" becomes /a~1b/c.
std::string Pointer(std::string_view path) {
    std::string pointer;
    for (std::string_view part : Parts(path)) {
        pointer += '/';
        for (char c : part) {
            if (c == '~') {
                pointer += "~0";
            } else if (c == '/') {
                pointer += "~1";
            } else {
                pointer += c;
            }
        }
    }
    return pointer;
}

const char* Expected(ValueKind kind) {
    switch (kind) {
        case ValueKind::kNumber:
            return "an integer";
        case ValueKind::kFlag:
            return "true or false";
        case ValueKind::kTextList:
            return "an array of strings";
        case ValueKind::kNumberList:
            return "an array of integers";
        case ValueKind::kText:
        default:
            return "a string";
    }
}

// Reads the document as a stream of events and turns its leaves into assignments,
// checking each value's type against its path: no tree is built.
class Flattener : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Filled only while no error has been recorded (see Add), so it is complete only when error
    // stays empty.
    std::vector<Assignment> assignments;
    std::optional<ImportError> error;  // the first one found
    // Set only by parse_error. When it is set, the parse has stopped and the other fields describe
    // just the text read so far.
    std::optional<ImportError> malformed;
    // Holds a value only when schema_version was a top-level integer. version_seen is set by any
    // top-level schema_version, and version_bad when that value was not an integer.
    std::optional<long long> version;
    bool version_seen = false;
    bool version_bad = false;

    bool null() override { return Scalar("null", {}); }
    bool boolean(bool value) override { return Scalar("flag", FormatFlag(value)); }
    bool number_integer(number_integer_t value) override {
        return Number(static_cast<long long>(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Values above what a long long holds are reported as the "number" type, which no setting
        // kind accepts, so they fail like floats.
        if (value > 0x7FFFFFFFFFFFFFFFull) {
            return Scalar("number", {});
        }
        return Number(static_cast<long long>(value));
    }
    // Floats and binary values arrive as types that no setting kind accepts. They fail at a known
    // path, or fail the array they sit in.
    bool number_float(number_float_t, const string_t&) override { return Scalar("number", {}); }
    bool string(string_t& value) override { return Scalar("string", value); }
    bool binary(binary_t&) override { return Scalar("binary", {}); }

    // An object inside a list, below a skipped member, or with no open key after the document
    // began is skipped whole by raising ignored_depth_. Under a key, an object fails if the path
    // names a setting, or if a single top-level key is not in kObjects. Deeper group paths are
    // accepted here, and their leaves are checked by Leaf.
    bool start_object(std::size_t) override {
        if (in_array_) {
            Fail("expected " + std::string(Expected(array_kind_)));
            ++ignored_depth_;
        } else if (ignored_depth_ > 0 || (keys_.empty() && started_)) {
            ++ignored_depth_;
        } else if (!keys_.empty()) {
            std::string probe;
            if (const auto info = DescribePath(Path(), probe)) {
                Fail("expected " + std::string(Expected(info->kind)));
                ++ignored_depth_;
            } else if (keys_.size() == 1 && kObjects.count(keys_.front()) == 0) {
                Fail("unknown key");
                ++ignored_depth_;
            }
        }
        started_ = true;
        // Records how many keys were open when this object began, so key() and end_object() can
        // tell which keys belong to it.
        objects_.push_back(keys_.size());
        return true;
    }
    bool key(string_t& value) override {
        // After a member's value, that member's key is still open. The next key replaces it: in
        // {"a":1,"b":2}, objects_ is [0], and key b pops a so keys_ holds just b.
        if (objects_.size() > 0 && keys_.size() > objects_.back()) {
            keys_.pop_back();  // the previous member's key
        }
        keys_.push_back(value);
        // An empty key or a key with a dot cannot be written as a dotted path part, so outside
        // skipped parts it is refused.
        if (ignored_depth_ == 0 && (value.empty() || value.find('.') != std::string::npos)) {
            Fail("unknown key");
        }
        return true;
    }
    bool end_object() override {
        // Pops this object's last member key, so keys_ again names the member that holds the
        // object.
        while (keys_.size() > objects_.back()) {
            keys_.pop_back();
        }
        objects_.pop_back();
        // Balances the raise made when this object, or one around it, was skipped.
        if (ignored_depth_ > 0) {
            --ignored_depth_;
        }
        return true;
    }
    // Arrays nested in a list, or inside a skipped part, are skipped. nested_arrays_ records for
    // each array whether it was skipped, so end_array knows whether to lower ignored_depth_ or
    // finish a list.
    bool start_array(std::size_t) override {
        if (in_array_ || ignored_depth_ > 0) {
            if (in_array_) {
                Fail("expected " + std::string(Expected(array_kind_)));
            }
            ++ignored_depth_;
            nested_arrays_.push_back(true);
            return true;
        }
        nested_arrays_.push_back(false);
        std::string detail;
        const std::optional<PathInfo> info = Leaf(detail);
        if (!info) {
            ++ignored_depth_;
            nested_arrays_.back() = true;
            return true;
        }
        // Only list settings take an array. Any other known setting fails with its expected type,
        // and the array is skipped.
        if (info->kind != ValueKind::kTextList && info->kind != ValueKind::kNumberList) {
            Fail("expected " + std::string(Expected(info->kind)));
            ++ignored_depth_;
            nested_arrays_.back() = true;
            return true;
        }
        in_array_ = true;
        array_kind_ = info->kind;
        items_.clear();
        return true;
    }
    bool end_array() override {
        const bool ignored = nested_arrays_.back();
        nested_arrays_.pop_back();
        if (ignored) {
            --ignored_depth_;
            return true;
        }
        in_array_ = false;
        // The collected items are joined into one value and assigned to the array's path.
        Add(JoinList(items_));
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& failure) override {
        // Returning false makes sax_parse stop at the first syntax error.
        malformed = ImportError{"", std::string("malformed JSON: ") + failure.what()};
        return false;
    }

  private:
    // The only names allowed as top-level keys, apart from schema_version.
    static inline const std::set<std::string> kObjects = {"system", "unit",  "station",
                                                          "zone",   "group", "remote"};

    // Joins the open keys with dots: keys zone, 1, name give "zone.1.name", the form that
    // DescribePath and Apply take.
    std::string Path() const {
        std::string path;
        for (const std::string& key : keys_) {
            if (!path.empty()) {
                path += '.';
            }
            path += key;
        }
        return path;
    }

    // Only the first failure is kept. Its pointer is built from the open keys with the same ~0/~1
    // escaping as Pointer, and a failure with no open key gets an empty pointer, which ImportJson
    // reads as a document that is not an object.
    void Fail(const std::string& message) {
        if (!error) {
            std::string pointer;
            for (const std::string& key : keys_) {
                pointer += '/';
                for (char c : key) {
                    pointer += c == '~'   ? std::string("~0")
                               : c == '/' ? std::string("~1")
                                          : std::string(1, c);
                }
            }
            error = ImportError{pointer, message};
        }
    }

    // The setting the current key names; nullopt (and the failure noted) when none.
    std::optional<PathInfo> Leaf(std::string& detail) {
        if (keys_.empty()) {
            Fail("expected a JSON object");
            return std::nullopt;
        }
        const std::optional<PathInfo> info = DescribePath(Path(), detail);
        if (!info) {
            Fail("unknown key (" + detail + ")");
        }
        return info;
    }

    // A top-level integer schema_version is recorded and never checked against DescribePath.
    // Inside a list, an integer is accepted only for number lists; a failing item is still
    // collected, but the error blocks Add.
    bool Number(long long value) {
        if (!in_array_ && ignored_depth_ == 0 && keys_.size() == 1 &&
            keys_.front() == "schema_version") {
            version_seen = true;
            version = value;
            return true;
        }
        if (in_array_) {
            if (array_kind_ != ValueKind::kNumberList) {
                Fail("expected " + std::string(Expected(array_kind_)));
            }
            items_.push_back(std::to_string(value));
            return true;
        }
        return Scalar("integer", std::to_string(value));
    }

    // Scalars inside skipped parts are ignored. Any non-integer schema_version marks the version
    // as bad.
    bool Scalar(const std::string& type, const std::string& text) {
        if (ignored_depth_ > 0) {
            return true;
        }
        if (!in_array_ && keys_.size() == 1 && keys_.front() == "schema_version") {
            version_seen = true;
            version_bad = true;
            return true;
        }
        if (in_array_) {
            if (array_kind_ != ValueKind::kTextList || type != "string") {
                Fail("expected " + std::string(Expected(array_kind_)));
                return true;
            }
            const std::optional<std::string> model = Utf8ToModel(text);
            if (!model || text.find(',') != std::string::npos) {
                Fail("list item \"" + text + "\" cannot be taken");
                return true;
            }
            items_.push_back(*model);
            return true;
        }
        // A bare scalar as the document fails with an empty pointer. started_ is set so that later
        // values at the root are not taken as the document's object.
        if (keys_.empty()) {
            Fail("expected a JSON object");
            started_ = true;
            return true;
        }
        std::string detail;
        const std::optional<PathInfo> info = Leaf(detail);
        if (!info) {
            return true;
        }
        // The JSON type must match the setting's kind exactly. An integer for a text setting, or
        // true for a number, fails with the expected type.
        const bool fits = (info->kind == ValueKind::kText && type == "string") ||
                          (info->kind == ValueKind::kNumber && type == "integer") ||
                          (info->kind == ValueKind::kFlag && type == "flag");
        if (!fits) {
            Fail("expected " + std::string(Expected(info->kind)));
            return true;
        }
        if (info->kind == ValueKind::kText) {
            const std::optional<std::string> model = Utf8ToModel(text);
            if (!model) {
                // Text is stored in the model's encoding. A string whose characters cannot be
                // converted is refused rather than altered.
                Fail("characters beyond U+00FF cannot be kept");
                return true;
            }
            Add(*model);
            return true;
        }
        Add(text);
        return true;
    }

    // Once an error is recorded, no more assignments are collected.
    void Add(std::string value) {
        if (!error) {
            assignments.push_back({Path(), std::move(value)});
        }
    }

    std::vector<std::string> keys_;
    std::vector<size_t> objects_;  // how many keys were open when each object began
    std::vector<bool> nested_arrays_;
    std::vector<std::string> items_;
    ValueKind array_kind_ = ValueKind::kText;
    bool in_array_ = false;
    bool started_ = false;
    int ignored_depth_ = 0;
};

}  // namespace

std::string ExportJson(System& system) {
    return SettingsJson(ListSettings(system));
}

std::string SettingsJson(const std::vector<Setting>& settings) {
    std::string out;
    // Forty bytes per setting is only a size estimate to limit reallocations.
    out.reserve(settings.size() * 40);
    out += "{";
    Indent(out, 1);
    out += "\"schema_version\": " + std::to_string(kSchemaVersion);
    // The objects open now, outermost first (views into the settings' paths), and
    // whether the innermost one has no member yet.
    std::vector<std::string_view> open;
    // This starts false so the first member after schema_version gets its comma.
    bool fresh = false;
    for (const Setting& setting : settings) {
        const std::vector<std::string_view> parts = Parts(setting.path);
        // Every path part but the last names an enclosing object.
        const size_t objects = parts.size() - 1;
        size_t common = 0;
        // Objects are shared only between consecutive settings. With [zone, 1] open and the next
        // path "zone.2.name", common is 1: the 1 object is closed, then a comma and "2": { are
        // written, and name follows without a comma.
        while (common < open.size() && common < objects && open[common] == parts[common]) {
            ++common;
        }
        while (open.size() > common) {
            open.pop_back();
            Indent(out, open.size() + 1);
            out += '}';
            // After a closing brace, the next member of the outer object needs a comma.
            fresh = false;
        }
        for (size_t i = common; i < objects; ++i) {
            if (!fresh) {
                out += ',';
            }
            Indent(out, open.size() + 1);
            AppendString(out, parts[i]);
            out += ": {";
            // open holds views into setting.path, which stays alive because settings outlives this
            // loop.
            open.push_back(parts[i]);
            fresh = true;
        }
        if (!fresh) {
            out += ',';
        }
        Indent(out, open.size() + 1);
        AppendString(out, parts.back());
        out += ": ";
        AppendValue(out, setting);
        fresh = false;
    }
    // Closes the objects still open after the last setting, innermost first.
    while (!open.empty()) {
        open.pop_back();
        Indent(out, open.size() + 1);
        out += '}';
    }
    out += "\n}\n";
    return out;
}

std::optional<ImportError> ImportJson(System& system, std::string_view text) {
    Flattener flattener;
    // The return value is not needed, because a syntax error is kept in malformed.
    nlohmann::json::sax_parse(text.begin(), text.end(), &flattener);
    if (flattener.malformed) {
        return flattener.malformed;
    }
    // Checks run in a fixed order: syntax, then a missing version, then a wrong version, then the
    // first content error. A version problem is therefore reported before any error about the
    // settings.
    if (!flattener.version_seen) {
        if (flattener.error && flattener.error->json_path.empty()) {
            return flattener.error;  // not an object at all
        }
        return ImportError{"/schema_version", "missing: this program reads schema version " +
                                                  std::to_string(kSchemaVersion)};
    }
    // When version_bad is false, version_seen means Number stored a value, so the dereference
    // below is reached only with a value present.
    if (flattener.version_bad || flattener.version != kSchemaVersion) {
        return ImportError{"/schema_version",
                           "schema version " +
                               (flattener.version_bad ? std::string("of another type")
                                                      : std::to_string(*flattener.version)) +
                               " is not supported (this program reads " +
                               std::to_string(kSchemaVersion) + ")"};
    }
    if (flattener.error) {
        return flattener.error;
    }
    // A new system is thrown away on a refusal: nothing to undo.
    if (const std::optional<Refusal> refusal =
            Apply(system, flattener.assignments, /*undo_on_refusal=*/false)) {
        return ImportError{Pointer(refusal->path), refusal->message};
    }
    return std::nullopt;
}

}  // namespace vr6200::settings
