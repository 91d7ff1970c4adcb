#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace vr6200::cli {

// JSON objects keep their keys in the order they were added, so the output
// is stable from run to run.
using Json = nlohmann::ordered_json;

// Writes `value` as one JSON document with two-space indents and a line end.
void PrintJson(std::ostream& out, const Json& value);

// A plain text table: a header line, then one line per row, columns
// left-aligned and separated by two spaces.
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
