#include "cli/output.h"

#include <algorithm>

namespace vr6200::cli {

void PrintJson(std::ostream& out, const Json& value) {
    // Replace bytes that are not UTF-8 (names are single-byte text) rather
    // than failing half-way through the output.
    out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

void TextTable::Print(std::ostream& out) const {
    std::vector<std::size_t> widths(headers_.size(), 0);
    auto measure = [&widths](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], cells[i].size());
        }
    };
    measure(headers_);
    for (const auto& row : rows_) {
        measure(row);
    }
    auto print = [&out, &widths](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < cells.size() ? cells[i] : std::string();
            line += cell;
            if (i + 1 < widths.size()) {
                line += std::string(widths[i] - cell.size() + 2, ' ');
            }
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out << line << "\n";
    };
    print(headers_);
    for (const auto& row : rows_) {
        print(row);
    }
}

}  // namespace vr6200::cli
