/*
 * For each plain length from 0 to 16, checks that the stored form has 40 characters, passes
 * IsStoredPasswordForm and decodes back under the same system name, and that the default stored
 * and plain constants convert into each other.
 */
#include "model/password.h"

#include <gtest/gtest.h>

#include <string>

namespace vr6200 {
namespace {

TEST(PasswordCodec, RoundTripsEveryLengthUpTo16) {
    std::string plain;
    for (int length = 0; length <= 16; ++length) {
        const std::string stored = EncodePassword("VR-6200", plain);
        EXPECT_EQ(stored.size(), 40u);
        EXPECT_TRUE(IsStoredPasswordForm(stored));
        EXPECT_EQ(DecodePassword("VR-6200", stored), plain) << "length " << length;
        plain.push_back(static_cast<char>('a' + length));
    }
}

TEST(PasswordCodec, DefaultStoredPasswordIsTheDefaultPlainPassword) {
    EXPECT_EQ(EncodePassword(kDefaultSystemName, kDefaultPlainPassword), kDefaultStoredPassword);
    EXPECT_EQ(DecodePassword(kDefaultSystemName, kDefaultStoredPassword), kDefaultPlainPassword);
}

}  // namespace
}  // namespace vr6200
