#include "core/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/XQReader.h"

std::uint32_t AnsiCodePage = 1252;

namespace {

// The converter names of the double-byte code pages.
const char* ConverterName(std::uint32_t CodePage) {
  switch (CodePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: return nullptr;
  }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// One open converter per thread, kept for the code page last used.
class TConverter {
public:
  ~TConverter() { Close(); }

  // The converter from CodePage to UTF-8; (iconv_t)-1 when this system has none.
  iconv_t For(std::uint32_t CodePage) {
    if (CodePage != FCodePage) {
      Close();
      FCodePage = CodePage;
      const char* name = ConverterName(CodePage);
      FHandle = name ? iconv_open("UTF-8", name) : Invalid();
      if (FHandle == Invalid() && !FWarned) {
        FWarned = true;
        std::fprintf(stderr, "No converter for code page %u; 8-bit texts read as Windows-1252\n",
                     static_cast<unsigned>(CodePage));
      }
    }
    return FHandle;
  }

private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  void Close() {
    if (FHandle != Invalid()) iconv_close(FHandle);
    FHandle = Invalid();
  }

  std::uint32_t FCodePage = 0;
  iconv_t FHandle = Invalid();
  bool FWarned = false;
};

}  // namespace

std::uint32_t CodePageOfLocale(std::string_view Locale) {
  // Language and territory only: "ko_KR.UTF-8@euro" -> "ko_KR".
  const std::size_t end = Locale.find_first_of(".@");
  const std::string_view name = Locale.substr(0, end);
  const std::string_view language = name.substr(0, name.find('_'));
  const std::string_view territory = name.size() > language.size() ? name.substr(language.size() + 1) : "";
  if (EqualsNoCase(language, "ko")) return 949;
  if (EqualsNoCase(language, "ja")) return 932;
  if (EqualsNoCase(language, "zh")) {
    for (std::string_view traditional : {"TW", "HK", "MO"})
      if (EqualsNoCase(territory, traditional)) return 950;
    return 936;
  }
  return 1252;
}

std::optional<std::uint32_t> ParseCodePage(std::string_view Text) {
  if (Text.size() > 2 && EqualsNoCase(Text.substr(0, 2), "cp")) Text.remove_prefix(2);
  if (Text.empty() || Text.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  switch (value) {
    case 1252:
    case 932:
    case 936:
    case 949:
    case 950: return value;
    default: return std::nullopt;
  }
}

std::uint32_t CodePageFromEnvironment(const char* Override, const char* LcAll, const char* LcCtype, const char* Lang) {
  if (Override && *Override)
    if (const auto chosen = ParseCodePage(Override)) return *chosen;
  for (const char* locale : {LcAll, LcCtype, Lang})
    if (locale && *locale) return CodePageOfLocale(locale);
  return 1252;
}

void InitAnsiCodePage() {
  const char* chosen = std::getenv(CodePageVariable);
  if (chosen && *chosen && !ParseCodePage(chosen))
    std::fprintf(stderr, "%s=%s is not one of 1252, 932, 936, 949, 950; the locale decides\n", CodePageVariable,
                 chosen);
  AnsiCodePage = CodePageFromEnvironment(chosen, std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

std::string CodePageToUtf8(std::uint32_t CodePage, const std::uint8_t* Bytes, std::size_t Count) {
  if (CodePage == 1252) return Windows1252ToUtf8(Bytes, Count);
  // Plain ASCII reads alike in every code page; most names of the archives are such.
  std::size_t ascii = 0;
  while (ascii < Count && Bytes[ascii] < 0x80) ++ascii;
  if (ascii == Count) return std::string(reinterpret_cast<const char*>(Bytes), Count);

  thread_local TConverter converter;
  const iconv_t cd = converter.For(CodePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Windows1252ToUtf8(Bytes, Count);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  // Every input byte gives at most three bytes of UTF-8 (a replacement character included).
  std::string out(Count * 3, '\0');
  char* in = const_cast<char*>(reinterpret_cast<const char*>(Bytes));
  std::size_t inLeft = Count;
  char* outStart = out.data();
  char* outPos = outStart;
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG cannot happen with the room above
    // A byte that starts no character of the code page, or a character cut off at the end.
    std::memcpy(outPos, "\xEF\xBF\xBD", 3);
    outPos += 3;
    outLeft -= 3;
    ++in;
    --inLeft;
  }
  out.resize(static_cast<std::size_t>(outPos - outStart));
  return out;
}
