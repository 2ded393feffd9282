/*
 * Fills two-column list windows with items or skills and keeps a help line in step with the
 * cursor. Each Setup collects the IDs into a vector first, then sets up the base window, whose
 * item indices are positions in that vector. DrawItem looks the ID up in the database when a row
 * is drawn, and Update moves the cursor before the help text is chosen. The smaller windows are
 * members, so Update, Draw and Hide have to pass each call on to them.
 */
#include "windows/ListWindows.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "world/PartyInfo.h"

namespace quorin {
namespace {

// The format must hold exactly one int conversion; results over 31 characters are cut off.
std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format2(const char* format, int a, int b) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Where battle lists stand: above the gauges or over the status window.
TRect BattleListRect(bool small) {
  const int y0 = DataBase().Battle.BattleType == 2 ? 64 : 160;
  // Both sizes end on the same bottom line: 160 + 80 and 160 + 12 + 68 are both 240.
  return small ? RectOf(0, y0 + 12, 320, 68) : RectOf(0, y0, 320, 80);
}

}  // namespace

// The quarter is rounded down: with a maximum of 30 it is 7, so 7 gives colour 4 and 8 gives 0.
int HpColour(int32_t hp, int32_t maxHp) {
  if (hp <= 0) return 5;
  return hp <= maxHp / 4 ? 4 : 0;
}

// Has no colour of its own for zero, so an actor with a maximum of 0 gets 4.
int SpColour(int32_t sp, int32_t maxSp) {
  return sp <= maxSp / 4 ? 4 : 0;
}

// ---- items ---------------------------------------------------------------------

TLcfItemWindow::TLcfItemWindow(TWindowContext& context) : TLcfWindow(context), Help(context) {
  // Set before any Setup, which derives the column width from it.
  Columns = 2;
}

void TLcfItemWindow::Setup(TLcfgPlayerItem* actor) {
  Help.Setup(0, 0, 320, 32, false);
  items_.clear();
  TRect r;
  if (Context().Scene() == EScene::Menu || !actor) {
    const TLcfgPartyInfo& party = *Context().Party;
    for (int i = 0; i < party.InventoryCount(); ++i)
      items_.emplace_back(party.ItemIdAt(i), party.QuantityAt(i));
    r = RectOf(0, 32, 320, 208);
  } else {
    // Called first so that UsableItemList, read on the next line, is up to date.
    actor->UsableItems();
    for (const auto& [item, count] : actor->UsableItemList) items_.emplace_back(item, count);
    r = BattleListRect(SmallBattleWindows());
  }
  TLcfWindow::Setup(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, false);
  // The base Setup has reset the count to the visible rows and switched the cursor off, so the
  // real count and cursor input must follow it, and Refresh comes last to draw with them.
  ItemCount = static_cast<int>(items_.size());
  SetCursorInput(true);
  Refresh();
  UpdateHelp();
}

void TLcfItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const auto [id, count] = items_[static_cast<size_t>(index)];
  const TLcfItemItem* item = DataBase().Item.Find(id);
  // An ID unknown to the database leaves its cell blank, but the cursor can still stand on it.
  if (!item) return;
  const int colour = Context().Party->ItemUsableNow(id) ? 0 : 3;
  DrawItemText(x, y, item->Name, colour, false);
  DrawItemText(x + 120, y, Format(": %2d", count), colour, false);
}

int32_t TLcfItemWindow::SelectedItem() const {
  return Index >= 0 && Index < static_cast<int>(items_.size())
             ? items_[static_cast<size_t>(Index)].first
             : 0;
}

// Runs on each Update without cost while the cursor rests, because SetText ignores an unchanged
// text.
void TLcfItemWindow::UpdateHelp() {
  if (!IsReady()) return;
  const TLcfItemItem* item = SelectedItem() ? DataBase().Item.Find(SelectedItem()) : nullptr;
  Help.SetText(item ? item->Description : std::string());
}

void TLcfItemWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  UpdateHelp();
}

void TLcfItemWindow::Draw() {
  TLcfWindow::Draw();
  Help.Draw();
}

void TLcfItemWindow::Hide() {
  TLcfWindow::Hide();
  Help.Hide();
}

// ---- skills ----------------------------------------------------------------------

TLcfSkillWindow::TLcfSkillWindow(TWindowContext& context)
    : TLcfWindow(context), Help(context), StatusLine(context), SkillPoints(context) {
  Columns = 2;
}

bool TLcfSkillWindow::TraditionalBattle() const {
  return Context().Scene() == EScene::Battle && DataBase().Battle.BattleType == 0;
}

// Keeps the actor pointer for later drawing, so the actor must outlive the window's use. The skill
// points and status line are written once here and do not follow later changes until the next
// Setup.
void TLcfSkillWindow::Setup(TLcfgPlayerItem* actor, int32_t battleCommand) {
  actor_ = actor;
  Help.Setup(0, 0, 320, 32, false);
  const bool menu = Context().Scene() != EScene::Battle;
  const bool small = SmallBattleWindows();
  if (DataBase().Battle.BattleType == 0) {
    if (small)
      SkillPoints.Setup(260, 154, 60, 20, false);
    else
      SkillPoints.Setup(260, 136, 60, 32, false);
    if (actor_)
      SkillPoints.DrawItemText(8, small ? 2 : 8, Format2("%3d/%3d", actor_->Sp, actor_->MaxSp()), 0,
                               true);
  }
  skills_.clear();
  // -1 means no filter, so the full skill list is shown.
  const int32_t subset =
      battleCommand > 0 ? DataBase().Battle.BattleCommands.SubsetSkillType(battleCommand) : -1;
  if (actor_)
    for (uint16_t id : actor_->Skills) {
      const TLcfSkillItem* skill = DataBase().Skill.Find(id);
      // Only a battle list with a subset is filtered. A skill missing from the database is then
      // dropped, while an unfiltered list keeps it as a blank cell.
      if (!menu && subset >= 0 && (!skill || skill->SkillType != subset)) continue;
      skills_.push_back(id);
    }
  TRect r = menu ? RectOf(0, 64, 320, 176) : BattleListRect(small);
  if (menu) {
    StatusLine.Setup(0, 32, 320, 32, false);
    DrawStatusLine();
  }
  TLcfWindow::Setup(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, false);
  ItemCount = static_cast<int>(skills_.size());
  SetCursorInput(true);
  Refresh();
  UpdateHelp();
}

// The positions assume 6 pixels per character: four digits of hit points from 198 end at 222,
// where the slash and maximum begin, and three of skill points from 270 end at 288.
void TLcfSkillWindow::DrawStatusLine() {
  if (!actor_) return;
  const TLcfVocabulary& v = DataBase().Vocabulary;
  TLcfgPlayerItem& a = *actor_;
  StatusLine.DrawItemText(8, 8, a.GetName(), 0, true);
  StatusLine.DrawItemText(88, 8, v.LevelShort, 1, true);
  StatusLine.DrawItemText(100, 8, Format("%2d", a.Level), 0, true);
  StatusLine.DrawItemText(132, 8, a.StateCaption(), a.StateColor(), true);
  StatusLine.DrawItemText(186, 8, v.HPShort, 1, true);
  StatusLine.DrawItemText(198, 8, Format("%4d", a.Hp), HpColour(a.Hp, a.MaxHp()), true);
  StatusLine.DrawItemText(222, 8, Format("/%4d", a.MaxHp()), 0, true);
  StatusLine.DrawItemText(258, 8, v.SPShort, 1, true);
  StatusLine.DrawItemText(270, 8, Format("%3d", a.Sp), SpColour(a.Sp, a.MaxSp()), true);
  StatusLine.DrawItemText(288, 8, Format("/%3d", a.MaxSp()), 0, true);
}

void TLcfSkillWindow::DrawItem(int x, int y, int index) {
  if (!actor_ || index < 0 || index >= static_cast<int>(skills_.size())) return;
  const int32_t id = skills_[static_cast<size_t>(index)];
  const TLcfSkillItem* skill = DataBase().Skill.Find(id);
  if (!skill) return;
  const int colour = actor_->CanUseSkill(id) ? 0 : 3;
  DrawItemText(x, y, skill->Name, colour, false);
  // The column is 160 wide; the four characters from 120 end at 144, the width of the cursor's
  // inner area.
  DrawItemText(x + 120, y, Format("-%3d", actor_->SkillSpCost(*skill)), colour, false);
}

int32_t TLcfSkillWindow::SelectedSkill() const {
  return Index >= 0 && Index < static_cast<int>(skills_.size())
             ? skills_[static_cast<size_t>(Index)]
             : 0;
}

// A skill that is not listed leaves the cursor where it is.
void TLcfSkillWindow::SelectSkill(int32_t skill) {
  auto it = std::find(skills_.begin(), skills_.end(), skill);
  if (it != skills_.end()) SetIndex(static_cast<int>(it - skills_.begin()));
}

void TLcfSkillWindow::UpdateHelp() {
  if (!IsReady()) return;
  const TLcfSkillItem* skill = SelectedSkill() ? DataBase().Skill.Find(SelectedSkill()) : nullptr;
  Help.SetText(skill ? skill->Description : std::string());
}

void TLcfSkillWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  StatusLine.Update();
  SkillPoints.Update();
  UpdateHelp();
}

void TLcfSkillWindow::Draw() {
  TLcfWindow::Draw();
  Help.Draw();
  StatusLine.Draw();
  // Setup also prepares this window in the menu when the battle type is 0, so the scene has to be
  // checked here to keep it off the menu screen.
  if (TraditionalBattle()) SkillPoints.Draw();
}

void TLcfSkillWindow::Hide() {
  TLcfWindow::Hide();
  Help.Hide();
  StatusLine.Hide();
  SkillPoints.Hide();
}

}  // namespace quorin
