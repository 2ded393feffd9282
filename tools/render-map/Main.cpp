// quorin-render-map GAMEDIR MAPID OUT.png [--frame N]
// Renders a map of a game folder as a picture, for authors checking a map.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/render-map/RenderMap.h"

namespace {

// Takes the text only if all of it is a number: "12" passes, "12x" and "" fail. The range is
// tested on the long before the cast, and value is left alone on failure.
bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

constexpr const char* kHelp = R"(Usage: quorin-render-map GAMEDIR MAPID OUT.png [--frame N]
Draws a whole map of a game as a picture.

Both tile layers of map MAPID of the game in GAMEDIR, with water, animated
tiles and autotiles, and the graphic of each event's first page are drawn
through the player's own tile and character drawing into OUT.png.

Options:
  --frame N            the animation frame to draw (default 0)
  --help               show this text

Exit status:
  0                    the picture was written
  1                    the game, the map or the picture could not be read or
                       written
  2                    a malformed command line
)";

// Returns the exit status that the help text gives for a malformed command line, so callers can
// return its result directly.
int Usage() {
  std::fprintf(stderr,
               "usage: quorin-render-map GAMEDIR MAPID OUT.png [--frame N]\n"
               "Try 'quorin-render-map --help' for more information.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // Four arguments mean no frame and six mean --frame with its number; five would be an option
  // without its value.
  if (argc != 4 && argc != 6) return Usage();
  int mapID = 0, frame = 0;
  if (!ParseInt(argv[2], mapID)) return Usage();
  // argv[4] and argv[5] are looked at only once argc is known to be 6. Without the option, frame
  // keeps its default of 0.
  if (argc == 6 && (std::string(argv[4]) != "--frame" || !ParseInt(argv[5], frame) || frame < 0))
    return Usage();
  try {
    quorin::tools::RenderMapFile(argv[1], mapID, argv[3], frame);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-render-map: %s\n", e.what());
    return 1;
  }
  return 0;
}
