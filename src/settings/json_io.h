// The whole system as JSON, for version control and for creating systems from a file.
//
// Schema (version 1): one object; its first member "schema_version" is 1; the other
// members are the setting paths of settings.h nested at their dots, in the table's
// order, one member per line:
//   {"schema_version": 1,
//    "system": {"name": "Plant", ...},
//    "unit": {"1": {"model": "VR-6200EX", ..., "audio_out": {"1": {...}}}, ...},
//    "station": {"1:1": {"model": "VR-6200MS", "number": "100", ...}, ...},
//    "zone": {"0": {...}, ...}, "group": {"0": {...}, ...},
//    "remote": {"1:1": {"members": ["1:1", "2:3"]}}}
// Value types by kind: text a string, number an integer, flag true/false, lists arrays
// of strings or integers. Stations and ports are referred to as "UNIT:LINE".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::settings {

inline constexpr int kSchemaVersion = 1;

// The system as JSON text (ends with a line end).
std::string ExportJson(System& system);

struct Setting;
// Some settings (in the table's order) in the same form.
std::string SettingsJson(const std::vector<Setting>& settings);

struct ImportError {
    std::string json_path;  // JSON pointer, "/unit/3/ip_address"; empty for the document
    std::string message;
};

// Applies the document to `system` (a new, empty system): every value through the
// setters in the table's order. On an error the system is left partly filled: the
// caller discards it.
std::optional<ImportError> ImportJson(System& system, std::string_view text);

}  // namespace vr6200::settings
