#pragma once
// Parameter curves and battle command lists shared by actors and classes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorin {

constexpr int kCurveParameters = 6;  // max HP, max SP, attack, defense, spirit, agility
constexpr int kCurveLevels = 99;

// 6 x 99 values; parameter p at level L is entry p * 99 + (L - 1).
using TParameterCurves = std::array<uint16_t, kCurveParameters * kCurveLevels>;

// The table used when a record carries none (project files always do).
void FillDefaultCurves(TParameterCurves& curves);

// Parameter p (0..5) at level L (1..99); 0 outside.
int32_t CurveValue(const TParameterCurves& curves, int p, int level);

// Seven signed 32-bit battle command IDs; -1 ends the list.
constexpr int kBattleCommandSlots = 7;
using TBattleCommandSlots = std::array<uint32_t, kBattleCommandSlots>;

// Command ID in slot i, -1 outside 0..6.
inline int32_t BattleCommandAt(const TBattleCommandSlots& slots, int i) {
  if (i < 0 || i >= kBattleCommandSlots) return -1;
  return static_cast<int32_t>(slots[static_cast<size_t>(i)]);
}

}  // namespace quorin
