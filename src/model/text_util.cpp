/*
 * Byte-wise ASCII text helpers: Upper folds only a..z, so EqualsNoCase and ToUpperAscii leave
 * every other byte, including non-ASCII ones, unchanged.
 */
#include "model/text_util.h"

namespace vr6200 {

namespace {
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Checking the lengths first keeps b[i] in range in the loop below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsAllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Upper(c);
    }
    return out;
}

}  // namespace vr6200
