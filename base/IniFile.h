#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A settings file read the way the classic private-profile functions read
// it: section and key names compare case-insensitively (ASCII), names and
// values are trimmed of blanks, a value in matching quotes loses them, the
// first matching key of the first matching section wins, and lines that are
// neither "[section]" nor "key=value" are ignored. Writing keeps every other
// line of the file as it was.
class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(std::string_view text);
  // A missing or unreadable file reads as empty.
  static TIniFile Load(const std::string& path);

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // Decimal, or hexadecimal with "0x" or "$"; fallback when the value is
  // missing or not a whole 32-bit number.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // ReadInteger(...) != 0.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  std::string Text() const;
  // Written atomically through the program-wide file system.
  void Save(const std::string& path) const;

 private:
  struct TLine {
    std::string Text;
    bool IsSection = false;
    bool IsKey = false;
    std::string Name;   // section or key name, trimmed
    std::string Value;  // key value, trimmed and unquoted
  };
  static TLine ParseLine(std::string text);
  // Index of the first key line matching, or lines_.size().
  size_t FindKey(std::string_view section, std::string_view key) const;

  std::vector<TLine> lines_;
};

// Case-insensitive comparison of ASCII letters; other bytes compare as is.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quorin
