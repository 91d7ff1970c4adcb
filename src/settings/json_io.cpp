#include "settings/json_io.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "settings/settings.h"

namespace vr6200::settings {

namespace {

using Json = nlohmann::ordered_json;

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

void Indent(std::string& out, size_t depth) {
    out += '\n';
    out.append(depth * 2, ' ');
}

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

// The JSON value as the setting's text form; nullopt when its type does not fit.
std::optional<std::string> TextOf(const Json& value, ValueKind kind, std::string& error) {
    switch (kind) {
        case ValueKind::kNumber:
            if (value.is_number_integer()) {
                return value.dump();
            }
            return std::nullopt;
        case ValueKind::kFlag:
            if (value.is_boolean()) {
                return FormatFlag(value.get<bool>());
            }
            return std::nullopt;
        case ValueKind::kTextList:
        case ValueKind::kNumberList: {
            if (!value.is_array()) {
                return std::nullopt;
            }
            std::vector<std::string> items;
            for (const Json& item : value) {
                if (kind == ValueKind::kNumberList) {
                    if (!item.is_number_integer()) {
                        return std::nullopt;
                    }
                    items.push_back(item.dump());
                    continue;
                }
                if (!item.is_string()) {
                    return std::nullopt;
                }
                const std::string& text = item.get_ref<const std::string&>();
                std::optional<std::string> model = Utf8ToModel(text);
                if (!model || text.find(',') != std::string::npos) {
                    error = "list item \"" + text + "\" cannot be taken";
                    return std::nullopt;
                }
                items.push_back(*model);
            }
            return JoinList(items);
        }
        case ValueKind::kText:
        default: {
            if (!value.is_string()) {
                return std::nullopt;
            }
            std::optional<std::string> model = Utf8ToModel(value.get_ref<const std::string&>());
            if (!model) {
                error = "characters beyond U+00FF cannot be kept";
            }
            return model;
        }
    }
}

// Collects the leaves under `value` as assignments.
std::optional<ImportError> Flatten(const Json& value, const std::string& path,
                                   std::vector<Assignment>& out) {
    if (value.is_object() && !path.empty()) {
        // An object is a prefix; its members carry the rest of the path.
        std::string probe;
        if (DescribePath(path, probe)) {
            return ImportError{
                Pointer(path),
                "expected " + std::string(Expected(DescribePath(path, probe)->kind))};
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key().empty() || it.key().find('.') != std::string::npos) {
                return ImportError{Pointer(path) + "/" + it.key(), "unknown key"};
            }
            if (auto error = Flatten(it.value(), path + "." + it.key(), out)) {
                return error;
            }
        }
        return std::nullopt;
    }
    std::string error;
    const std::optional<PathInfo> info = DescribePath(path, error);
    if (!info) {
        return ImportError{Pointer(path), "unknown key (" + error + ")"};
    }
    std::string detail;
    std::optional<std::string> text = TextOf(value, info->kind, detail);
    if (!text) {
        return ImportError{Pointer(path), detail.empty()
                                              ? "expected " + std::string(Expected(info->kind))
                                              : detail};
    }
    out.push_back({path, std::move(*text)});
    return std::nullopt;
}

}  // namespace

std::string ExportJson(System& system) {
    return SettingsJson(ListSettings(system));
}

std::string SettingsJson(const std::vector<Setting>& settings) {
    std::string out;
    out.reserve(settings.size() * 40);
    out += "{";
    Indent(out, 1);
    out += "\"schema_version\": " + std::to_string(kSchemaVersion);
    // The objects open now, outermost first (views into the settings' paths), and
    // whether the innermost one has no member yet.
    std::vector<std::string_view> open;
    bool fresh = false;
    for (const Setting& setting : settings) {
        const std::vector<std::string_view> parts = Parts(setting.path);
        const size_t objects = parts.size() - 1;
        size_t common = 0;
        while (common < open.size() && common < objects && open[common] == parts[common]) {
            ++common;
        }
        while (open.size() > common) {
            open.pop_back();
            Indent(out, open.size() + 1);
            out += '}';
            fresh = false;
        }
        for (size_t i = common; i < objects; ++i) {
            if (!fresh) {
                out += ',';
            }
            Indent(out, open.size() + 1);
            AppendString(out, parts[i]);
            out += ": {";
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
    while (!open.empty()) {
        open.pop_back();
        Indent(out, open.size() + 1);
        out += '}';
    }
    out += "\n}\n";
    return out;
}

std::optional<ImportError> ImportJson(System& system, std::string_view text) {
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return ImportError{"", std::string("malformed JSON: ") + error.what()};
    }
    if (!document.is_object()) {
        return ImportError{"", "expected a JSON object"};
    }
    const auto version = document.find("schema_version");
    if (version == document.end()) {
        return ImportError{"/schema_version", "missing: this program reads schema version " +
                                                  std::to_string(kSchemaVersion)};
    }
    if (!version->is_number_integer() || version->get<long long>() != kSchemaVersion) {
        return ImportError{"/schema_version", "schema version " + version->dump() +
                                                  " is not supported (this program reads " +
                                                  std::to_string(kSchemaVersion) + ")"};
    }
    std::vector<Assignment> assignments;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == "schema_version") {
            continue;
        }
        static const std::set<std::string> kObjects = {"system", "unit",  "station",
                                                       "zone",   "group", "remote"};
        if (kObjects.count(it.key()) == 0 || !it.value().is_object()) {
            return ImportError{"/" + it.key(), "unknown key"};
        }
        if (auto error = Flatten(it.value(), it.key(), assignments)) {
            return error;
        }
    }
    if (const std::optional<Refusal> refusal = Apply(system, assignments)) {
        return ImportError{Pointer(refusal->path), refusal->message};
    }
    return std::nullopt;
}

}  // namespace vr6200::settings
