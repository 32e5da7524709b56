/*
 * Checks the reader's decoding of masked archive strings, compressed integers and floats, plain
 * strings, short reads and its file-backed read window. Most inputs come from the xqwrite
 * ByteWriter, so each test is a round trip between writer and reader, while the length and mask
 * tests spell out their bytes by hand. The first byte of a masked string picks its form: a
 * negative value is an 8-bit string of that many bytes, a positive one a 16-bit string, and 0x80
 * or 0x7F announces a four-byte length instead. The reader keeps its key stream from one read to
 * the next, so the order in which strings are read matters.
 */
#include "core/XQReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/Error.h"
#include "tests/support/ArchiveKeyScope.h"
#include "tests/support/TempDir.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ByteWriter.h"

using xqwrite::ByteWriter;
using xqwrite::StringForm;

namespace {
// Wraps the bytes in a reader over memory under a fixed file name, so no file is touched.
TXQReader Over(std::vector<std::uint8_t> bytes) { return TXQReader("test.xq", std::move(bytes)); }

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
}  // namespace

TEST(XQReader, MaskedStringsRoundTripInEveryFormAndLength) {
  struct Case {
    std::string text;
    StringForm form;
    std::uint8_t firstByte;  // the length byte the writer must choose
  };
  const Case cases[] = {
      {"a", StringForm::Narrow, 0xFF},
      {Repeat("b", 127), StringForm::Narrow, 0x81},
      {Repeat("c", 128), StringForm::Narrow, 0x80},
      {Repeat("d", 300), StringForm::Narrow, 0x80},
      {"Caf\xC3\xA9 \xE2\x82\xAC", StringForm::Narrow, 0xFA},  // é and € are single Windows-1252 bytes
      {"a", StringForm::Wide, 0x01},
      {Repeat("\xED\x95\x9C", 126), StringForm::Wide, 0x7E},
      {Repeat("e", 127), StringForm::Wide, 0x7F},
      {Repeat("\xE6\x9C\xA8", 40000), StringForm::Wide, 0x7F},  // beyond the key stream's reach
      {Repeat("f", 70000), StringForm::Narrow, 0x80},
  };
  // Every edition IV is tried in turn, with ArchiveKeyScope setting the IV for that pass. An empty
  // key makes the writer mask without a key stream.
  for (std::uint32_t iv : ArchiveFormat::EditionIVs) {
    ArchiveKeyScope scope(iv);
    const TKeyStream key = xqwrite::KeyFor(iv);
    for (const Case& c : cases) {
      ByteWriter w;
      w.MaskedString("k", StringForm::Narrow, key.empty() ? nullptr : &key);  // builds the reader's key
      const std::size_t start = w.Size();
      w.MaskedString(c.text, c.form, key.empty() ? nullptr : &key);
      w.U8(0x5A);  // a marker after the string shows that exactly its bytes were consumed
      // Worked case: 127 narrow characters take length -127, stored as 0x81, and 128 no longer
      // fits a negative byte, so it takes 0x80 plus four length bytes. In the wide form 126 fits
      // directly as 0x7E, while 127 already switches to 0x7F.
      ASSERT_EQ(w.bytes[start], c.firstByte) << c.text.size();
      TXQReader r = Over(w.bytes);
      EXPECT_EQ(r.ReadDecodedString(), "k");
      EXPECT_EQ(r.ReadDecodedString(), c.text) << "iv " << iv << ", " << c.text.size() << " bytes";
      EXPECT_EQ(r.ReadByte(), 0x5A);
    }
  }
}

TEST(XQReader, MasksIncrementFromAAWithoutKeyStream) {
  // With IV 0 the reader has no key stream, so only the incrementing byte mask applies.
  ArchiveKeyScope scope(0);
  // Empty string: one byte.
  {
    TXQReader r = Over({0x00, 0x33});
    EXPECT_EQ(r.ReadDecodedString(), "");
    // Only the zero length byte is consumed; the 0x33 after it stays unread.
    EXPECT_EQ(r.Position(), 1);
  }
  // 8-bit form: mask 0xAA, 0xAB, ...; the 87th character (k = 86) has mask 0x00.
  {
    // 0x80 announces a four-byte little-endian length, here 87.
    std::vector<std::uint8_t> bytes = {0x80, 87, 0, 0, 0};
    for (int k = 0; k < 87; ++k) bytes.push_back(static_cast<std::uint8_t>('x' ^ ((0xAA + k) & 0xFF)));
    EXPECT_EQ(bytes.back(), 'x');
    TXQReader r = Over(bytes);
    EXPECT_EQ(r.ReadDecodedString(), std::string(87, 'x'));
    // Even after a narrow string, IV 0 leaves the key empty.
    EXPECT_TRUE(r.Key().empty());
  }
  // 16-bit form: first unit masked with 0xAAAA.
  {
    const std::uint16_t unit = 0xD55C ^ 0xAAAA;  // U+D55C
    // The masked 16-bit unit is stored low byte first.
    TXQReader r = Over({0x01, static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)});
    EXPECT_EQ(r.ReadDecodedString(), "\xED\x95\x9C");
  }
}

TEST(XQReader, NegativeLengthsFail) {
  // 0x7F followed by FF FF FF FF is a wide length of -1, and 0x80 followed by FE FF FF FF is a
  // narrow length of -2. Both long forms must reject the sign.
  for (std::vector<std::uint8_t> bytes : {std::vector<std::uint8_t>{0x7F, 0xFF, 0xFF, 0xFF, 0xFF},
                                          std::vector<std::uint8_t>{0x80, 0xFE, 0xFF, 0xFF, 0xFF}}) {
    TXQReader r = Over(bytes);
    try {
      r.ReadDecodedString();
      FAIL() << "negative length accepted";
    } catch (const BrackenmoorError& e) {
      EXPECT_STREQ(e.what(), "StrLength < 0");
    }
  }
}

TEST(XQReader, HugeLengthsFailWithoutAllocating) {
  // Both lengths are 0x7FFFFFFF with only two data bytes behind them, so the read must throw
  // rather than act on the length.
  for (std::vector<std::uint8_t> bytes : {std::vector<std::uint8_t>{0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2},
                                          std::vector<std::uint8_t>{0x80, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}}) {
    TXQReader r = Over(bytes);
    EXPECT_THROW(r.ReadDecodedString(), BrackenmoorError);
  }
}

TEST(XQReader, KeyStreamIsBuiltAtTheFirstNarrowStringOnly) {
  const std::uint32_t iv = ArchiveFormat::EditionIVs[2];
  ArchiveKeyScope scope(iv);
  const TKeyStream key = xqwrite::KeyFor(iv);
  ByteWriter w;
  w.MaskedString("wide first", StringForm::Wide, nullptr);  // written before any key exists
  // This first narrow string builds the key; the wide string before it left the key empty.
  w.MaskedString("narrow", StringForm::Narrow, &key);
  w.MaskedString("wide later", StringForm::Wide, &key);
  TXQReader r = Over(w.bytes);
  EXPECT_EQ(r.ReadDecodedString(), "wide first");
  EXPECT_TRUE(r.Key().empty());
  EXPECT_EQ(r.ReadDecodedString(), "narrow");
  EXPECT_EQ(r.Key(), key);
  ArchiveKeyIV = ArchiveFormat::EditionIVs[1];  // a later change of edition does not rebuild it
  EXPECT_EQ(r.ReadDecodedString(), "wide later");
  EXPECT_EQ(r.Key(), key);
}

TEST(XQReader, CompressedNumbers) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int64_t value;
    std::int64_t consumed;
  };
  // A one-byte value is the signed byte itself, so 0x81 gives -127. 0x80 announces a four-byte
  // little-endian int, so 80 00 00 00 80 reads as INT32_MIN.
  const Case ints[] = {{{0x7F}, 127, 1},
                       {{0x81}, -127, 1},
                       {{0x00}, 0, 1},
                       {{0x80, 0x01, 0, 0, 0}, 1, 5},
                       {{0x80, 0, 0, 0, 0x80}, INT32_MIN, 5}};
  for (const Case& c : ints) {
    TXQReader r = Over(c.bytes);
    EXPECT_EQ(r.ReadValue(), c.value);
    EXPECT_EQ(r.Position(), c.consumed);
  }
  // For 64 bits, 0x80 precedes eight bytes. 0x40 in the highest byte is 0x40 << 56, which equals 1
  // << 62.
  TXQReader r64 = Over({0x80, 0, 0, 0, 0, 0, 0, 0, 0x40});
  EXPECT_EQ(r64.ReadValue64(), std::int64_t{1} << 62);

  // Each of these single bytes reads as 0.0f.
  for (std::uint8_t b : {0x00, 0x05, 0x7F}) {
    TXQReader r = Over({b});
    EXPECT_EQ(r.ReadFloatValue(), 0.0f);
  }
  ByteWriter w;
  w.CFloat(2.5f);
  TXQReader rf = Over(w.bytes);
  EXPECT_EQ(rf.ReadFloatValue(), 2.5f);
}

TEST(XQReader, PlainStrings) {
  TXQReader r = Over({0x41, 0x00, 0x42, 0x00, 0x48, 0x69, 0x00, 0x7A});
  // The four bytes 41 00 42 00 come back as "AB", and reading resumes at the fifth byte.
  EXPECT_EQ(r.ReadString(4), "AB");
  const std::string hi = r.ReadNullTerminatedString();
  // The terminating zero is kept in the returned string.
  EXPECT_EQ(hi, std::string("Hi\0", 3));
  EXPECT_EQ(r.ReadNullTerminatedString(), std::string("z\0", 2));  // the end of the data ends the text
}

TEST(XQReader, ShortReadsFail) {
  TXQReader r = Over({1, 2, 3});
  // Three bytes cannot fill a four-byte int, so the read throws.
  EXPECT_THROW(r.ReadInt(), BrackenmoorError);
}

TEST(XQReader, ReadWindowServesInsideAndFallsBackToTheFile) {
  TempDir dir;
  std::vector<std::uint8_t> bytes(200);
  for (int i = 0; i < 200; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  xqwrite::WriteFile(dir.File("w.xq"), bytes);

  TXQReader r(dir.File("w.xq"), false);
  // Loading the window also moves the position to the window's start, as the next check shows.
  r.LoadCache(100, 20);
  EXPECT_EQ(r.Position(), 100);
  EXPECT_EQ(r.ReadByte(), 100);
  EXPECT_EQ(r.Position(), 101);
  // Bytes 118 and 119 lie in the window covering 100 to 119; bytes 120 and 121 do not.
  r.Seek(118);
  EXPECT_EQ(r.ReadInt(), 118 | 119 << 8 | 120 << 16 | 121 << 24);  // straddles the window's end
  EXPECT_EQ(r.Position(), 122);
  r.Seek(10);
  EXPECT_EQ(r.ReadByte(), 10);  // outside the window
  // After clearing, reads go to the file again.
  r.ClearCache();
  r.Seek(105);
  EXPECT_EQ(r.ReadByte(), 105);

  // Fewer bytes than asked, and a window before the file's start.
  for (const auto& [offset, size] : {std::pair{190, 20}, std::pair{-1, 5}}) {
    const auto load = [&r, offset, size] { r.LoadCache(offset, size); };
    EXPECT_THAT(load, testing::ThrowsMessage<BrackenmoorError>(testing::StrEq("LoadCache failed")))
        << offset << ", " << size;
  }

  // A reader built from a byte vector ignores the window: its position and its reads are
  // unchanged.
  TXQReader memory("m.xq", bytes);
  memory.Seek(7);
  memory.LoadCache(100, 20);  // no effect on a reader over memory
  EXPECT_EQ(memory.Position(), 7);
  EXPECT_EQ(memory.ReadByte(), 7);
}

TEST(XQReader, MissingFileFails) {
  // Both values of the second argument fail on a file that does not exist.
  EXPECT_THROW(TXQReader("/nonexistent/none.xq", false), BrackenmoorError);
  EXPECT_THROW(TXQReader("/nonexistent/none.xq", true), BrackenmoorError);
}
