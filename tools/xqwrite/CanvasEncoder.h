#pragma once
// Encodes pictures into the stored pixel blocks of canvas nodes: the raw layout of every pixel
// format, the zlib stream, and the scrambled form (length-prefixed blocks XORed with the start of
// the archive's key stream, or plain without one).
//
//   auto block = xqwrite::EncodeCanvas(2, 4, 4, pixels);                          // zlib
//   auto keyed = xqwrite::EncodeCanvas(1, 4, 4, pixels, xqwrite::BlockForm::Scrambled, &key);
//   root.Canvas("0", 4, 4, 2, block);
//
// Pixels are 32-bit values A << 24 | R << 16 | G << 8 | B (straight alpha), rows from the top.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/KeyHandler.h"

namespace xqwrite {

enum class BlockForm { Zlib, Scrambled };

// The inflated layout of a format: 1 and 257 four bits per channel, 2 B,G,R,A bytes, 513 RGB565,
// 517 one bit per 16 pixels (set when the group's first pixel has green >= 128), 1026 DXT3 and
// 2050 DXT5 blocks. Throws BrackenmoorError for another format or a pixel count other than W x H.
std::vector<std::uint8_t> RawPixels(std::int32_t format, std::int32_t width, std::int32_t height,
                                    std::span<const std::uint32_t> argb);

// A zlib stream (RFC 1950) of the bytes.
std::vector<std::uint8_t> ZlibBlock(std::span<const std::uint8_t> raw, int level = 6);

// Whether two bytes open a valid zlib stream header.
bool IsZlibHeader(std::uint8_t cmf, std::uint8_t flg);

// The bytes cut into length-prefixed blocks of at most Chunk bytes, each XORed with the first bytes
// of Key (none: stored plain). Block lengths are chosen so that the 4-byte length never opens a valid
// zlib header, so a reader's first inflate attempt fails on the header.
std::vector<std::uint8_t> ScrambleBlock(std::span<const std::uint8_t> stream, const TKeyStream* key,
                                        std::size_t chunk = 4096);

// RawPixels, then ZlibBlock, then for the scrambled form ScrambleBlock.
std::vector<std::uint8_t> EncodeCanvas(std::int32_t format, std::int32_t width, std::int32_t height,
                                       std::span<const std::uint32_t> argb, BlockForm form = BlockForm::Zlib,
                                       const TKeyStream* key = nullptr);

}  // namespace xqwrite
