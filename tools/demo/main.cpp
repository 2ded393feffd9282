// quorin-make-demo OUTDIR: writes the bundled demo game into OUTDIR.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/demo/DemoGame.h"

namespace {

constexpr const char* kHelp = R"(Usage: quorin-make-demo OUTDIR
Writes the demo game, Lantern Shore, into OUTDIR.

Every picture, song and sound of the game is made in code; the same bytes
every time.

Options:
  --help               show this text
)";

}  // namespace

int main(int argc, char** argv) {
  // Help counts only as the sole argument; beside another argument it ends in the usage error
  // below.
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(
        stderr,
        "usage: quorin-make-demo OUTDIR\nTry 'quorin-make-demo --help' for more information.\n");
    return 2;
  }
  // A failure while writing becomes one line on stderr and status 1, which callers can tell from
  // status 2 for a wrong command line.
  try {
    quorin::demo::WriteDemoGame(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-make-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
