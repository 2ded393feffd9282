/*
 * Settles which code page a game's texts are read in. A setting that names a page decides before
 * the database is touched; otherwise copies of the database's names and descriptions go to
 * DetectCodePage.
 */
#include "graphics/CodePage.h"

#include "database/DataBase.h"

namespace quorin {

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
  // An unrecognised setting is no error; it just leads to the guess.
  if (const auto page = ParseCodePage(setting)) return *page;
  return DetectCodePage(CodePageSampleTexts(db));
}

}  // namespace quorin
