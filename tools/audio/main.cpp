#include <cstdio>
#include <string>
#include <vector>

#include "tools/audio/AudioTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = quorin::tools::ParseAudioToolArgs(args, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return quorin::tools::RunAudioTool(*options);
}
