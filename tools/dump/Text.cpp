#include "tools/dump/Text.h"

#include <iconv.h>

#include <cstdio>

namespace quorin::dump {

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

// UTF-8 text with control characters, quotes and backslashes escaped.
void AppendClean(std::string& out, std::string_view utf8) {
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscaped(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

std::string QuoteText(std::string_view bytes, const std::string& encoding) {
  std::string out = "\"";
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (unsigned char c : bytes) {
      if (c >= 0x80)
        AppendEscaped(out, c);
      else
        AppendClean(out, std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
    return out + "\"";
  }
  // One buffer for the whole text: a fresh one after every undecodable byte
  // made a long run of such bytes take quadratic time.
  std::string buffer(bytes.size() * 4 + 8, '\0');
  size_t at = 0;
  while (at < bytes.size()) {
    // Decode as much as possible; an undecodable byte is shown escaped.
    char* in = const_cast<char*>(bytes.data() + at);
    size_t inLeft = bytes.size() - at;
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    AppendClean(out, std::string_view(buffer.data(), buffer.size() - outLeft));
    at = static_cast<size_t>(in - bytes.data());
    if (rc == static_cast<size_t>(-1) && at < bytes.size()) {
      AppendEscaped(out, static_cast<unsigned char>(bytes[at]));
      ++at;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out + "\"";
}

}  // namespace quorin::dump
