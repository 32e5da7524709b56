/*
 * Turns an edition's initialisation vector into the archive key stream with one AES-256 cipher
 * under the string key, built once per process.
 */
#include "core/KeyHandler.h"

#include <algorithm>

namespace ArchiveFormat {
const std::array<std::uint8_t, 32> StringKey = {0x13, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00,
                                                0x00, 0xB4, 0x00, 0x00, 0x00, 0x1B, 0x00, 0x00, 0x00, 0x0F, 0x00,
                                                0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x52, 0x00, 0x00, 0x00};
// Little-endian values of the bytes 4D 23 C7 2B and B9 7D 63 E9.
const std::array<std::uint32_t, 3> EditionIVs = {0u, 0x2BC7234Du, 0xE9637DB9u};
}  // namespace ArchiveFormat

std::uint32_t ArchiveKeyIV = 0;

void ResetKeyHandler() { ArchiveKeyIV = 0; }

TKeyCreator::TKeyCreator() : FCipher(std::make_unique<Aes256BlockCipher>(ArchiveFormat::StringKey)) {}

TKeyStream TKeyCreator::GetKey(std::uint32_t IV) const {
  TKeyStream key(ArchiveFormat::KeyStreamLength);
  Aes256BlockCipher::Block block{};
  // Each of the 16 bytes takes IV's byte i % 4, least significant first, so the IV repeats four
  // times across the block.
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(IV >> (8 * (i % 4)));
  std::size_t pos = 0;
  while (pos < key.size()) {
    // Each round encrypts the previous output again in place; 65535 bytes take 4096 rounds, the
    // last copying only 15.
    FCipher->Encrypt(block.data(), block.data());
    const std::size_t n = std::min<std::size_t>(16, key.size() - pos);
    std::copy_n(block.begin(), n, key.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += n;
  }
  return key;
}

// Made on the first call and shared after that.
TKeyCreator& KeyCreator() {
  static TKeyCreator creator;
  return creator;
}
