// Canvas pixel blocks decoded into textures, desktop bitmaps and PNG images: every pixel format, the
// zlib and scrambled block forms, colour effects, and bad data. Textures are read back from an
// offscreen device.
#include <gtest/gtest.h>

#include <QImage>
#include <zlib.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyHandler.h"
#include "core/MP3TolloSound.h"
#include "core/PNGTolloCanvasEx.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XQReader.h"
#include "platform/Error.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/GuiApp.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/CanvasEncoder.h"
#include "tools/xqwrite/ImgWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A canvas record over a reader that holds only its block.
struct BlockCanvas {
  // The reader is declared before the canvas so it exists when the canvas takes its address; the
  // canvas sees the whole block from offset 0, its size being the block's length.
  BlockCanvas(std::int32_t format, std::int32_t w, std::int32_t h, const Bytes& block)
      : reader("block", block), canvas(w, h, static_cast<std::int32_t>(block.size()), 0, format, &reader) {}
  TXQReader reader;
  TPNGTolloCanvas canvas;
};

// Wraps raw pixel bytes as a plain zlib stream, the unscrambled block form.
Bytes Zlib(const Bytes& raw) { return xqwrite::ZlibBlock(raw); }

// Flattens an image row by row, top row first, so every expected vector in this file lists pixels
// in that order.
std::vector<QRgb> Pixels(const QImage& image) {
  std::vector<QRgb> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.push_back(image.pixel(x, y));
  return out;
}

// Texture read-back may be off by a level or two in the colour of translucent pixels.
::testing::AssertionResult NearPixels(const std::vector<QRgb>& actual, const std::vector<QRgb>& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " pixels, expected " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const QRgb a = actual[i], e = expected[i];
    const int d[4] = {qRed(a) - qRed(e), qGreen(a) - qGreen(e), qBlue(a) - qBlue(e), qAlpha(a) - qAlpha(e)};
    // Each channel may differ by up to 3 levels, but a pixel expected at alpha 255 must match
    // exactly; the first pixel outside this fails with its index and both values.
    for (int v : d)
      if (v < -3 || v > 3 || (qAlpha(e) == 255 && v != 0))
        return ::testing::AssertionFailure() << "pixel " << i << ": " << std::hex << a << ", expected " << e;
  }
  return ::testing::AssertionSuccess();
}

// A null stream from Decompress gives an empty vector, which fails any comparison with real bytes;
// otherwise the whole inflated stream is copied out.
Bytes InflatedBytes(const TPNGTolloCanvas& canvas) {
  auto stream = canvas.Decompress();
  if (!stream) return {};
  Bytes out(static_cast<std::size_t>(stream->Size()));
  stream->Read(out.data(), stream->Size());
  return out;
}

// Top half red, bottom half blue, opaque.
std::vector<std::uint32_t> TopRedBottomBlue(int w, int h) {
  // For an odd height the middle row falls in the blue half, since only y < h / 2 is red.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = y < h / 2 ? 0xFFFF0000u : 0xFF0000FFu;
  return px;
}

// One row of the format table: the block holds raw after zlib, expected lists the pixels in Pixels
// order, and the two flags say which desktop outputs are compared.
struct FormatCase {
  const char* name;
  std::int32_t format;
  std::int32_t width, height;
  Bytes raw;
  std::vector<QRgb> expected;
  bool bmp;  // DumpBmp takes the format
  bool png;  // DumpPNG converts it pixel for pixel
};

std::vector<FormatCase> FormatCases() {
  // In the 4444 cases each 4-bit channel is widened by repeating it, so 0x1 becomes 0x11; code 257
  // must decode the same for textures. Both bitmap cases are checked as textures only.
  return {
      {"4444", 1, 1, 1, {0x21, 0x43}, {0x44332211}, true, true},
      {"4444 second code", 257, 1, 1, {0x21, 0x43}, {0x44332211}, false, false},
      {"8888", 2, 2, 1, {0x10, 0x20, 0x30, 0x40, 0xFF, 0xFE, 0xFD, 0xFC}, {0x40302010, 0xFCFDFEFF}, true, true},
      {"565", 513, 3, 1, {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}, {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}, false, true},
      {"565 low bits", 513, 1, 1, {0x21, 0x08}, {0xFF080408}, false, true},
      {"bitmap 128 wide", 517, 128, 2, Bytes(2, 0xAA), std::vector<QRgb>(256, 0xFF429FFF), false, false},
      {"bitmap other width", 517, 32, 4, Bytes(1, 0xFF), std::vector<QRgb>(128, 0xFF5386EF), false, false},
  };
}

class CanvasDecodeGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Texture tests need a GUI application and an OpenGL 3.3 core offscreen context; without the
    // application the test is skipped, without the context it fails.
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(16, 16);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
  }
  // Dropping the device after each test ends its context before the next test makes its own.
  void TearDown() override { device_.reset(); }

  // The texture's pixels; the texture is destroyed.
  static std::vector<QRgb> TakeTexture(gfx::Texture texture) {
    // The read comes first because the texture is destroyed on the next line; callers must not use
    // the handle afterwards.
    const QImage image = gfx::ReadTexture(texture);
    gfx::DestroyTexture(texture);
    return Pixels(image);
  }

  std::unique_ptr<gfx::Device> device_;
};

TEST_F(CanvasDecodeGLTest, EveryFormatGivesItsKnownPixels) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    BlockCanvas b(c.format, c.width, c.height, Zlib(c.raw));
    const gfx::Texture texture = b.canvas.Dump(ceNone, 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(gfx::TextureWidth(texture), c.width);
    EXPECT_EQ(gfx::TextureHeight(texture), c.height);
    EXPECT_TRUE(NearPixels(TakeTexture(texture), c.expected));

    const QImage bmp = b.canvas.DumpBmp();
    // DumpBmp must give an image exactly for formats flagged bmp, and a null image for the rest.
    EXPECT_EQ(bmp.isNull(), !c.bmp);
    if (c.bmp) {
      EXPECT_EQ(bmp.format(), QImage::Format_ARGB32);  // straight alpha
      EXPECT_EQ(Pixels(bmp), c.expected);
    }
    const QImage png = b.canvas.DumpPNG();
    if (c.png) {
      ASSERT_FALSE(png.isNull());
      EXPECT_EQ(png.format(), QImage::Format_RGBA8888);  // 8 bits per channel
      EXPECT_EQ(Pixels(png), c.expected);
    }
  }
}

TEST_F(CanvasDecodeGLTest, UnlistedFormatGivesNothing) {
  // Format 3 is not one of the handled codes, so every output is empty or null.
  BlockCanvas b(3, 1, 1, Zlib({0x21, 0x43}));
  EXPECT_FALSE(b.canvas.Dump(ceNone, 0));
  EXPECT_TRUE(b.canvas.DumpBmp().isNull());
  EXPECT_TRUE(b.canvas.DumpPNG().isNull());
  EXPECT_EQ(b.canvas.DumpBmpEx(), nullptr);
}

TEST_F(CanvasDecodeGLTest, DxtComesOutUprightInEveryOutput) {
  for (std::int32_t format : {1026, 2050}) {
    SCOPED_TRACE(format);
    // A top-red, bottom-blue source shows any vertical flip at once, since flipped rows would swap
    // the halves.
    const auto source = TopRedBottomBlue(8, 8);
    BlockCanvas b(format, 8, 8, xqwrite::EncodeCanvas(format, 8, 8, source));
    const std::vector<QRgb> expected(source.begin(), source.end());
    const gfx::Texture texture = b.canvas.Dump(ceNone, 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(TakeTexture(texture), expected);
    EXPECT_EQ(Pixels(b.canvas.DumpBmp()), expected);
    EXPECT_EQ(Pixels(b.canvas.DumpPNG()), expected);
    // The split colour-and-alpha output is not offered for the DXT formats.
    EXPECT_EQ(b.canvas.DumpBmpEx(), nullptr);
  }
}

TEST_F(CanvasDecodeGLTest, DumpAppliesTheColourEffect) {
  BlockCanvas b(2, 1, 1, Zlib({0x30, 0x20, 0x10, 0x80}));
  // The stored bytes read as 0x80102030; ceNegative inverts the colour channels and keeps alpha,
  // so 0x10 becomes 0xEF, while ceLight with 40 leaves this pixel as stored.
  EXPECT_EQ(TakeTexture(b.canvas.Dump(ceNegative, 0)), std::vector<QRgb>{0x80EFDFCF});
  EXPECT_EQ(TakeTexture(b.canvas.Dump(ceLight, 40)), std::vector<QRgb>{0x80102030});
  // Desktop outputs are never dyed here.
  EXPECT_EQ(Pixels(b.canvas.DumpBmp()), std::vector<QRgb>{0x80102030});
}

TEST_F(CanvasDecodeGLTest, BadDataGivesNoTexture) {
  const std::vector<std::uint32_t> two(2, 0xFF00FF00);
  struct Bad {
    const char* name;
    std::int32_t format, width, height;
    Bytes block;
  };
  // Each case either lacks the bytes its size and format need, asks for a zero, negative or
  // oversized picture, or cuts the stream short; every output must then be empty.
  const std::vector<Bad> cases = {
      {"inflates short", 2, 4, 4, Zlib(Bytes(10, 7))},
      {"4444 short", 1, 2, 2, Zlib(Bytes(7, 7))},
      {"dxt blocks short", 1026, 8, 8, Zlib(Bytes(16, 0))},
      {"dxt5 blocks short", 2050, 4, 5, Zlib(Bytes(16, 0))},
      {"zero width", 2, 0, 4, Zlib(Bytes(16, 7))},
      {"negative height", 2, 2, -1, Zlib(Bytes(16, 7))},
      {"absurd width", 2, 1 << 30, 1, Zlib(Bytes(64, 7))},
      {"absurd area", 2, 16384, 16384, Zlib(Bytes(64, 7))},
      {"truncated stream", 2, 2, 1,
       [] {
         Bytes z = Zlib(Bytes(8, 7));
         // Cutting 6 bytes removes the 4-byte check value at the stream's end and part of the
         // compressed data before it.
         z.resize(z.size() - 6);
         return z;
       }()},
      {"empty block", 2, 1, 1, {}},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    BlockCanvas b(c.format, c.width, c.height, c.block);
    EXPECT_FALSE(b.canvas.Dump(ceNone, 0));
    EXPECT_TRUE(b.canvas.DumpBmp().isNull());
    EXPECT_TRUE(b.canvas.DumpPNG().isNull());
  }
}

TEST(CanvasDecodeTest, BlockOutsideTheArchiveGivesNothing) {
  TXQReader reader("r", Bytes(8, 0));
  // Arguments are width, height, block size, offset, format and reader: 100 bytes at offset 4
  // overrun the 8-byte reader, a size of -5 is negative, and the orphan has no reader.
  TPNGTolloCanvas beyond(1, 1, 100, 4, 2, &reader);
  TPNGTolloCanvas negative(1, 1, -5, 0, 2, &reader);
  TPNGTolloCanvas orphan(1, 1, 8, 0, 2, nullptr);
  for (const TPNGTolloCanvas* c : {&beyond, &negative, &orphan}) {
    EXPECT_EQ(c->Decompress(), nullptr);
    EXPECT_TRUE(c->DumpPNG().isNull());
  }
}

TEST(CanvasDecodeTest, InflatingStopsAtWhatTheFormatNeeds) {
  // 1000 bytes stored for a 2 x 2 picture of 4 bytes per pixel.
  Bytes raw(1000);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i);
  BlockCanvas b(2, 2, 2, Zlib(raw));
  // Only 2 × 2 × 4 = 16 bytes are needed, so the decoder must stop there even though 1000 were
  // compressed.
  EXPECT_EQ(InflatedBytes(b.canvas), Bytes(raw.begin(), raw.begin() + 16));
  EXPECT_EQ(Pixels(b.canvas.DumpPNG()).size(), 4u);
}

TEST(CanvasDecodeTest, CheckValueAtTheEndOfTheStreamIsVerified) {
  // Sizes around the 16-byte steps and the 5552-byte stretches of the check sum; all-0xFF data
  // gives the largest sums.
  struct Case {
    std::int32_t width, height;
    bool ones;
  };
  // At 4 bytes per pixel, 1388 × 1 gives exactly 5552 bytes and 1389 × 1 gives 5556, one on each
  // side of a stretch; 100 × 70 and 333 × 41 span several stretches.
  const Case cases[] = {{1, 1, false},   {4, 1, true},    {7, 3, false},   {1388, 1, true},
                        {1389, 1, true}, {100, 70, true}, {333, 41, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Bytes raw(static_cast<std::size_t>(c.width) * c.height * 4, 0xFF);
    if (!c.ones)
      for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 131 + i / 7);
    Bytes block = Zlib(raw);
    BlockCanvas good(2, c.width, c.height, block);
    EXPECT_EQ(InflatedBytes(good.canvas), raw);
    EXPECT_FALSE(good.canvas.DumpPNG().isNull());
    // A wrong check value is a data error: the block is refused (or the error reported).
    block.back() ^= 0x01;
    BlockCanvas bad(2, c.width, c.height, block);
    bool refused = true;
    // Either outcome counts as refused: a null image, or a thrown BrackenmoorError that leaves
    // refused at true.
    try {
      refused = bad.canvas.DumpPNG().isNull();
    } catch (const BrackenmoorError&) {
    }
    EXPECT_TRUE(refused);
  }
}

TEST(CanvasDecodeTest, BitmapFormatPaintsSixteenPixelsPerBit) {
  // 40 x 2 = 80 pixels = 5 bits: 1, 0, 1, 0, 0.
  BlockCanvas b(517, 40, 2, Zlib({0xA0}));
  const QImage png = b.canvas.DumpPNG();
  ASSERT_FALSE(png.isNull());
  const QRgb white = 0xFFFFFFFF, black = 0xFF000000;
  for (int i = 0; i < 80; ++i) {
    const int bit = i / 16;
    // Bit 0 covers pixels 0 to 15 and bit 2 pixels 32 to 47, painted white; the clear bits paint
    // black. i % 40 and i / 40 turn the running index back into x and y.
    EXPECT_EQ(png.pixel(i % 40, i / 40), (bit == 0 || bit == 2) ? white : black) << "pixel " << i;
  }
}

TEST(CanvasDecodeTest, BmpExKeepsAlphaApart) {
  BlockCanvas b(1, 2, 1, Zlib({0x21, 0x43, 0xFF, 0x0F}));
  const auto bmp = b.canvas.DumpBmpEx();
  ASSERT_NE(bmp, nullptr);
  // The bitmap carries the colour at full opacity; the two 4444 pixels' alpha values 0x44 and 0x00
  // survive only in AlphaChannel.
  EXPECT_EQ(bmp->Bitmap.pixel(0, 0), 0xFF332211);
  EXPECT_EQ(bmp->Bitmap.pixel(1, 0), 0xFFFFFFFF);
  EXPECT_EQ(qAlpha(bmp->AlphaChannel.pixel(0, 0)), 0x44);
  EXPECT_EQ(qAlpha(bmp->AlphaChannel.pixel(1, 0)), 0x00);
  BlockCanvas b565(513, 1, 1, Zlib({0xFF, 0xFF}));
  // A 565 canvas gets no split bitmap.
  EXPECT_EQ(b565.canvas.DumpBmpEx(), nullptr);
}

// The scrambled form: length-prefixed blocks, XORed with the key stream when the archive has one.
class CanvasScrambleTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(CanvasScrambleTest, DecodesOnlyAfterUnscrambling) {
  const std::uint32_t iv = GetParam();
  ArchiveKeyScope scope(iv);
  const TKeyStream key = xqwrite::KeyFor(iv);
  Bytes raw(3000);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
  const Bytes stream = Zlib(raw);
  // Chunks of 100 bytes make several blocks.
  const Bytes block = xqwrite::ScrambleBlock(stream, key.empty() ? nullptr : &key, 100);
  // More than 8 extra bytes means at least three 4-byte length prefixes, so the stream was split
  // into several blocks.
  ASSERT_GT(block.size(), stream.size() + 8);

  // The block is no zlib stream as it lies ...
  uLongf size = raw.size();
  Bytes direct(raw.size());
  // Fed straight to zlib, the block opens with a length prefix instead of a zlib header, so
  // uncompress reports a data error.
  EXPECT_EQ(uncompress(direct.data(), &size, block.data(), block.size()), Z_DATA_ERROR);
  // ... and decodes in full once unscrambled.
  BlockCanvas b(2, 25, 30, block);
  EXPECT_EQ(InflatedBytes(b.canvas), raw);
}

TEST_P(CanvasScrambleTest, ScrambledCanvasInAnArchiveDecodes) {
  const std::uint32_t iv = GetParam();
  ArchiveKeyScope scope(iv);
  const TKeyStream key = xqwrite::KeyFor(iv);
  const auto source = TopRedBottomBlue(4, 4);
  xqwrite::ArchiveWriter w;
  w.iv = iv;
  xqwrite::ImgNode root;
  root.Canvas("0", 4, 4, 1,
              xqwrite::EncodeCanvas(1, 4, 4, source, xqwrite::BlockForm::Scrambled, key.empty() ? nullptr : &key));
  // The IMG data is scrambled with the same key when there is one, and the writer uses the same IV
  // as the key scope, so the archive reads back under that scope.
  w.Root().AddFile("a.img", xqwrite::BuildImg(root, key.empty() ? nullptr : &key));
  TXQArchive archive("Test.xq", w.Build());
  TXQIMGFile* file = archive.GetImgFile("a.img");
  ASSERT_NE(file, nullptr);
  const TXQIMGEntry* node = file->Root()->Get("0");
  ASSERT_TRUE(node && node->Canvas());
  EXPECT_EQ(Pixels(node->Canvas()->DumpPNG()), std::vector<QRgb>(source.begin(), source.end()));
}

// Runs both scramble tests once for each edition IV that ArchiveFormat lists.
INSTANTIATE_TEST_SUITE_P(Editions, CanvasScrambleTest, ::testing::ValuesIn(ArchiveFormat::EditionIVs));

TEST(CanvasDecodeTest, UncuredDataErrorReachesTheCaller) {
  // Neither a zlib stream nor one after unscrambling.
  const Bytes garbage = {0x10, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  BlockCanvas b(2, 1, 1, garbage);
  // Twenty bytes that are in neither form cannot be recovered, so an error is thrown instead of an
  // empty result.
  EXPECT_THROW(b.canvas.Decompress(), BrackenmoorError);
  EXPECT_THROW(b.canvas.DumpPNG(), BrackenmoorError);
}

TEST(CanvasEncoderTest, ScrambledBlockLengthsNeverOpenAZlibHeader) {
  // Chunk sizes whose low byte is 0x78; for 0x9C78 the two low bytes are 0x78 then 0x9C, the pair
  // the last check confirms as a zlib header. A chunk of 1 gives many one-byte blocks.
  for (std::size_t chunk : {std::size_t{0x78}, std::size_t{0x178}, std::size_t{0x9C78}, std::size_t{1}}) {
    const Bytes stream(chunk * 2 + 3, 0x55);
    const Bytes block = xqwrite::ScrambleBlock(stream, nullptr, chunk);
    std::size_t pos = 0, total = 0;
    // Walks the blocks by their 4-byte length prefixes; the lengths must add up to the stream's
    // size, so no bytes are lost or added.
    while (pos < block.size()) {
      std::int32_t n;
      std::memcpy(&n, block.data() + pos, 4);
      EXPECT_FALSE(xqwrite::IsZlibHeader(block[pos], block[pos + 1])) << "length " << n;
      pos += 4 + static_cast<std::size_t>(n);
      total += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(total, stream.size());
  }
  EXPECT_TRUE(xqwrite::IsZlibHeader(0x78, 0x9C));
}

TEST(CanvasDecodeTest, SoundDumpCopiesItsBytes) {
  Bytes archive(20);
  for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<std::uint8_t>(100 + i);
  TXQReader reader("r", archive);
  // A sound of 5 bytes at offset 3: the copy holds archive bytes 3 to 7 (values 103 to 107), and
  // asking to read 10 returns only those 5.
  TMP3TolloSound sound(5, 3, &reader);
  auto stream = sound.Dump();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Position(), 0);
  Bytes copy(5);
  ASSERT_EQ(stream->Read(copy.data(), 10), 5);
  EXPECT_EQ(copy, Bytes(archive.begin() + 3, archive.begin() + 8));

  TMP3TolloSound orphan(5, 3, nullptr);
  try {
    orphan.Dump();
    ADD_FAILURE() << "no error";
  } catch (const BrackenmoorError& e) {
    // A null reader is reported with this exact message.
    EXPECT_STREQ(e.what(), "XQReader instance isn't active anymore");
  }
  TMP3TolloSound beyond(50, 3, &reader);
  // 50 bytes from offset 3 run past the 20-byte reader's end, which is an error too, not a short
  // copy.
  EXPECT_THROW(beyond.Dump(), BrackenmoorError);
}

}  // namespace
