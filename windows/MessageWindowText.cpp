#include "windows/MessageWindowText.h"

#include <cctype>
#include <charconv>

#include "windows/MessageGame.h"

namespace quorin {
namespace {

// A whole decimal number with an optional sign that fits 32 bits.
bool ReadDecimal(std::string_view digits, int32_t& value) {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return false;
  const char* end = digits.data() + digits.size();
  int32_t parsed = 0;
  const auto [ptr, error] = std::from_chars(digits.data(), end, parsed);
  if (error != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

char CodeLetter(std::string_view text, size_t pos) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
}

// One pass over the text: each code (a backslash and one more character) is
// offered to `code`, which appends its replacement and returns the position
// after it, or returns 0 to have the code copied as it is. \\ is always
// copied, and so is every double-byte character.
template <class Code>
std::string ExpandPass(std::string_view text, ECodePage page, Code code) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char letter = CodeLetter(text, i + 1);
      if (letter != '\\') {
        if (const size_t next = code(letter, i, out)) {
          i = next;
          continue;
        }
      }
      const size_t n = 1 + CharacterBytes(page, text, i + 1);
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    const size_t n = CharacterBytes(page, text, i);
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

TCodeNumber ReadCodeNumber(std::string_view text, size_t pos, ECodePage page) {
  TCodeNumber number;
  number.End = pos;
  if (pos >= text.size() || text[pos] != '[') return number;
  size_t i = pos + 1;
  // Once a prefix fails for a reason a longer one keeps (a byte that is no
  // digit, an overflow), the rest is only skipped: a long line of unclosed
  // codes costs one pass per code.
  bool reading = true;
  while (i < text.size() && text[i] != ']') {
    i += CharacterBytes(page, text, i);
    if (!reading) continue;
    const std::string_view prefix = text.substr(pos + 1, i - pos - 1);
    const bool lone = prefix == "+" || prefix == "-";
    reading = ReadDecimal(prefix, number.Value) || lone;
  }
  number.End = i < text.size() ? i + 1 : i;
  return number;
}

std::string ExpandMessageCodes(std::string_view text, ECodePage page, const IMessageGame& game) {
  const std::string first =
      ExpandPass(text, page, [&](char letter, size_t i, std::string& out) -> size_t {
        if (letter == '_') {
          out += '\x01';
          return i + 2;
        }
        if (letter != 'V') return 0;
        const TCodeNumber number = ReadCodeNumber(text, i + 2, page);
        out += std::to_string(game.Variable(number.Value));
        return number.End;
      });
  return ExpandPass(first, page, [&](char letter, size_t i, std::string& out) -> size_t {
    if (letter != 'N') return 0;
    const TCodeNumber number = ReadCodeNumber(first, i + 2, page);
    const int32_t actor = number.Value == 0 ? game.LeaderId() : number.Value;
    if (actor != 0) out += game.ActorName(actor).value_or(std::string());
    return number.End;
  });
}

}  // namespace quorin
