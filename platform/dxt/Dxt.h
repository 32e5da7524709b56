#pragma once
// DXT3 (BC2) and DXT5 (BC3) block compression of 32-bit pictures. Pixels go in and come out as
// 32-bit B,G,R,A with straight alpha, row 0 the top row, rows tightly packed; blocks are stored
// row of blocks after row of blocks from the top, 16 bytes per 4x4 block.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dxt {

enum class Format { DXT3, DXT5 };

// Bytes of compressed blocks a Width x Height picture takes; 0 when a size is below 1.
std::size_t CompressedSize(int width, int height, Format format);

// Decodes Width x Height pixels into bgra (width * height * 4 bytes). False, and nothing written,
// when a size is below 1 or the blocks are shorter than CompressedSize.
bool Decode(Format format, const std::uint8_t* blocks, std::size_t size, int width, int height, std::uint8_t* bgra);

// Compresses Width x Height pixels (width * height * 4 bytes of B,G,R,A); empty when a size is
// below 1.
std::vector<std::uint8_t> Encode(Format format, const std::uint8_t* bgra, int width, int height);

}  // namespace dxt
