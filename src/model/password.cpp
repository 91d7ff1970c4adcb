/*
 * Converts between a plain password and its 40-digit stored form under a system name. Encoding
 * XORs the password, name and constant bytes, scatters the results over a 16-byte block by
 * PasswordPairing, and prints the block as four 10-digit numbers. Decoding parses the digits back
 * into the block and undoes the XOR. MakeBlock gives both directions their fixed 16-byte views of
 * the texts.
 */
#include "model/password.h"

#include <cstdio>

namespace vr6200 {

namespace {

using Block = std::array<std::uint8_t, 16>;

Block MakeBlock(std::string_view text) {
    Block block{};
    // Bytes after the sixteenth are dropped, and a shorter text leaves zeros at the end of the
    // block.
    for (std::size_t i = 0; i < text.size() && i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(text[i]);
    }
    return block;
}

}  // namespace

// Checked by the tests against EncodePassword(kDefaultSystemName, kDefaultPlainPassword).
const char* const kDefaultStoredPassword = "3239832711115925505304861126222521465778";

bool IsStoredPasswordForm(std::string_view stored) {
    if (stored.size() != 40) {
        return false;
    }
    for (char c : stored) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string EncodePassword(std::string_view systemName, std::string_view plainPassword) {
    const Block name = MakeBlock(systemName);
    const Block plain = MakeBlock(plainPassword);
    Block number{};
    for (int i = 0; i < 16; ++i) {
        // (5*i+3)%16 visits each of 0..15 exactly once, so every number byte is written once; for
        // example, i=0 goes to byte 3 and i=1 to byte 8.
        number[PasswordPairing(i)] =
            static_cast<std::uint8_t>(plain[i] ^ name[i] ^ kPasswordConstants[i]);
    }
    std::string stored;
    for (int group = 0; group < 4; ++group) {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            value = (value << 8) | number[group * 4 + k];
        }
        char text[11];
        // %010u pads with zeros to ten digits, and 4294967295 has ten digits, so each group is
        // exactly ten characters.
        std::snprintf(text, sizeof text, "%010u", value);
        stored += text;
    }
    return stored;
}

bool DecodePassword(std::string_view systemName, std::string_view stored,
                    std::string& plainPassword) {
    plainPassword.clear();
    if (!IsStoredPasswordForm(stored)) {
        return false;
    }
    Block number{};
    for (int group = 0; group < 4; ++group) {
        // A 64-bit value is needed because ten digits can reach 9999999999, which would overflow
        // 32 bits before the range check.
        std::uint64_t value = 0;
        for (int k = 0; k < 10; ++k) {
            value = value * 10 + static_cast<std::uint64_t>(stored[group * 10 + k] - '0');
        }
        if (value > 0xFFFFFFFFull) {
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            number[group * 4 + k] = static_cast<std::uint8_t>(value >> (8 * (3 - k)));
        }
    }
    const Block name = MakeBlock(systemName);
    for (int i = 0; i < 16; ++i) {
        const auto byte =
            static_cast<std::uint8_t>(name[i] ^ number[PasswordPairing(i)] ^ kPasswordConstants[i]);
        // A zero byte ends the password, so a 16-byte password decodes in full and a password with
        // a zero inside is cut at that zero.
        if (byte == 0) {
            break;
        }
        plainPassword.push_back(static_cast<char>(byte));
    }
    return true;
}

// On a bad stored form this returns an empty text, because the first overload cleared it.
std::string DecodePassword(std::string_view systemName, std::string_view stored) {
    std::string plain;
    DecodePassword(systemName, stored, plain);
    return plain;
}

}  // namespace vr6200
