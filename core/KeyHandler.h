#pragma once
// The archive key stream: an edition's 32-bit initialisation vector expanded into 65535 key bytes by
// repeated AES-256 encryption under the archive string key.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Aes256.h"

using TKeyStream = std::vector<std::uint8_t>;

// Format constants of the archives, kept in this one place.
namespace ArchiveFormat {
// The 32-byte AES-256 key of the archive string masks.
extern const std::array<std::uint8_t, 32> StringKey;
// Initialisation vectors of the three edition choices, in the order of the choice list; the first has none.
extern const std::array<std::uint32_t, 3> EditionIVs;
constexpr int KeyStreamLength = 65535;
}  // namespace ArchiveFormat

class TKeyCreator {
public:
  TKeyCreator();
  // The key stream of IV: exactly 65535 bytes, the same for the same IV.
  TKeyStream GetKey(std::uint32_t IV) const;

private:
  std::unique_ptr<Aes256BlockCipher> FCipher;
};

// The single key creator of the process.
TKeyCreator& KeyCreator();

// The initialisation vector of the chosen archive edition (0: no key stream). Set by the edition choice
// before a folder is opened; each reader builds its key stream from it at its first 8-bit string.
extern std::uint32_t ArchiveKeyIV;
// Returns this module's variable to its declared default (no key stream).
void ResetKeyHandler();
