#pragma once
// The legacy code page in which 8-bit archive texts are written, and their conversion to UTF-8.
//
// Game data made on a Korean, Japanese or Chinese system stores its 8-bit texts in that system's
// double-byte code page; elsewhere they are Windows-1252. The code page follows the user's locale
// (ko 949, ja 932, zh_CN 936, zh_TW and zh_HK 950, anything else 1252). Users whose data and
// locale differ set BRACKENMOOR_CODEPAGE to the number of the data's code page (949, "cp949", ...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code page of the 8-bit texts in force: 1252 until the start-up reads the environment.
extern std::uint32_t AnsiCodePage;

// The name of the environment variable that overrides the locale's code page.
inline constexpr const char* CodePageVariable = "BRACKENMOOR_CODEPAGE";

// The code page of a POSIX locale name such as "ko_KR.UTF-8" or "zh_TW.Big5@stroke" (1252 for
// "C", "POSIX", an empty name and every other language).
std::uint32_t CodePageOfLocale(std::string_view Locale);

// An override value: "949", "cp949" or "CP949" for one of 1252, 932, 936, 949, 950; none for
// anything else.
std::optional<std::uint32_t> ParseCodePage(std::string_view Text);

// The code page the given environment asks for: the override when it names a supported code page,
// else the locale that governs character types (LC_ALL, then LC_CTYPE, then LANG; unset or empty
// values are skipped). Null pointers stand for unset variables.
std::uint32_t CodePageFromEnvironment(const char* Override, const char* LcAll, const char* LcCtype, const char* Lang);

// Sets AnsiCodePage from the process environment (once, at start-up).
void InitAnsiCodePage();

// Count bytes of text in CodePage, as UTF-8. Bytes that do not form a character of the code page
// become U+FFFD. A code page without a converter on this system reads as Windows-1252.
std::string CodePageToUtf8(std::uint32_t CodePage, const std::uint8_t* Bytes, std::size_t Count);

// Count bytes of Windows-1252 text, as UTF-8 (core/XQReader).
std::string Windows1252ToUtf8(const std::uint8_t* Bytes, std::size_t Count);

// Count bytes of text in AnsiCodePage, as UTF-8. Inline, so that the Windows-1252 case costs the
// masked strings no more than one comparison.
inline std::string AnsiToUtf8(const std::uint8_t* Bytes, std::size_t Count) {
  return AnsiCodePage == 1252 ? Windows1252ToUtf8(Bytes, Count) : CodePageToUtf8(AnsiCodePage, Bytes, Count);
}
