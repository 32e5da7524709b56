/*
 * Turns straight-alpha ARGB pixels into the stored pixel blocks of canvas nodes. RawPixels lays
 * the pixels out in the inflated layout of a format code. ZlibBlock deflates that layout into a
 * zlib stream. ScrambleBlock can then cut the stream into length-prefixed blocks whose first bytes
 * are XORed with the key stream. EncodeCanvas runs the three in that order, and no state is kept
 * between calls.
 */
#include "tools/xqwrite/CanvasEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "platform/Error.h"
#include "platform/dxt/Dxt.h"

namespace xqwrite {
namespace {

// Extracts one 8-bit channel: shift 0 is blue, 8 green, 16 red and 24 alpha.
std::uint8_t Channel(std::uint32_t argb, int shift) { return static_cast<std::uint8_t>(argb >> shift); }

// Appends a 16-bit value low byte first.
void PutShort(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint8_t> RawPixels(std::int32_t format, std::int32_t width, std::int32_t height,
                                    std::span<const std::uint32_t> argb) {
  // The count check comes before the format switch, so a bad count is reported even for an unknown
  // format.
  if (width < 1 || height < 1 || argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw BrackenmoorError("RawPixels: " + std::to_string(argb.size()) + " pixels for " + std::to_string(width) +
                           " x " + std::to_string(height));
  std::vector<std::uint8_t> out;
  switch (format) {
    case 1:
    case 257:
      out.reserve(argb.size() * 2);
      for (std::uint32_t p : argb) {
        // Each channel rounded to the nearest of its 16 levels (v * 17).
        auto q = [&](int shift) { return static_cast<unsigned>((Channel(p, shift) + 8) / 17); };
        // Blue goes in the low nibble and alpha in the high one; e.g. a channel of 128 gives (128
        // + 8) / 17 = 8, and 255 gives 15.
        PutShort(out, q(0) | q(8) << 4 | q(16) << 8 | q(24) << 12);
      }
      return out;
    case 2:
      out.reserve(argb.size() * 4);
      for (std::uint32_t p : argb)
        for (int shift : {0, 8, 16, 24}) out.push_back(Channel(p, shift));
      return out;
    case 513:
      out.reserve(argb.size() * 2);
      for (std::uint32_t p : argb)
        PutShort(out, static_cast<unsigned>(Channel(p, 0) >> 3) | static_cast<unsigned>(Channel(p, 8) >> 2) << 5 |
                          static_cast<unsigned>(Channel(p, 16) >> 3) << 11);
      return out;
    case 517: {
      // One bit per started group of 16 pixels, packed most significant bit first; e.g. 32 x 3 =
      // 96 pixels give 6 bits in one byte, and 15 pixels give 1 bit.
      const std::size_t bits = (argb.size() + 15) / 16;
      out.assign((bits + 7) / 8, 0);
      for (std::size_t b = 0; b < bits; ++b)
        if (Channel(argb[b * 16], 8) >= 128) out[b / 8] |= static_cast<std::uint8_t>(0x80 >> (b % 8));
      return out;
    }
    case 1026:
    case 2050: {
      std::vector<std::uint8_t> bgra;
      bgra.reserve(argb.size() * 4);
      for (std::uint32_t p : argb)
        for (int shift : {0, 8, 16, 24}) bgra.push_back(Channel(p, shift));
      // The DXT encoder is given B,G,R,A bytes, the same order as format 2.
      return dxt::Encode(format == 1026 ? dxt::Format::DXT3 : dxt::Format::DXT5, bgra.data(), width, height);
    }
    default: throw BrackenmoorError("RawPixels: no pixel format " + std::to_string(format));
  }
}

std::vector<std::uint8_t> ZlibBlock(std::span<const std::uint8_t> raw, int level) {
  // compressBound is the worst-case deflated size; the buffer is cut down to the real size after
  // compressing.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
    throw BrackenmoorError("ZlibBlock: compression failed");
  out.resize(size);
  return out;
}

bool IsZlibHeader(std::uint8_t cmf, std::uint8_t flg) {
  // The low nibble 8 means deflate, the high nibble is the window size and may be at most 7, and
  // CMF * 256 + FLG must be a multiple of 31.
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

std::vector<std::uint8_t> ScrambleBlock(std::span<const std::uint8_t> stream, const TKeyStream* key,
                                        std::size_t chunk) {
  // The clamp stops a zero chunk from looping forever and keeps every length inside a signed
  // 32-bit prefix.
  chunk = std::clamp<std::size_t>(chunk, 1, 0x7FFFFFFF);
  // Tests a length's first two little-endian bytes as a zlib header; e.g. 0x9C78 is rejected
  // because 0x789C is a multiple of 31, and the loop settles on 0x9C77.
  auto safe = [](std::size_t n) {
    return !IsZlibHeader(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8));
  };
  std::vector<std::uint8_t> out;
  out.reserve(stream.size() + stream.size() / chunk * 4 + 8);
  std::size_t pos = 0;
  while (pos < stream.size()) {
    std::size_t n = std::min(chunk, stream.size() - pos);
    while (!safe(n)) --n;  // a length with a low nibble other than 8 is always safe, so this stops
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t b = stream[pos + i];
      // The key restarts at index 0 in every block and covers only the block's first key->size()
      // bytes; the length prefix itself is never XORed.
      if (key && i < key->size()) b ^= (*key)[i];
      out.push_back(b);
    }
    pos += n;
  }
  return out;
}

std::vector<std::uint8_t> EncodeCanvas(std::int32_t format, std::int32_t width, std::int32_t height,
                                       std::span<const std::uint32_t> argb, BlockForm form, const TKeyStream* key) {
  const std::vector<std::uint8_t> stream = ZlibBlock(RawPixels(format, width, height, argb));
  // The key is used only by the scrambled form.
  return form == BlockForm::Scrambled ? ScrambleBlock(stream, key) : stream;
}

}  // namespace xqwrite
