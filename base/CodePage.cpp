/*
 * Translates code page names to page numbers and back, and converts single characters to Unicode
 * through iconv. A name is lower-cased, compared with the aliases, then stripped of its prefix and
 * read as a number, which must be a double-byte page or pass a byte-by-byte probe. The decoder
 * holds one iconv handle for its whole life and a table indexed by character code, so a code goes
 * through iconv at most once, whether it converts or not.
 */
#include "base/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <utility>

namespace quorin {
namespace {

std::string Lower(std::string_view name) {
  std::string lower(name);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes from 0x80 up have where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

struct TAlias {
  std::string_view Name;
  ECodePage Page;
};
// Names here must be in lower case, since they are compared with the lower-cased input.
constexpr TAlias kAliases[] = {
    {"shift-jis", ECodePage::Cp932}, {"shift_jis", ECodePage::Cp932}, {"sjis", ECodePage::Cp932},
    {"gbk", ECodePage::Cp936},       {"gb2312", ECodePage::Cp936},    {"uhc", ECodePage::Cp949},
    {"euc-kr", ECodePage::Cp949},    {"big5", ECodePage::Cp950},
};

// True when iconv converts the page, never waits for a second byte (one byte
// per character) and keeps ASCII as it is (the text codes are ASCII).
bool IsSingleBytePageIconvKnows(int number) {
  const std::string name = "CP" + std::to_string(number);
  iconv_t cd = iconv_open("UCS-4BE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    char in = static_cast<char>(b);
    char* src = &in;
    size_t srcLeft = 1;
    std::array<char, 16> out;
    char* dst = out.data();
    size_t dstLeft = out.size();
    // Returns the handle to its initial state, so a letter held back for the previous byte cannot
    // leak into this result.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool failed = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1);
    // EINVAL means an incomplete character, so the byte is a lead byte. Other failures are
    // accepted from 0x80 up, where a page may have unassigned bytes.
    if (failed && errno == EINVAL) single = false;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    const auto* u = reinterpret_cast<const unsigned char*>(out.data());
    // Byte 0x41 must come out as 00 00 00 41; UCS-4BE is four bytes per character, high byte
    // first.
    const bool same = dst - out.data() == 4 && u[0] == 0 && u[1] == 0 && u[2] == 0 && u[3] == b;
    if (b < 0x80 && !same) single = false;
  }
  iconv_close(cd);
  return single;
}

std::optional<ECodePage> PageOfNumber(std::string_view digits) {
  int number = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, number);
  // The whole text must be the number: "1251x" stops before the end and is refused. The upper
  // limit is what the enum's 16 bits can hold.
  if (digits.empty() || ec != std::errc() || ptr != end || number <= 0 || number > 65535) {
    return std::nullopt;
  }
  const auto page = static_cast<ECodePage>(number);
  // The double-byte pages are accepted without the probe, which they would fail because of their
  // lead bytes.
  if (IsDoubleBytePage(page) || IsSingleBytePageIconvKnows(number)) return page;
  return std::nullopt;
}

}  // namespace

std::optional<ECodePage> ParseCodePage(std::string_view name) {
  const std::string lower = Lower(name);
  for (const TAlias& alias : kAliases) {
    if (lower == alias.Name) return alias.Page;
  }
  // The view points into lower, which lives until the return. "Windows-1251" becomes
  // "windows-1251", loses eight characters and leaves "1251".
  std::string_view digits = lower;
  if (digits.starts_with("cp")) {
    digits.remove_prefix(2);
  } else if (digits.starts_with("windows-")) {
    digits.remove_prefix(8);
  }
  // Digits only: "cp+1251" or "cp 1251" name nothing.
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) {
    return std::nullopt;
  }
  return PageOfNumber(digits);
}

std::string CodePageName(ECodePage page) {
  return "cp" + std::to_string(CodePageNumber(page));
}

std::string CodePageIconvName(ECodePage page) {
  return "CP" + std::to_string(CodePageNumber(page));
}

// Owns an iconv handle. Copying is disabled because two owners would close the same handle twice.
struct TCodePageDecoder::TConversion {
  iconv_t Cd;
  explicit TConversion(const std::string& from) : Cd(iconv_open("UCS-4BE", from.c_str())) {}
  ~TConversion() {
    if (Valid()) iconv_close(Cd);
  }
  TConversion(const TConversion&) = delete;
  TConversion& operator=(const TConversion&) = delete;
  bool Valid() const { return Cd != reinterpret_cast<iconv_t>(-1); }

  // One character, with the state reset before and flushed after: some
  // pages (1255, 1258) hold a letter back until they know whether an accent
  // follows.
  std::optional<char32_t> Convert(const char* in, size_t inLen) {
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    std::array<unsigned char, 32> out;
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLen;
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size();
    if (iconv(Cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
      return std::nullopt;
    }
    if (iconv(Cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    if (out.size() - dstLeft != 4) return std::nullopt;  // none, or more than one
    // Each byte is widened before its shift, so the top byte is not shifted in a signed int. 00 00
    // 04 10 gives 0x410.
    return (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3];
  }
};

// The table has one slot per possible code: 65536 for a double-byte page, 256 otherwise. A page
// iconv cannot open raises nothing here; Decode then answers only for ASCII.
TCodePageDecoder::TCodePageDecoder(ECodePage page)
    : page_(page),
      conversion_(std::make_unique<TConversion>(CodePageIconvName(page))),
      answers_(IsDoubleBytePage(page) ? 0x10000 : 0x100, kNotAsked) {}
// The destructor and moves are defined here because unique_ptr needs the complete TConversion to
// delete it.
TCodePageDecoder::~TCodePageDecoder() = default;
TCodePageDecoder::TCodePageDecoder(TCodePageDecoder&&) noexcept = default;
TCodePageDecoder& TCodePageDecoder::operator=(TCodePageDecoder&&) noexcept = default;

std::optional<char32_t> TCodePageDecoder::Decode(uint16_t code) {
  if (code < 0x80) return code;                      // ASCII in every page the player takes
  if (code >= answers_.size()) return std::nullopt;  // two bytes in a one-byte page
  char32_t& answer = answers_[code];
  if (answer == kNotAsked) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::optional<char32_t> unicode;
    if (conversion_->Valid()) {
      // Code 0x82A0 is passed as the bytes 82 A0; code 0xC0 skips the zero high byte and passes C0
      // alone.
      unicode = code > 0xFF ? conversion_->Convert(bytes, 2) : conversion_->Convert(bytes + 1, 1);
    }
    // A failure is stored as well, so asking again for a missing character costs only a table
    // read.
    answer = unicode.value_or(kNoCharacter);
  }
  if (answer == kNoCharacter) return std::nullopt;
  return answer;
}

}  // namespace quorin
