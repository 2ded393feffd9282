/*
 * Turns INI text into a list of classified lines and answers lookups by scanning that list. The
 * constructor cuts the text at line feeds, and ParseLine marks each line as section, key or
 * neither while keeping its text. Lookups by section and key go through FindKey; ReadBool builds
 * on ReadInteger, which builds on Find. WriteString changes the list in memory, and nothing
 * reaches the disk until Save writes out what Text() joins together.
 */
#include "base/IniFile.h"

#include <charconv>

#include "base/FileSystem.h"

namespace quorin {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Takes an optional sign, then an optional "0x" or "$" prefix, then digits that must fill the rest
// of the text. "$1F" gives 31, while "12abc", "0x" and an empty text give nullopt.
std::optional<int32_t> ParseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  // Parsing in 64 bits leaves room for the unsigned hexadecimal range and for the range check
  // below.
  int64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (negative) value = -value;
  // Hexadecimal spellings may give the full unsigned range ("$FFFFFFFF" = -1).
  if (base == 16 && value > INT32_MAX && value <= static_cast<int64_t>(UINT32_MAX)) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

TIniFile::TLine TIniFile::ParseLine(std::string text) {
  TLine line;
  std::string_view body = Trim(text);
  if (!body.empty() && body.front() == '[') {
    body.remove_prefix(1);
    // Without a closing bracket find gives npos and substr takes the whole rest, so "[Main" still
    // names the section Main.
    size_t close = body.find(']');
    line.IsSection = true;
    line.Name = std::string(Trim(body.substr(0, close)));
  } else if (!body.empty() && body.front() != ';') {
    size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
      line.IsKey = true;
      line.Name = std::string(Trim(body.substr(0, equals)));
      std::string_view value = Trim(body.substr(equals + 1));
      // The length test keeps a lone quote character from being taken as both its own opening and
      // closing quote.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      line.Value = std::string(value);
    }
  }
  // The text is moved last because body is a view into it; a move any earlier would leave the view
  // without its characters.
  line.Text = std::move(text);
  return line;
}

TIniFile::TIniFile(std::string_view text) {
  // A UTF-8 byte order mark would otherwise stand before the first "[" and hide that section. It
  // is not kept, so Text() does not write it back.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // Lines are held without their carriage return, so Text() ends each of them with a plain line
    // feed.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines_.push_back(ParseLine(std::string(raw)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

TIniFile TIniFile::Load(const std::string& path) {
  auto bytes = FileSystem().ReadFile(path);
  if (!bytes) return TIniFile();
  return TIniFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

size_t TIniFile::FindKey(std::string_view section, std::string_view key) const {
  bool inSection = false;
  bool sectionSeen = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const TLine& line = lines_[i];
    if (line.IsSection) {
      // Only the first section of that name is read.
      if (inSection) break;
      inSection = !sectionSeen && SameNameIgnoringCase(line.Name, section);
      sectionSeen = sectionSeen || inSection;
    } else if (inSection && line.IsKey && SameNameIgnoringCase(line.Name, key)) {
      return i;
    }
  }
  return lines_.size();
}

std::optional<std::string> TIniFile::Find(std::string_view section, std::string_view key) const {
  size_t i = FindKey(section, key);
  if (i == lines_.size()) return std::nullopt;
  return lines_[i].Value;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  auto value = Find(section, key);
  return value ? *value : std::string(fallback);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
  auto value = Find(section, key);
  if (!value) return fallback;
  return ParseInteger(*value).value_or(fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string text = std::string(key) + "=" + std::string(value);
  size_t found = FindKey(section, key);
  if (found != lines_.size()) {
    // The name keeps the spelling already in the file: writing "volume" over "Volume=3" gives
    // "Volume=5". Parsing the new line again keeps Name and Value in step with Text.
    lines_[found] = ParseLine(lines_[found].Name + "=" + std::string(value));
    return;
  }
  // Append to the first section of that name, after its last key line.
  size_t sectionAt = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].IsSection && SameNameIgnoringCase(lines_[i].Name, section)) {
      sectionAt = i;
      break;
    }
  }
  if (sectionAt == lines_.size()) {
    // A blank line separates the new section from what stands before it, unless the last line is
    // already blank.
    if (!lines_.empty() && !Trim(lines_.back().Text).empty()) lines_.push_back(ParseLine(""));
    lines_.push_back(ParseLine("[" + std::string(section) + "]"));
    lines_.push_back(ParseLine(text));
    return;
  }
  // With no key in the section the new line goes right under its header. Otherwise it follows the
  // last key, so blank lines and comments at the section's end stay below it.
  size_t insertAt = sectionAt + 1;
  for (size_t i = sectionAt + 1; i < lines_.size() && !lines_[i].IsSection; ++i) {
    if (lines_[i].IsKey) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(insertAt), ParseLine(text));
}

std::string TIniFile::Text() const {
  std::string out;
  for (const TLine& line : lines_) {
    out += line.Text;
    out += '\n';
  }
  return out;
}

void TIniFile::Save(const std::string& path) const {
  std::string text = Text();
  FileSystem().WriteFileAtomic(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace quorin
