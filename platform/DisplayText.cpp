/*
 * Makes text of uncertain encoding fit for a UTF-8 desktop. DisplayText checks the bytes first and
 * converts them through iconv only when the check fails: C3 A9 is kept, a lone E9 becomes C3 A9.
 */
#include "platform/DisplayText.h"

#include <iconv.h>

#include <cstdint>

namespace quorin::platform {

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<uint8_t>(text[i]);
    int extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // fails before it is read.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<uint8_t>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and codes past U+10FFFF: C0 80 decodes to 0, below the
    // two-byte minimum 0x80, while E2 82 AC gives 0x20AC and passes.
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

namespace {

// The five bytes Windows-1252 leaves undefined; iconv rejects them.
bool IsUndefinedCp1252(uint8_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += ch;
      continue;
    }
    // Without a converter each byte from 0x80 up still yields one U+FFFD, and ASCII is kept.
    if (cd == reinterpret_cast<iconv_t>(-1) || IsUndefinedCp1252(c)) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    char in[1] = {ch};
    char buf[8];
    char* inPtr = in;
    size_t inLeft = 1;
    // iconv moves outPtr past what it wrote, which gives the append below its end.
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(buf, outPtr);
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}

std::string DisplayText(const std::string& text) {
  return IsValidUtf8(text) ? text : Cp1252ToUtf8(text);
}

}  // namespace quorin::platform
