/*
 * Turns text from units into UTF-8 and prints command output so that stray bytes can neither break
 * it nor act on the terminal. Unit bytes are converted with iconv from CP932 or CP1252, chosen by
 * the current code page. Without a converter, bytes are taken as Latin-1. EscapeControls makes
 * control characters visible, and TextTable runs every cell through it before measuring columns.
 * JSON output replaces invalid UTF-8 instead of failing.
 */
#include "cli/output.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "model/codepage.h"

namespace vr6200::cli {

namespace {

// Writes one to three UTF-8 bytes, so only code points below 0x10000 are handled; for example 0xE9
// gives C3 A9. Callers pass single bytes or 0xFFFD.
void AppendCodePoint(std::string& text, unsigned code_point) {
    if (code_point < 0x80) {
        text += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        text += static_cast<char>(0xC0 | (code_point >> 6));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code_point >> 12));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// The number of characters a UTF-8 text shows (continuation bytes do not
// count).
std::size_t DisplayLength(const std::string& text) {
    // Each multi-byte character is counted once, so "é" (two bytes) has length 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::string UnitTextToUtf8(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Pure ASCII is the same in every code page handled here, so iconv is skipped.
        return std::string(bytes);
    }
    const bool shift_jis = GetCodePage() == CodePage::kShiftJis932;
    iconv_t converter = iconv_open("UTF-8", shift_jis ? "CP932" : "CP1252");
    std::string text;
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // No converter on this system: Windows-1252 and Latin-1 agree on
        // every letter but the few of 0x80 to 0x9F.
        for (char c : bytes) {
            AppendCodePoint(text, static_cast<unsigned char>(c));
        }
        return text;
    }
    std::string input(bytes);
    char* in = input.data();
    std::size_t in_left = input.size();
    char buffer[256];
    // The output goes through a 256-byte buffer; E2BIG only means the buffer filled, so the loop
    // appends what was produced and converts on.
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        text.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // A byte that starts no character here.
        const auto byte = static_cast<unsigned char>(*in);
        // A byte that cannot be converted becomes U+FFFD under Shift-JIS, or the Latin-1 character
        // of the same value otherwise. It is then skipped.
        AppendCodePoint(text, shift_jis ? 0xFFFDu : byte);
        ++in;
        --in_left;
        // Resets the converter's shift state after the skipped byte, so the next byte starts a
        // fresh character.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return text;
}

std::string EscapeControls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char code[8];
        // C0 controls and DEL become visible codes, for example ESC becomes "\x1B", so unit text
        // cannot act on the terminal.
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C1 controls, U+0080 to U+009F (CSI among them).
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            escaped += code;
            ++i;
        } else {
            escaped += static_cast<char>(byte);
        }
    }
    return escaped;
}

void PrintJson(std::ostream& out, const Json& value) {
    // Replace bytes that are not UTF-8 (names are single-byte text) rather
    // than failing half-way through the output.
    out << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

void TextTable::Print(std::ostream& out) const {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(rows_.size() + 1);
    auto add = [&lines](const std::vector<std::string>& cells) {
        lines.emplace_back();
        for (const std::string& cell : cells) {
            // Escaping before measuring makes the widths match what is printed, since "\x1B" takes
            // four columns.
            lines.back().push_back(EscapeControls(cell));
        }
    };
    add(headers_);
    for (const auto& row : rows_) {
        add(row);
    }
    // The header sets the column count; row cells beyond it are neither measured nor printed, and
    // missing cells print empty.
    std::vector<std::size_t> widths(headers_.size(), 0);
    for (const auto& cells : lines) {
        for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayLength(cells[i]));
        }
    }
    auto print = [&out, &widths](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < cells.size() ? cells[i] : std::string();
            line += cell;
            if (i + 1 < widths.size()) {
                // Pads to the column width plus two spaces; in a 4-wide column, "ab" is followed
                // by 4 spaces. The last column is not padded.
                line += std::string(widths[i] - DisplayLength(cell) + 2, ' ');
            }
        }
        // Trims the padding left behind by empty trailing cells.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out << line << "\n";
    };
    for (const auto& cells : lines) {
        print(cells);
    }
}

}  // namespace vr6200::cli
