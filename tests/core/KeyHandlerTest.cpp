/*
 * Checks that KeyCreator's stream for an edition vector is a chain of AES-256 encryptions, under
 * the archive's string key, that starts from a 16-byte block holding the vector's four bytes four
 * times, low byte first. Each encryption of the previous block gives the next 16 bytes of the
 * stream. The second test checks that the stream depends only on the vector.
 */
#include "core/KeyHandler.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(KeyCreator, BuildsAChainOfEncryptionsOfTheVectorBlock) {
  const std::uint32_t iv = ArchiveFormat::EditionIVs[1];
  const TKeyStream key = KeyCreator().GetKey(iv);
  ASSERT_EQ(key.size(), 65535u);

  Aes256BlockCipher cipher(ArchiveFormat::StringKey);
  Aes256BlockCipher::Block block{};
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(iv >> (8 * (i % 4)));
  EXPECT_EQ(block[0], 0x4D);  // the vector's bytes as stored: 4D 23 C7 2B
  EXPECT_EQ(block[3], 0x2B);

  block = cipher.Encrypt(block);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), key.begin()));
  block = cipher.Encrypt(block);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), key.begin() + 16));
  // Blocks 3 to 4096; 65535 bytes are 4095 whole blocks plus 15 bytes, so the last block's first
  // 15 bytes end the stream.
  for (int k = 2; k < 4096; ++k) block = cipher.Encrypt(block);
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 15, key.end() - 15));
}

TEST(KeyCreator, SameVectorSameStreamOtherVectorOtherStream) {
  const TKeyStream a = KeyCreator().GetKey(ArchiveFormat::EditionIVs[1]);
  EXPECT_EQ(a, KeyCreator().GetKey(ArchiveFormat::EditionIVs[1]));
  EXPECT_NE(a, KeyCreator().GetKey(ArchiveFormat::EditionIVs[2]));
}
