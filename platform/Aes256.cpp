/*
 * Wraps nettle's AES-256 behind a pointer to a private context so callers never include nettle.
 */
#include "platform/Aes256.h"

#include <nettle/aes.h>

struct Aes256BlockCipher::Context {
  aes256_ctx ctx;
};

Aes256BlockCipher::Aes256BlockCipher(const std::array<std::uint8_t, KeySize>& key)
    : context_(std::make_unique<Context>()) {
  // Only an encryption schedule is set up; this type has no decrypt path.
  aes256_set_encrypt_key(&context_->ctx, key.data());
}

Aes256BlockCipher::~Aes256BlockCipher() = default;

void Aes256BlockCipher::Encrypt(const std::uint8_t* source, std::uint8_t* dest) const {
  std::uint8_t in[BlockSize];
  // Copying into a local buffer first lets source and dest be the same buffer.
  for (int i = 0; i < BlockSize; ++i) in[i] = source[i];
  aes256_encrypt(&context_->ctx, BlockSize, dest, in);
}

Aes256BlockCipher::Block Aes256BlockCipher::Encrypt(const Block& source) const {
  Block out{};
  Encrypt(source.data(), out.data());
  return out;
}
