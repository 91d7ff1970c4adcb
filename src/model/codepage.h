// The single-byte text of names depends on the code page the files are written in.
// One process-wide setting; Windows-1252 (no double-byte characters) by default.
#pragma once

#include <string_view>

namespace vr6200 {

enum class CodePage {
    kWindows1252,  // Western: no lead bytes
    kShiftJis932,  // Japanese: lead bytes 0x81-0x9F and 0xE0-0xFC
};

void SetCodePage(CodePage codePage);
CodePage GetCodePage();

// True when byte starts a double-byte character under the current code page.
bool IsLeadByte(unsigned char byte);

// The name rule of unit, station and zone names: at most maxBytes bytes, no control
// character (below 0x20 or 0x7F), no double-byte lead byte. Empty passes.
bool IsValidShortName(std::string_view name, std::size_t maxBytes);

}  // namespace vr6200
