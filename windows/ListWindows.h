#pragma once
// The item and skill lists with their help line (and, for skills, the
// actor's status line and skill points).
#include <cstdint>
#include <utility>
#include <vector>

#include "windows/GameWindows.h"

namespace quorin {

class TLcfgPlayerItem;

// Two columns of items: the party's inventory in the menu, the actor's
// usable items in battle. The help line shows the item under the cursor.
class TLcfItemWindow : public TLcfWindow {
 public:
  explicit TLcfItemWindow(TWindowContext& context);
  void Setup(TLcfgPlayerItem* actor);
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  void Draw() override;
  void Hide() override;
  // The item ID under the cursor, 0 past the list.
  int32_t SelectedItem() const;

  TLcfHelpWindow Help;

 private:
  void UpdateHelp();
  std::vector<std::pair<int32_t, int32_t>> items_;  // item ID, quantity
};

// Two columns of an actor's skills with their costs.
class TLcfSkillWindow : public TLcfWindow {
 public:
  explicit TLcfSkillWindow(TWindowContext& context);
  // battleCommand: the ID of the battle command that opened the list (0 in
  // the menu); a skill-subset command lists only its kind of skills.
  void Setup(TLcfgPlayerItem* actor, int32_t battleCommand = 0);
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  void Draw() override;
  void Hide() override;
  int32_t SelectedSkill() const;
  void SelectSkill(int32_t skill);

  TLcfHelpWindow Help;
  TLcfWindow StatusLine;
  TLcfWindow SkillPoints;

 private:
  void UpdateHelp();
  void DrawStatusLine();
  bool TraditionalBattle() const;
  TLcfgPlayerItem* actor_ = nullptr;
  std::vector<int32_t> skills_;
};

// Text colour of hit points: 5 knocked out, 4 at or below a quarter, else 0.
int HpColour(int32_t hp, int32_t maxHp);
// Text colour of skill points: 4 at or below a quarter, else 0.
int SpColour(int32_t sp, int32_t maxSp);

}  // namespace quorin
