/*
 * Checks the AES-256 block cipher against one known-answer vector: a 32-byte key, a 16-byte
 * plaintext block and the expected ciphertext block. The value-returning Encrypt is checked first,
 * then the pointer form with one buffer as both source and destination.
 */
#include "platform/Aes256.h"

#include <gtest/gtest.h>

TEST(Aes256, MatchesTheFips197KnownAnswer) {
  std::array<std::uint8_t, 32> key{};
  // The key bytes run 0 through 31 in order.
  for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i);
  const Aes256BlockCipher::Block plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                          0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  const Aes256BlockCipher::Block expected = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                                             0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
  Aes256BlockCipher cipher(key);
  EXPECT_EQ(cipher.Encrypt(plain), expected);

  Aes256BlockCipher::Block inPlace = plain;  // source and destination may be the same block
  cipher.Encrypt(inPlace.data(), inPlace.data());
  EXPECT_EQ(inPlace, expected);
}
