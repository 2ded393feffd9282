// quorin-make-icon SIZE OUT.png: writes the program's icon (a build step).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "tools/icon/Icon.h"

// Exits with 2 for a wrong argument count and 1 when drawing or writing fails. A SIZE that is not
// a number becomes 0 in atoi, which DrawIcon rejects.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorin-make-icon SIZE OUT.png\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> png = quorin::tools::IconPng(std::atoi(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The stream reports a failed open or write through its state, not by throwing.
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin-make-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
