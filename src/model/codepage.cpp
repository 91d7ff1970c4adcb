/*
 * Keeps one process-wide code page in an atomic, so any thread reads a whole value. Lead-byte
 * detection follows that setting, and the short-name check refuses lead bytes along with control
 * bytes.
 */
#include "model/codepage.h"

#include <atomic>

namespace vr6200 {

namespace {
std::atomic<CodePage> g_codePage{CodePage::kWindows1252};
}

void SetCodePage(CodePage codePage) {
    g_codePage.store(codePage);
}

CodePage GetCodePage() {
    return g_codePage.load();
}

bool IsLeadByte(unsigned char byte) {
    switch (GetCodePage()) {
        case CodePage::kShiftJis932:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case CodePage::kWindows1252:
            break;
    }
    return false;
}

bool IsValidShortName(std::string_view name, std::size_t maxBytes) {
    if (name.size() > maxBytes) {
        return false;
    }
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Under Shift-JIS a byte such as 0x82 fails here as a lead byte. Under Windows-1252 the
        // same byte passes.
        if (byte < 0x20 || byte == 0x7F || IsLeadByte(byte)) {
            return false;
        }
    }
    return true;
}

}  // namespace vr6200
