// quorin-dump FILE            the file as readable text
// quorin-dump --check GAMEDIR  load every file of a game, one line per problem
#include <cstring>
#include <iostream>
#include <string>

#include "base/Errors.h"
#include "tools/dump/Dump.h"

namespace {

int Usage() {
  std::cerr << "usage: quorin-dump [--encoding NAME] FILE\n"
               "       quorin-dump --check GAMEDIR\n"
               "FILE is a database (.ldb), map tree (.lmt), map (.lmu) or save file (.lsd).\n"
               "Texts are decoded from NAME (an iconv encoding, default CP932).\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quorin::dump::TDumpOptions options;
  std::string check;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--encoding" && i + 1 < argc) {
      options.Encoding = argv[++i];
    } else if (arg.starts_with("--encoding=")) {
      options.Encoding = arg.substr(11);
    } else if (arg == "--check" && i + 1 < argc) {
      check = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return Usage();
    }
  }
  if (!check.empty()) return quorin::dump::CheckGame(check, std::cout) == 0 ? 0 : 1;
  if (file.empty()) return Usage();
  try {
    quorin::dump::DumpFile(file, std::cout, options);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
