#include "core/PNGTolloCanvasEx.h"

#include <zlib.h>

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

// Inflated bytes, in storage that is not cleared before inflate writes it.
class TByteBuffer {
public:
  std::uint8_t* data() { return FData.get(); }
  const std::uint8_t* data() const { return FData.get(); }
  std::size_t size() const { return FSize; }
  const std::uint8_t& operator[](std::size_t I) const { return FData[I]; }
  void clear() { FSize = 0; }
  // Keeps the first min(size, N) bytes; new bytes are undefined.
  void resize(std::size_t N) {
    if (N > FCapacity) {
      auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(N);
      if (FSize) std::memcpy(grown.get(), FData.get(), FSize);
      FData = std::move(grown);
      FCapacity = N;
    }
    FSize = N;
  }

private:
  std::unique_ptr<std::uint8_t[]> FData;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

// Inflates a zlib stream into Out (emptied first), stopping once Out holds Limit bytes.
InflateResult Inflate(const std::vector<std::uint8_t>& In, std::size_t Limit, TByteBuffer& Out,
                      std::string& Message) {
  Out.clear();
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return InflateResult::OtherError;
  zs.next_in = const_cast<Bytef*>(In.data());
  zs.avail_in = static_cast<uInt>(std::min<std::size_t>(In.size(), UINT_MAX));
  // Room for all the picture needs, but never more than the block can inflate to.
  Out.resize(std::min(Limit, MostInflatedFrom(In.size())));
  std::size_t produced = 0;
  InflateResult result = InflateResult::OtherError;
  for (;;) {
    if (produced == Out.size()) {
      if (produced >= Limit) {
        result = InflateResult::Ok;  // everything the picture needs is there
        break;
      }
      Out.resize(std::min(Limit, std::max<std::size_t>(Out.size() * 2, 4096)));
    }
    const std::size_t room = std::min<std::size_t>(Out.size() - produced, UINT_MAX);
    zs.next_out = Out.data() + produced;
    zs.avail_out = static_cast<uInt>(room);
    const int ret = inflate(&zs, Z_NO_FLUSH);
    produced += room - zs.avail_out;
    if (ret == Z_STREAM_END) {
      result = InflateResult::Ok;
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
  Out.resize(produced);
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
std::vector<std::uint8_t> Unscramble(const std::vector<std::uint8_t>& S, const TKeyStream& Key) {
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
std::optional<std::vector<std::uint8_t>> ReadBlock(const TPNGTolloCanvas& C) {
  TXQReader* r = C.XQReader();
  if (!r || C.DataLength() < 0 || C.Offset() < 0 || C.Offset() > r->Size() ||
      C.DataLength() > r->Size() - C.Offset())
    return std::nullopt;
  try {
    r->Seek(C.Offset());
    std::vector<std::uint8_t> block(static_cast<std::size_t>(C.DataLength()));
    r->ReadBytes(block.data(), C.DataLength());
    return block;
  } catch (const BrackenmoorError&) {
    return std::nullopt;
  }
}

// The inflated pixel data, at most Limit bytes: as a zlib stream, or after unscrambling.
std::optional<TByteBuffer> Inflated(const TPNGTolloCanvas& C, std::size_t Limit) {
  const auto block = ReadBlock(C);
  if (!block) return std::nullopt;
  TByteBuffer out;
  std::string message;
  InflateResult result = Inflate(*block, Limit, out, message);
  if (result == InflateResult::DataError) {
    // Inflate starts afresh into an emptied output.
    result = Inflate(Unscramble(*block, KeyOf(*C.XQReader())), Limit, out, message);
    if (result == InflateResult::DataError) throw BrackenmoorError("Canvas pixel data: " + message);
  }
  if (result != InflateResult::Ok) return std::nullopt;
  return out;
}

// The inflated data when it covers what the format needs; none otherwise.
std::optional<TByteBuffer> PixelData(const TPNGTolloCanvas& C) {
  const auto need = C.NeededBytes();
  if (!need || *need == 0) return std::nullopt;
  // A block too short to inflate to what the picture needs is refused before any allocation.
  if (C.DataLength() < 0 || *need > MostInflatedFrom(static_cast<std::size_t>(C.DataLength()))) return std::nullopt;
  auto data = Inflated(C, *need);
  if (!data || data->size() < *need) return std::nullopt;
  return data;
}

inline std::uint8_t Nibble(std::uint32_t v) { return static_cast<std::uint8_t>((v & 0xF) * 17); }

TRGB32 From4444(std::uint16_t v) { return {Nibble(v), Nibble(v >> 4), Nibble(v >> 8), Nibble(v >> 12)}; }

TRGB32 From565(std::uint16_t v) {
  const unsigned b = v & 0x1F, g = (v >> 5) & 0x3F, r = (v >> 11) & 0x1F;
  return {static_cast<std::uint8_t>(b * 8 + b / 4), static_cast<std::uint8_t>(g * 4 + g / 16),
          static_cast<std::uint8_t>(r * 8 + r / 4), 255};
}

TRGB32 FromValue(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// Converts the inflated data of formats 1, 257, 2, 513, 1026 and 2050 into Width x Height pixels
// at Px, rows tightly packed; false when the data cannot be converted.
bool Convert(std::int32_t Format, std::int32_t W, std::int32_t H, const TByteBuffer& Data,
             TRGB32* Px) {
  const std::size_t count = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  const std::uint8_t* d = Data.data();
  switch (Format) {
    case kArgb4444:
    case kArgb4444b:
      for (std::size_t i = 0; i < count; ++i) Px[i] = From4444(static_cast<std::uint16_t>(d[2 * i] | (d[2 * i + 1] << 8)));
      return true;
    case kArgb8888:
      std::memcpy(static_cast<void*>(Px), d, count * 4);
      return true;
    case kRgb565:
      for (std::size_t i = 0; i < count; ++i) Px[i] = From565(static_cast<std::uint16_t>(d[2 * i] | (d[2 * i + 1] << 8)));
      return true;
    case kDxt3:
    case kDxt5:
      return dxt::Decode(Format == kDxt3 ? dxt::Format::DXT3 : dxt::Format::DXT5, d, Data.size(), W, H,
                         reinterpret_cast<std::uint8_t*>(Px));
    default:
      return false;
  }
}

bool Listed(const TPNGTolloCanvas& C, std::initializer_list<std::int32_t> Formats) {
  return std::find(Formats.begin(), Formats.end(), C.Format()) != Formats.end();
}

// The converted pixels of a canvas of one of the given formats; none for other formats and bad data.
std::optional<std::vector<TRGB32>> DecodedPixels(const TPNGTolloCanvas& C, std::initializer_list<std::int32_t> Formats) {
  if (!Listed(C, Formats)) return std::nullopt;
  const auto data = PixelData(C);
  if (!data) return std::nullopt;
  std::vector<TRGB32> px(static_cast<std::size_t>(C.Width()) * static_cast<std::size_t>(C.Height()));
  if (!Convert(C.Format(), C.Width(), C.Height(), *data, px.data())) return std::nullopt;
  return px;
}

// The picture of a canvas of one of the given formats as QImage::Format_ARGB32 (the pixels' own
// memory layout, rows of exactly Width pixels); a null image for other formats and bad data.
QImage DecodedImage(const TPNGTolloCanvas& C, std::initializer_list<std::int32_t> Formats) {
  if (!Listed(C, Formats)) return {};
  const auto data = PixelData(C);
  if (!data) return {};
  QImage image(C.Width(), C.Height(), QImage::Format_ARGB32);
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(C.Width()) * 4) return {};
  if (!Convert(C.Format(), C.Width(), C.Height(), *data, reinterpret_cast<TRGB32*>(image.bits()))) return {};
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
  if (!limit && ValidSize(FWidth, FHeight)) limit = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * 4;
  if (!limit) return nullptr;
  const auto data = Inflated(*this, *limit);
  if (!data) return nullptr;
  return std::make_unique<TMemoryStream>(std::vector<std::uint8_t>(data->data(), data->data() + data->size()));
}

gfx::Texture TPNGTolloCanvas::Dump(TColorEffect ColorEffect, int Value) const {
  std::optional<std::vector<TRGB32>> px;
  if (FFormat == kBitmap) {
    // The stored bits are not used for textures, but the block must inflate.
    const auto need = NeededBytes();
    if (!need || !Inflated(*this, *need)) return {};
    px.emplace(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
               FromValue(FWidth == 128 ? kBitmapColour128 : kBitmapColourOther));
  } else {
    px = DecodedPixels(*this, {kArgb4444, kArgb4444b, kArgb8888, kRgb565, kDxt3, kDxt5});
  }
  if (!px) return {};
  TColorFunc::ApplyColorEffect(TRGB32Surface::Of(*px, FWidth, FHeight), ColorEffect, Value);
  const gfx::Texture texture = gfx::CreateTexture(FWidth, FHeight);
  if (texture) gfx::UpdateTexture(texture, px->data(), FWidth * 4);
  return texture;
}

QImage TPNGTolloCanvas::DumpBmp() const { return DecodedImage(*this, {kArgb4444, kArgb8888, kDxt3, kDxt5}); }

std::unique_ptr<TBmpEx> TPNGTolloCanvas::DumpBmpEx() const {
  const auto px = DecodedPixels(*this, {kArgb4444, kArgb8888});
  if (!px) return nullptr;
  auto bmp = std::make_unique<TBmpEx>();
  bmp->Bitmap = QImage(FWidth, FHeight, QImage::Format_RGB32);
  bmp->AlphaChannel = QImage(FWidth, FHeight, QImage::Format_Alpha8);
  if (bmp->Bitmap.isNull() || bmp->AlphaChannel.isNull()) return nullptr;
  for (int y = 0; y < FHeight; ++y) {
    const TRGB32* src = px->data() + static_cast<std::size_t>(y) * FWidth;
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
    const auto data = PixelData(*this);
    if (!data) return {};
    image = QImage(FWidth, FHeight, QImage::Format_ARGB32);
    if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(FWidth) * 4) return {};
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
