// The code page of 8-bit archive texts: chosen from the locale or the override, and used by the
// reader's masked strings.
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/XQReader.h"
#include "tools/xqwrite/ByteWriter.h"

namespace {

// Sets the code page in force for one test and restores the previous one afterwards.
class CodePageScope {
public:
  explicit CodePageScope(std::uint32_t CodePage) : FPrevious(AnsiCodePage) { AnsiCodePage = CodePage; }
  ~CodePageScope() { AnsiCodePage = FPrevious; }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;

private:
  std::uint32_t FPrevious;
};

// An 8-bit masked string (no key stream) holding exactly these bytes.
std::vector<std::uint8_t> Masked8(const std::vector<std::uint8_t>& bytes) {
  xqwrite::ByteWriter w;
  w.U8(static_cast<std::uint8_t>(256 - bytes.size()));
  for (std::size_t k = 0; k < bytes.size(); ++k) w.U8(static_cast<std::uint8_t>(bytes[k] ^ (0xAA + k)));
  return w.bytes;
}

std::string ReadMasked(const std::vector<std::uint8_t>& bytes) {
  TXQReader reader("test.xq", Masked8(bytes));
  return reader.ReadDecodedString();
}

const std::vector<std::uint8_t> kSnailCp949 = {0xB4, 0xDE, 0xC6, 0xD8, 0xC0, 0xCC};  // "달팽이"
const char* const kSnailKorean = "\xEB\x8B\xAC\xED\x8C\xBD\xEC\x9D\xB4";

TEST(CodePage, LocaleNamesGiveTheirLegacyCodePage) {
  struct Case {
    const char* locale;
    std::uint32_t codePage;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", 949}, {"ko_KR.eucKR", 949},  {"ko", 949},           {"ja_JP.UTF-8", 932},
      {"zh_CN.UTF-8", 936}, {"zh_SG", 936},        {"zh", 936},           {"zh_TW.Big5", 950},
      {"zh_HK.UTF-8", 950}, {"zh_TW@stroke", 950}, {"en_US.UTF-8", 1252}, {"de_DE@euro", 1252},
      {"C", 1252},          {"POSIX", 1252},       {"C.UTF-8", 1252},     {"", 1252},
      {"kok_IN", 1252},  // Konkani, not Korean
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageOfLocale(c.locale), c.codePage) << c.locale;
}

TEST(CodePage, OverrideThenLcAllThenLcCtypeThenLang) {
  struct Case {
    const char* name;
    const char* override;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    std::uint32_t codePage;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, 1252},
      {"LANG alone", nullptr, nullptr, nullptr, "ko_KR.UTF-8", 949},
      {"LC_CTYPE before LANG", nullptr, nullptr, "ja_JP.UTF-8", "ko_KR.UTF-8", 932},
      {"LC_ALL before both", nullptr, "zh_TW.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", 950},
      {"empty values are unset", "", "", "", "zh_CN.GBK", 936},
      {"the override wins", "949", "en_US.UTF-8", nullptr, nullptr, 949},
      {"override with prefix", "CP932", nullptr, nullptr, "ko_KR.UTF-8", 932},
      {"override back to 1252", "cp1252", nullptr, nullptr, "ko_KR.UTF-8", 1252},
      {"unknown override: the locale", "utf8", nullptr, nullptr, "ko_KR.UTF-8", 949},
      {"unsupported number: the locale", "1251", nullptr, nullptr, "ja_JP", 932},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodePageFromEnvironment(c.override, c.lcAll, c.lcCtype, c.lang), c.codePage) << c.name;
}

TEST(CodePage, KoreanLocaleReadsCp949MaskedStrings) {
  {
    CodePageScope korean(CodePageFromEnvironment(nullptr, nullptr, nullptr, "ko_KR.UTF-8"));
    EXPECT_EQ(ReadMasked(kSnailCp949), kSnailKorean);
    // Mixed with ASCII, and plain ASCII unchanged.
    EXPECT_EQ(ReadMasked({'M', 'o', 'b', 0xB4, 0xDE}), "Mob\xEB\x8B\xAC");
    EXPECT_EQ(ReadMasked({'i', 'n', 'f', 'o'}), "info");
    // A lead byte without its second byte, and a byte that starts no character, become U+FFFD;
    // the rest of the text is still read.
    EXPECT_EQ(ReadMasked({'a', 0xB4}), "a\xEF\xBF\xBD");
    EXPECT_EQ(ReadMasked({0xFF, 'b', 0xB4, 0xDE}),
              "\xEF\xBF\xBD"
              "b\xEB\x8B\xAC");
  }
  // The same bytes under the default code page are six Windows-1252 characters.
  EXPECT_EQ(AnsiCodePage, 1252u);
  EXPECT_EQ(ReadMasked(kSnailCp949), "\xC2\xB4\xC3\x9E\xC3\x86\xC3\x98\xC3\x80\xC3\x8C");
}

TEST(CodePage, EachDoubleByteCodePageConverts) {
  struct Case {
    std::uint32_t codePage;
    std::vector<std::uint8_t> bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {949, kSnailCp949, kSnailKorean},
      {932, {0x93, 0xFA, 0x96, 0x7B}, "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
      {936, {0xD6, 0xD0, 0xCE, 0xC4}, "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文
      {950, {0xA4, 0xA4, 0xA4, 0xE5}, "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文
      {1252, {0x80, 0xE9}, "\xE2\x82\xAC\xC3\xA9"},                 // €é
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageToUtf8(c.codePage, c.bytes.data(), c.bytes.size()), c.utf8) << c.codePage;
    CodePageScope scope(c.codePage);
    EXPECT_EQ(ReadMasked(c.bytes), c.utf8) << c.codePage;
  }
}

}  // namespace
