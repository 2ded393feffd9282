#pragma once
// The scene numbers. Every part of the game switches scenes by writing one
// into the system state; the frame loop runs the scene of the current one.
// A saved game keeps the number in one byte.
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace quorin {

enum class EScene : int32_t {
  Field = 0,
  Menu = 1,
  Battle = 2,
  Shop = 3,
  Name = 4,
  SaveFile = 5,
  Title = 6,
  GameOver = 7,
  Debug = 8,
};

inline constexpr int kSceneCount = 9;

// True for the nine scene numbers.
constexpr bool IsScene(EScene scene) {
  return static_cast<int32_t>(scene) >= 0 && static_cast<int32_t>(scene) < kSceneCount;
}
// Position of a scene in a table of kSceneCount entries.
constexpr size_t SceneIndex(EScene scene) {
  return static_cast<size_t>(scene);
}
// "field", "menu", ..., "debug"; null for a number outside them.
constexpr const char* SceneName(EScene scene) {
  constexpr const char* kNames[kSceneCount] = {"field", "menu",       "battle",
                                               "shop",  "name entry", "save and load",
                                               "title", "game over",  "debug"};
  return IsScene(scene) ? kNames[SceneIndex(scene)] : nullptr;
}
// The name, or the number when it is none of the nine (test messages).
inline std::ostream& operator<<(std::ostream& out, EScene scene) {
  if (const char* name = SceneName(scene)) return out << name;
  return out << "scene " << static_cast<int32_t>(scene);
}

}  // namespace quorin
