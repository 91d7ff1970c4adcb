// Every setting of a system that the configuration pages can change, reached by a
// dotted path ("unit.3.ip_address", "station.3:5.name", "zone.12.stations"), read as
// text and changed through the model's own setters with the pages' refusal messages.
// The command line's set/get and the JSON export/import are built on this table.
//
// Paths (N unit slot 1..unit count, L line, K port number, REF a station as
// UNIT:LINE or by its station number):
//   system.FIELD
//   unit.N.FIELD, unit.N.audio_in.K.FIELD, unit.N.audio_out.K.FIELD,
//   unit.N.contact_in.K.FIELD, unit.N.contact_out.K.FIELD
//   station.REF.FIELD
//   zone.Z.FIELD (0..160), group.G.FIELD (0..31), remote.REF.members
// FieldHelp() lists every field with its values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vr6200 {
class System;
}

namespace vr6200::settings {

// How a value is written: on the command line every value is text (flags ON/OFF,
// lists comma-separated); in JSON each kind has its own type.
enum class ValueKind {
    kText,        // JSON string
    kNumber,      // JSON integer
    kFlag,        // JSON true/false; text ON/OFF
    kTextList,    // JSON array of strings; text "a,b,c"
    kNumberList,  // JSON array of integers; text "1,2,5-9"
};

struct Assignment {
    std::string path;
    std::string value;  // text form
};

struct Setting {
    std::string path;  // canonical: stations as UNIT:LINE
    ValueKind kind = ValueKind::kText;
    std::string value;  // text form
};

// A refused path or value: the path as given and the message (the pages' message
// for a value the model or the page refuses).
struct Refusal {
    std::string path;
    std::string message;
};

// What a path names, found from its shape alone (the unit or station need not
// exist yet): its value kind and the order it is applied in.
struct PathInfo {
    ValueKind kind = ValueKind::kText;
    int phase = 0;  // models first, then numbers, values, references last
};
std::optional<PathInfo> DescribePath(std::string_view path, std::string& error);

// Every setting of the system in the table's order: system, units (with their
// ports), stations, zones, groups, remote response groups.
std::vector<Setting> ListSettings(System& system);

// The settings at or under `path` ("unit.3", "station.204", "zone.12.name").
// Empty result and a message in `error` for an unknown path.
std::vector<Setting> GetSettings(System& system, std::string_view path, std::string& error);

// Applies the assignments in the table's order of kinds (stable within a kind):
// all of them, or, on the first refusal, none (the applied ones are undone). A unit
// is removed (unit.N.model=NONE) by a call of its own.
// Observers hear each change as from the pages.
// undo_on_refusal false: a refusal leaves the system partly changed (for a new
// system that the caller throws away then).
std::optional<Refusal> Apply(System& system, const std::vector<Assignment>& assignments,
                             bool undo_on_refusal = true);

// One line per field for --help and the README.
std::string FieldHelp();

// Names are single bytes in the model (shown as Latin-1 by the pages); the command
// line and JSON speak UTF-8. Utf8ToModel refuses invalid UTF-8 and characters beyond
// U+00FF.
std::string ModelToUtf8(std::string_view text);
std::optional<std::string> Utf8ToModel(std::string_view text);

// Text forms.
std::string FormatFlag(bool on);
std::string JoinList(const std::vector<std::string>& items);
std::vector<std::string> SplitList(std::string_view text);  // "" -> none; keeps empty items

}  // namespace vr6200::settings
