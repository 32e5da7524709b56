#include "core/PNGTolloCanvasEx.h"

#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <span>

#include "core/KeyHandler.h"
#include "core/XQReader.h"
#include "platform/Error.h"
#include "platform/dxt/Dxt.h"

static_assert(std::endian::native == std::endian::little, "pixels are stored as little-endian values");

namespace {

// Format codes of the stored pixel data.
constexpr std::int32_t kArgb4444 = 1;
constexpr std::int32_t kArgb4444b = 257;
constexpr std::int32_t kArgb8888 = 2;
constexpr std::int32_t kRgb565 = 513;
constexpr std::int32_t kBitmap = 517;
constexpr std::int32_t kDxt3 = 1026;
constexpr std::int32_t kDxt5 = 2050;

// The uniform colours of format 517 in a texture, as 32-bit pixel values.
constexpr std::uint32_t kBitmapColour128 = 0xFF429FFF;
constexpr std::uint32_t kBitmapColourOther = 0xFF5386EF;

// Deflate compresses at most about 1032:1; no block inflates to more than this.
std::size_t MostInflatedFrom(std::size_t Compressed) { return Compressed * 1032 + 1024; }

enum class InflateResult { Ok, DataError, OtherError };

// Bytes in storage that is not cleared before it is written.
struct TByteBuffer {
  explicit TByteBuffer(std::size_t N) : Data(std::make_unique_for_overwrite<std::uint8_t[]>(N)), Size(N) {}
  std::unique_ptr<std::uint8_t[]> Data;
  std::size_t Size;
};

// The Adler-32 check value of a zlib stream's inflated bytes, 16 bytes a step in SSE2 registers.
std::uint32_t Adler32(const std::uint8_t* P, std::size_t N) {
  constexpr std::uint32_t kBase = 65521;
  // The most bytes before the sums must be reduced to stay within 32 bits (a multiple of 16).
  // Within that, sums taken modulo 2^32 in any order still come out exact.
  constexpr std::size_t kMost = 5552;
  std::uint32_t a = 1, b = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
#endif
  while (N > 0) {
    std::size_t chunk = std::min(N, kMost);
    N -= chunk;
#if defined(__SSE2__)
    const std::size_t steps = chunk / 16;
    if (steps > 0) {
      // Per step of 16 bytes: b += 16 * a + the bytes weighted 16 down to 1; a += the bytes.
      __m128i sums = zero;       // the bytes (two 64-bit lanes)
      __m128i priorSums = zero;  // a before each step, less the starting a (two 64-bit lanes)
      __m128i weighted = zero;   // the weighted bytes (four 32-bit lanes)
      for (std::size_t i = 0; i < steps; ++i, P += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        priorSums = _mm_add_epi32(priorSums, sums);
        sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsHigh));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsLow));
      }
      alignas(16) std::uint32_t s[4], ps[4], w[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(s), sums);
      _mm_store_si128(reinterpret_cast<__m128i*>(ps), priorSums);
      _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
      // The 64-bit lanes of the byte sums hold values below 2^32: their low words are the sums.
      b += static_cast<std::uint32_t>(steps) * 16 * a + 16 * (ps[0] + ps[2]) + (w[0] + w[1] + w[2] + w[3]);
      a += s[0] + s[2];
      chunk -= steps * 16;
    }
#endif
    for (; chunk > 0; --chunk) {
      a += *P++;
      b += a;
    }
    a %= kBase;
    b %= kBase;
  }
  return b << 16 | a;
}

// Inflates the zlib stream In into Out[0, Capacity) in one go, stopping once Out is full; Produced
// tells how many bytes came out. Ok when the stream ended or Out is full. The check value at the
// end of the stream is compared when inflating reaches it.
InflateResult Inflate(std::span<const std::uint8_t> In, std::uint8_t* Out, std::size_t Capacity, std::size_t& Produced,
                      std::string& Message) {
  Produced = 0;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return InflateResult::OtherError;
  // The check value is computed here, faster, once the stream has ended.
  inflateValidate(&zs, 0);
  zs.next_in = const_cast<Bytef*>(In.data());
  zs.avail_in = static_cast<uInt>(std::min<std::size_t>(In.size(), UINT_MAX));
  InflateResult result = InflateResult::OtherError;
  for (;;) {
    if (Produced == Capacity) {
      result = InflateResult::Ok;  // everything asked for is there
      break;
    }
    const std::size_t room = std::min<std::size_t>(Capacity - Produced, UINT_MAX);
    zs.next_out = Out + Produced;
    zs.avail_out = static_cast<uInt>(room);
    // With all the room handed over at once, inflate keeps no window of its own.
    const int ret = inflate(&zs, room == Capacity - Produced ? Z_FINISH : Z_NO_FLUSH);
    Produced += room - zs.avail_out;
    if (ret == Z_STREAM_END) {
      // The stream's last four bytes, just read, hold the check value (most significant first).
      const std::uint8_t* c = zs.next_in - 4;
      const std::uint32_t stored =
          std::uint32_t{c[0]} << 24 | std::uint32_t{c[1]} << 16 | std::uint32_t{c[2]} << 8 | c[3];
      if (stored == Adler32(Out, Produced)) {
        result = InflateResult::Ok;
      } else {
        Message = "incorrect data check";
        result = InflateResult::DataError;
      }
      break;
    }
    if (ret == Z_DATA_ERROR || ret == Z_NEED_DICT) {
      Message = zs.msg ? zs.msg : "invalid data";
      result = InflateResult::DataError;
      break;
    }
    if (ret == Z_OK || (ret == Z_BUF_ERROR && zs.avail_out == 0)) continue;
    break;  // a truncated stream or no memory
  }
  inflateEnd(&zs);
  return result;
}

// The key stream of the reader; built here from the edition when the reader has not built it yet.
const TKeyStream& KeyOf(const TXQReader& Reader) {
  if (!Reader.Key().empty() || ArchiveKeyIV == 0) return Reader.Key();
  static std::uint32_t cachedIV = 0;
  static TKeyStream cached;
  if (cachedIV != ArchiveKeyIV || cached.empty()) {
    cached = KeyCreator().GetKey(ArchiveKeyIV);
    cachedIV = ArchiveKeyIV;
  }
  return cached;
}

// Joins the length-prefixed blocks of a scrambled pixel block, each XORed with the start of the key
// stream. A length that runs past the end takes what is there; a negative one ends the data.
std::vector<std::uint8_t> Unscramble(std::span<const std::uint8_t> S, const TKeyStream& Key) {
  std::vector<std::uint8_t> t;
  t.reserve(S.size());
  std::size_t pos = 0;
  while (pos + 4 <= S.size()) {
    std::int32_t n;
    std::memcpy(&n, S.data() + pos, 4);
    pos += 4;
    if (n < 0) break;
    const std::size_t take = std::min(static_cast<std::size_t>(n), S.size() - pos);
    const std::size_t keyed = std::min(take, Key.size());
    const std::size_t start = t.size();
    t.insert(t.end(), S.begin() + static_cast<std::ptrdiff_t>(pos),
             S.begin() + static_cast<std::ptrdiff_t>(pos + take));
    for (std::size_t i = 0; i < keyed; ++i) t[start + i] ^= Key[i];
    pos += take;
  }
  return t;
}

bool ValidSize(std::int32_t W, std::int32_t H) {
  return W >= 1 && H >= 1 && W <= TPNGTolloCanvas::MaxSide && H <= TPNGTolloCanvas::MaxSide &&
         std::int64_t{W} * H <= TPNGTolloCanvas::MaxPixels;
}

// The stored block, or none when it does not lie inside the archive.
std::optional<TByteBuffer> ReadBlock(const TPNGTolloCanvas& C) {
  TXQReader* r = C.XQReader();
  if (!r || C.DataLength() < 0 || C.Offset() < 0 || C.Offset() > r->Size() || C.DataLength() > r->Size() - C.Offset())
    return std::nullopt;
  try {
    r->Seek(C.Offset());
    TByteBuffer block(static_cast<std::size_t>(C.DataLength()));
    r->ReadBytes(block.Data.get(), C.DataLength());
    return block;
  } catch (const BrackenmoorError&) {
    return std::nullopt;
  }
}

// Inflates a block read by ReadBlock into Out[0, Capacity): as a zlib stream, or after
// unscrambling; the bytes that came out, or none. A data error of the second attempt throws.
std::optional<std::size_t> InflateBlock(const TPNGTolloCanvas& C, const TByteBuffer& Block, std::uint8_t* Out,
                                        std::size_t Capacity) {
  std::size_t produced = 0;
  std::string message;
  const std::span<const std::uint8_t> in(Block.Data.get(), Block.Size);
  InflateResult result = Inflate(in, Out, Capacity, produced, message);
  if (result == InflateResult::DataError) {
    // Inflate starts afresh over the whole output.
    result = Inflate(Unscramble(in, KeyOf(*C.XQReader())), Out, Capacity, produced, message);
    if (result == InflateResult::DataError) throw BrackenmoorError("Canvas pixel data: " + message);
  }
  if (result != InflateResult::Ok) return std::nullopt;
  return produced;
}

// The inflated pixel data, at most Limit bytes (never more than the block can inflate to).
std::optional<std::vector<std::uint8_t>> Inflated(const TPNGTolloCanvas& C, std::size_t Limit) {
  const auto block = ReadBlock(C);
  if (!block) return std::nullopt;
  TByteBuffer out(std::min(Limit, MostInflatedFrom(block->Size)));
  const auto produced = InflateBlock(C, *block, out.Data.get(), out.Size);
  if (!produced) return std::nullopt;
  return std::vector<std::uint8_t>(out.Data.get(), out.Data.get() + *produced);
}

// Inflates exactly Need bytes of pixel data into Out; false when the block cannot be read or
// inflated, or holds fewer bytes. The block is checked against the archive before Allocate runs;
// Allocate gives the storage for the Need bytes (or null to give up).
template <typename AllocateFn>
bool InflatePixelData(const TPNGTolloCanvas& C, std::size_t Need, AllocateFn Allocate) {
  const auto block = ReadBlock(C);
  if (!block) return false;
  std::uint8_t* out = Allocate();
  if (!out) return false;
  const auto produced = InflateBlock(C, *block, out, Need);
  return produced && *produced == Need;
}

// 16-bit pixel values to 32-bit B,G,R,A values (byte 0 blue ... byte 3 alpha).
inline std::uint32_t From4444(std::uint32_t v) {
  // Each 4-bit channel to the low half of its byte, then copied into the high half (n * 17).
  const std::uint32_t t = (v & 0xFu) | (v & 0xF0u) << 4 | (v & 0xF00u) << 8 | (v & 0xF000u) << 12;
  return t | t << 4;
}

inline std::uint32_t From565(std::uint32_t v) {
  const std::uint32_t b = v & 0x1Fu, g = (v >> 5) & 0x3Fu, r = (v >> 11) & 0x1Fu;
  return (b << 3 | b >> 2) | (g << 2 | g >> 4) << 8 | (r << 3 | r >> 2) << 16 | 0xFF000000u;
}

template <std::uint32_t (*Expand)(std::uint32_t), std::size_t N>
inline void ExpandRun(const std::uint16_t (&Values)[N], std::uint32_t (&Pixels)[N], std::size_t Count) {
  if (Count == N) {
    for (std::size_t j = 0; j < N; ++j) Pixels[j] = Expand(Values[j]);  // a fixed count: vectorised
  } else {
    for (std::size_t j = 0; j < Count; ++j) Pixels[j] = Expand(Values[j]);
  }
}

// Count 16-bit values stored in the second half of Bytes (Count * 4 bytes) become 32-bit pixels
// over the whole of it, a run at a time: a run's values are copied aside before its pixels are
// written, and the pixels of a run never reach the values of the runs after it.
template <std::uint32_t (*Expand)(std::uint32_t)>
void Expand16InPlace(std::uint8_t* Bytes, std::size_t Count) {
  constexpr std::size_t kRun = 512;
  std::uint16_t values[kRun];
  std::uint32_t pixels[kRun];
  const std::uint8_t* stored = Bytes + Count * 2;
  for (std::size_t i = 0; i < Count; i += kRun) {
    const std::size_t n = std::min(kRun, Count - i);
    std::memcpy(values, stored + 2 * i, 2 * n);
    ExpandRun<Expand>(values, pixels, n);
    std::memcpy(Bytes + 4 * i, pixels, 4 * n);
  }
}

// Decodes a canvas of format 1, 257, 2, 513, 1026 or 2050 into Width x Height pixels of 32-bit
// B,G,R,A at the storage Allocate gives (rows tightly packed); false for bad data or when Allocate
// gives null. The pixel data is inflated straight into that storage where the format allows.
template <typename AllocateFn>
bool DecodeInto(const TPNGTolloCanvas& C, AllocateFn Allocate) {
  const auto need = C.NeededBytes();
  if (!need || *need == 0) return false;
  // A block too short to inflate to what the picture needs is refused before any allocation.
  if (C.DataLength() < 0 || *need > MostInflatedFrom(static_cast<std::size_t>(C.DataLength()))) return false;
  const std::size_t count = static_cast<std::size_t>(C.Width()) * static_cast<std::size_t>(C.Height());
  std::uint8_t* px = nullptr;
  switch (C.Format()) {
    case kArgb8888: return InflatePixelData(C, *need, [&] { return Allocate(); });
    case kArgb4444:
    case kArgb4444b:
    case kRgb565:
      // The 16-bit values go to the second half of the pixels and are widened in place.
      if (!InflatePixelData(C, *need, [&] {
            px = Allocate();
            return px ? px + count * 2 : nullptr;
          }))
        return false;
      if (C.Format() == kRgb565)
        Expand16InPlace<From565>(px, count);
      else
        Expand16InPlace<From4444>(px, count);
      return true;
    case kDxt3:
    case kDxt5: {
      std::optional<TByteBuffer> blocks;
      if (!InflatePixelData(C, *need, [&] { return blocks.emplace(*need).Data.get(); })) return false;
      px = Allocate();
      return px && dxt::Decode(C.Format() == kDxt3 ? dxt::Format::DXT3 : dxt::Format::DXT5, blocks->Data.get(),
                               blocks->Size, C.Width(), C.Height(), px);
    }
    default: return false;
  }
}

bool Listed(const TPNGTolloCanvas& C, std::initializer_list<std::int32_t> Formats) {
  return std::find(Formats.begin(), Formats.end(), C.Format()) != Formats.end();
}

// A new Width x Height QImage::Format_ARGB32 image whose rows lie tightly packed (its bits are the
// canvas's 32-bit pixels); null when it cannot be made.
QImage NewPixelImage(const TPNGTolloCanvas& C) {
  QImage image(C.Width(), C.Height(), QImage::Format_ARGB32);
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(C.Width()) * 4) return {};
  return image;
}

// The picture of a canvas of one of the given formats as QImage::Format_ARGB32 (the pixels' own
// memory layout, rows of exactly Width pixels); a null image for other formats and bad data.
QImage DecodedImage(const TPNGTolloCanvas& C, std::initializer_list<std::int32_t> Formats) {
  if (!Listed(C, Formats)) return {};
  QImage image;
  if (!DecodeInto(C, [&]() -> std::uint8_t* {
        image = NewPixelImage(C);
        return image.isNull() ? nullptr : image.bits();
      }))
    return {};
  return image;
}

}  // namespace

std::optional<std::size_t> TPNGTolloCanvas::NeededBytes() const {
  if (!ValidSize(FWidth, FHeight)) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
  switch (FFormat) {
    case kArgb4444:
    case kArgb4444b:
    case kRgb565: return count * 2;
    case kArgb8888: return count * 4;
    case kBitmap: return (count + 127) / 128;  // one bit per 16 pixels
    case kDxt3: return dxt::CompressedSize(FWidth, FHeight, dxt::Format::DXT3);
    case kDxt5: return dxt::CompressedSize(FWidth, FHeight, dxt::Format::DXT5);
    default: return std::nullopt;
  }
}

std::unique_ptr<TMemoryStream> TPNGTolloCanvas::Decompress() const {
  std::optional<std::size_t> limit = NeededBytes();
  if (!limit && ValidSize(FWidth, FHeight))
    limit = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 4;
  if (!limit) return nullptr;
  auto data = Inflated(*this, *limit);
  if (!data) return nullptr;
  return std::make_unique<TMemoryStream>(std::move(*data));
}

QImage TPNGTolloCanvas::DumpPixels(TColorEffect ColorEffect, int Value) const {
  QImage image;
  if (FFormat == kBitmap) {
    // The stored bits are not used for textures, but the block must inflate.
    const auto need = NeededBytes();
    if (!need || !Inflated(*this, *need)) return {};
    image = NewPixelImage(*this);
    if (image.isNull()) return {};
    image.fill(FWidth == 128 ? kBitmapColour128 : kBitmapColourOther);
  } else {
    image = DecodedImage(*this, {kArgb4444, kArgb4444b, kArgb8888, kRgb565, kDxt3, kDxt5});
    if (image.isNull()) return {};
  }
  const std::span<TRGB32> px(reinterpret_cast<TRGB32*>(image.bits()),
                             static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight));
  TColorFunc::ApplyColorEffect(TRGB32Surface::Of(px, FWidth, FHeight), ColorEffect, Value);
  return image;
}

gfx::Texture TPNGTolloCanvas::Dump(TColorEffect ColorEffect, int Value) const {
  const QImage image = DumpPixels(ColorEffect, Value);
  if (image.isNull()) return {};
  return gfx::CreateTextureFromPixels(FWidth, FHeight, image.constBits(), FWidth * 4);
}

QImage TPNGTolloCanvas::DumpBmp() const { return DecodedImage(*this, {kArgb4444, kArgb8888, kDxt3, kDxt5}); }

std::unique_ptr<TBmpEx> TPNGTolloCanvas::DumpBmpEx() const {
  const QImage image = DecodedImage(*this, {kArgb4444, kArgb8888});
  if (image.isNull()) return nullptr;
  auto bmp = std::make_unique<TBmpEx>();
  bmp->Bitmap = QImage(FWidth, FHeight, QImage::Format_RGB32);
  bmp->AlphaChannel = QImage(FWidth, FHeight, QImage::Format_Alpha8);
  if (bmp->Bitmap.isNull() || bmp->AlphaChannel.isNull()) return nullptr;
  for (int y = 0; y < FHeight; ++y) {
    const auto* src = reinterpret_cast<const TRGB32*>(image.constScanLine(y));
    auto* colour = reinterpret_cast<QRgb*>(bmp->Bitmap.scanLine(y));
    std::uint8_t* alpha = bmp->AlphaChannel.scanLine(y);
    for (int x = 0; x < FWidth; ++x) {
      colour[x] = qRgb(src[x].R, src[x].G, src[x].B);
      alpha[x] = src[x].A;
    }
  }
  return bmp;
}

QImage TPNGTolloCanvas::DumpPNG() const {
  QImage image;
  if (FFormat == kBitmap) {
    const auto need = NeededBytes();
    if (!need || *need > MostInflatedFrom(static_cast<std::size_t>(std::max(FDataLength, 0)))) return {};
    const auto data = Inflated(*this, *need);
    if (!data || data->size() < *need) return {};
    image = NewPixelImage(*this);
    if (image.isNull()) return {};
    // Each bit, from the most significant down, paints the next 16 pixels black (0) or white (1).
    auto* px = reinterpret_cast<TRGB32*>(image.bits());
    const std::size_t count = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t bit = i / 16;
      const std::uint8_t v = ((*data)[bit / 8] >> (7 - bit % 8)) & 1 ? 255 : 0;
      px[i] = {v, v, v, 255};
    }
  } else {
    image = DecodedImage(*this, {kArgb4444, kArgb8888, kRgb565, kDxt3, kDxt5});
    if (image.isNull()) return {};
  }
  // Colour and alpha as 8-bit values, R, G, B, A.
  image.convertTo(QImage::Format_RGBA8888);
  return image;
}
