#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vr6200::cli {

// JSON objects keep their keys in the order they were added, so the output
// is stable from run to run.
using Json = nlohmann::ordered_json;

// Writes `value` as one JSON document with two-space indents and a line end.
void PrintJson(std::ostream& out, const Json& value);

// Single-byte text as a unit keeps it (names, model names) in UTF-8, read by
// the code page the model uses. Windows-1252 bytes without a character of
// their own keep their value as the code point; a byte that starts no
// character of Shift-JIS becomes U+FFFD.
std::string UnitTextToUtf8(std::string_view bytes);

// UTF-8 text with every control character (C0, DEL and C1) written as an
// escape such as \x1B, so that it cannot move the cursor, clear the screen,
// retitle the terminal or break a table's lines.
std::string EscapeControls(std::string_view text);

// A plain text table: a header line, then one line per row, columns
// left-aligned and separated by two spaces. Cells are printed with their
// control characters escaped.
class TextTable {
  public:
    explicit TextTable(std::vector<std::string> headers) : headers_(std::move(headers)) {}
    void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    bool Empty() const { return rows_.empty(); }
    void Print(std::ostream& out) const;

  private:
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace vr6200::cli
