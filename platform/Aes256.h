#pragma once
// AES-256 (FIPS-197) single-block encryption: each 16-byte block is encrypted on its own.
#include <array>
#include <cstdint>
#include <memory>

class Aes256BlockCipher {
public:
  static constexpr int KeySize = 32;
  static constexpr int BlockSize = 16;
  using Block = std::array<std::uint8_t, BlockSize>;

  explicit Aes256BlockCipher(const std::array<std::uint8_t, KeySize>& key);
  ~Aes256BlockCipher();
  Aes256BlockCipher(const Aes256BlockCipher&) = delete;
  Aes256BlockCipher& operator=(const Aes256BlockCipher&) = delete;

  // Encrypts one block; source and destination may be the same.
  void Encrypt(const std::uint8_t* source, std::uint8_t* dest) const;
  Block Encrypt(const Block& source) const;

private:
  struct Context;
  std::unique_ptr<Context> context_;
};
