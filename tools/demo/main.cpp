// quorin-make-demo OUTDIR: writes the bundled demo game into OUTDIR.
#include <cstdio>
#include <exception>

#include "tools/demo/DemoGame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorin-make-demo OUTDIR\n");
    return 2;
  }
  try {
    quorin::demo::WriteDemoGame(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-make-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
