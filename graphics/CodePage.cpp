#include "graphics/CodePage.h"

#include <algorithm>
#include <cctype>

#include "database/DataBase.h"

namespace quorin {

std::optional<ECodePage> ParseCodePage(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "932" || lower == "cp932" || lower == "shift-jis" || lower == "shift_jis" ||
      lower == "sjis") {
    return ECodePage::Cp932;
  }
  if (lower == "1252" || lower == "cp1252" || lower == "windows-1252") {
    return ECodePage::Windows1252;
  }
  return std::nullopt;
}

ECodePage DetectCodePage(std::span<const std::string> texts) {
  long japanese = 0, latin = 0;
  for (const std::string& text : texts) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      const bool paired =
          i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]));
      if (b >= 0x81 && b <= 0x9F && paired) {
        ++japanese;
        ++i;
      } else if (b >= 0xE0 && b <= 0xFC && paired) {
        const auto t = static_cast<unsigned char>(text[i + 1]);
        if ((t >= 'a' && t <= 'z') || t >= 0xE0) ++latin;
        ++i;
      } else if (b >= 0xE0) {
        ++latin;
      }
    }
  }
  return japanese > latin ? ECodePage::Cp932 : ECodePage::Windows1252;
}

std::vector<std::string> CodePageSampleTexts(const TLcfDataBase& db) {
  std::vector<std::string> texts;
  for (const auto& actor : db.Player) {
    texts.push_back(actor.Name);
    texts.push_back(actor.Title);
  }
  for (const auto& job : db.Job) texts.push_back(job.Name);
  for (const auto& skill : db.Skill) {
    texts.push_back(skill.Name);
    texts.push_back(skill.Description);
  }
  for (const auto& item : db.Item) {
    texts.push_back(item.Name);
    texts.push_back(item.Description);
  }
  for (const auto& monster : db.Monster) texts.push_back(monster.Name);
  for (const auto& state : db.Status) texts.push_back(state.Name);
  return texts;
}

ECodePage ChooseCodePage(std::string_view setting, const TLcfDataBase& db) {
  if (const auto page = ParseCodePage(setting)) return *page;
  return DetectCodePage(CodePageSampleTexts(db));
}

}  // namespace quorin
