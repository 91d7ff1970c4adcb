// Small text helpers of the model (byte-wise, ASCII case folding only).
#pragma once

#include <string>
#include <string_view>

namespace vr6200 {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool IsAllDigits(std::string_view text);  // true for the empty text
std::string ToUpperAscii(std::string_view text);

}  // namespace vr6200
