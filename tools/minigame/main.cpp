// Writes the smallest playable game folder: one map, a start position and
// a settings file that needs no runtime package.
//   quorin-minigame DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/fixture/GameBuilder.h"

namespace {

// Laid out in the shape that ManPageFromHelp reads: usage line, summary, paragraphs, then a
// heading with its options indented by two.
constexpr const char* kHelp = R"(Usage: quorin-minigame DIR
Writes the smallest playable game into DIR.

The game has one empty map, a start position and a settings file that needs
no runtime package: a first game folder to try the player on.

Options:
  --help               show this text
)";

}  // namespace

// Exits with 0 after the help or a finished game, 2 for a wrong argument count and 1 when a file
// cannot be made.
int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(
        stderr, "usage: quorin-minigame DIR\nTry 'quorin-minigame --help' for more information.\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  try {
    // An existing folder is no error here, so the tool can be run again on the same DIR.
    std::filesystem::create_directories(dir);
    quorin::fixture::TGameBuilder game;
    game.Map(1, 20, 15).Name("Start");
    // The start names the map made above, and 10, 7 lies near the middle of its 20 by 15.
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
