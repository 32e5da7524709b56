/*
 * Decodes and encodes DXT3 and DXT5 images through libsquish, one 4×4 block at a time, and
 * converts between squish's RGBA order and the caller's BGRA rows. CompressedSize fixes the block
 * buffer size both directions rely on.
 */
#include "platform/dxt/Dxt.h"

#include <squish.h>

#include <algorithm>

namespace dxt {
namespace {

// Any format other than DXT3 is treated as DXT5.
int FlagsOf(Format format) { return format == Format::DXT3 ? squish::kDxt3 : squish::kDxt5; }

}  // namespace

std::size_t CompressedSize(int width, int height, Format format) {
  (void)format;  // both formats take 16 bytes per block
  if (width < 1 || height < 1) return 0;
  // Partial blocks round up; a 5×3 image needs 2×1 blocks, so 32 bytes.
  const std::size_t blocksX = (static_cast<std::size_t>(width) + 3) / 4;
  const std::size_t blocksY = (static_cast<std::size_t>(height) + 3) / 4;
  return blocksX * blocksY * 16;
}

bool Decode(Format format, const std::uint8_t* blocks, std::size_t size, int width, int height, std::uint8_t* bgra) {
  const std::size_t need = CompressedSize(width, height, format);
  // Rejects empty sizes, short input and null buffers before writing anything.
  if (need == 0 || size < need || !blocks || !bgra) return false;
  // Block by block on this thread: the library's whole-image calls hand small pictures to a
  // thread pool, which costs more than it saves.
  const int flags = FlagsOf(format);
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  std::uint8_t rgba[64];
  const std::uint8_t* block = blocks;
  for (int by = 0; by < height; by += 4) {
    for (int bx = 0; bx < width; bx += 4, block += 16) {
      squish::Decompress(rgba, block, flags);
      // Edge blocks are clipped; in a 5-wide image, the block at bx 4 copies 1 column.
      const int rows = std::min(4, height - by), cols = std::min(4, width - bx);
      for (int y = 0; y < rows; ++y) {
        std::uint8_t* dst = bgra + static_cast<std::size_t>(by + y) * pitch + static_cast<std::size_t>(bx) * 4;
        const std::uint8_t* src = rgba + 16 * y;
        for (int x = 0; x < cols; ++x, dst += 4, src += 4) {
          // Swaps bytes 0 and 2 to turn squish's RGBA into BGRA; alpha stays in byte 3.
          dst[0] = src[2];
          dst[1] = src[1];
          dst[2] = src[0];
          dst[3] = src[3];
        }
      }
    }
  }
  return true;
}

std::vector<std::uint8_t> Encode(Format format, const std::uint8_t* bgra, int width, int height) {
  const std::size_t need = CompressedSize(width, height, format);
  if (need == 0 || !bgra) return {};
  std::vector<std::uint8_t> blocks(need);
  // The cluster-fit flag selects squish's slower, higher-quality colour fit.
  const int flags = FlagsOf(format) | squish::kColourClusterFit;
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  std::uint8_t rgba[64];
  std::uint8_t* block = blocks.data();
  for (int by = 0; by < height; by += 4) {
    for (int bx = 0; bx < width; bx += 4, block += 16) {
      // Pixels outside the picture are left out of the block's fit by the mask.
      int mask = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          std::uint8_t* dst = rgba + 16 * y + 4 * x;
          if (by + y < height && bx + x < width) {
            const std::uint8_t* src =
                bgra + static_cast<std::size_t>(by + y) * pitch + static_cast<std::size_t>(bx + x) * 4;
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = src[3];
            // The mask bit for pixel (x, y) is 4*y + x; pixel (1, 2) sets bit 9.
            mask |= 1 << (4 * y + x);
          } else {
            // Zero-fills unused pixels so the buffer is defined, though the mask keeps them out of
            // the fit.
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
          }
        }
      squish::CompressMasked(rgba, mask, block, flags);
    }
  }
  return blocks;
}

}  // namespace dxt
