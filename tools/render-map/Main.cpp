// quorin-render-map GAMEDIR MAPID OUT.png [--frame N]
// Renders a map of a game folder as a picture, for authors checking a map.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/render-map/RenderMap.h"

namespace {

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: quorin-render-map GAMEDIR MAPID OUT.png [--frame N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) return Usage();
  int mapID = 0, frame = 0;
  if (!ParseInt(argv[2], mapID)) return Usage();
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
