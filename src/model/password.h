// Password codec of the stored password form.
//
// Stored form: 40 decimal digits, four groups of "%010u", each one unsigned 32-bit
// number. The 16 bytes of those numbers, most significant byte of the first number
// first, are the "number block" B[0..15].
//
// Name block N: the system name's first bytes (up to 16), zero-padded to 16.
// Plain block P: the plain password's first bytes (up to 16), zero-padded to 16.
//
// Pairing: plain position i pairs with number byte kPasswordPairing[i] = (5 * i + 3) % 16.
// Constants K[i] (kPasswordConstants):
//   0xA7 0x3C 0x51 0xE8 0x0F 0x96 0x2B 0xD4 0x6E 0xC1 0x18 0x7D 0xB2 0x45 0xF9 0x83
//
//   decode: P[i] = N[i] ^ B[pairing[i]] ^ K[i]; the plain password ends at the first zero
//   encode: B[pairing[i]] = P[i] ^ N[i] ^ K[i]
//
// The unit simulator and the units' web servers use the same rule.
//
// Default plain password: "vr6200"; its stored form under the default system name
// "VR-6200" is kDefaultStoredPassword.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vr6200 {

inline constexpr std::array<std::uint8_t, 16> kPasswordConstants = {
    0xA7, 0x3C, 0x51, 0xE8, 0x0F, 0x96, 0x2B, 0xD4, 0x6E, 0xC1, 0x18, 0x7D, 0xB2, 0x45, 0xF9, 0x83};

inline constexpr int PasswordPairing(int plainPosition) {
    return (5 * plainPosition + 3) % 16;
}

inline constexpr char kDefaultSystemName[] = "VR-6200";
inline constexpr char kDefaultPlainPassword[] = "vr6200";
// EncodePassword(kDefaultSystemName, kDefaultPlainPassword).
extern const char* const kDefaultStoredPassword;

// Makes the 40-digit stored form; passwords longer than 16 bytes keep their first 16.
std::string EncodePassword(std::string_view systemName, std::string_view plainPassword);

// The inverse. A text that is not 40 decimal digits, or a group above 4294967295,
// yields false and an empty plain password.
bool DecodePassword(std::string_view systemName, std::string_view stored,
                    std::string& plainPassword);
std::string DecodePassword(std::string_view systemName, std::string_view stored);

// 40 characters, all decimal digits.
bool IsStoredPasswordForm(std::string_view stored);

}  // namespace vr6200
