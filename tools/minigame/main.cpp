// Writes the smallest playable game folder: one map, a start position and
// a settings file that needs no runtime package.
//   quorin-minigame DIR
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/fixture/GameBuilder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    quorin::fixture::TGameBuilder game;
    game.Map(1, 20, 15).Name("Start");
    game.StartAt(1, 10, 7);
    game.WriteTo(dir.string());
    std::ofstream ini(dir / "Quorin_RT.ini", std::ios::binary | std::ios::trunc);
    ini << "[Quorin_RT]\r\nGameTitle=Minigame\r\nFullPackageFlag=1\r\n";
    if (!ini) throw std::runtime_error("cannot write " + (dir / "Quorin_RT.ini").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-minigame: %s\n", e.what());
    return 1;
  }
  return 0;
}
