// quorin-dump FILE            the file as readable text
// quorin-dump --check GAMEDIR  load every file of a game, one line per problem
#include <cstring>
#include <iostream>
#include <string>

#include "base/Errors.h"
#include "tools/dump/Dump.h"

namespace {

constexpr const char* kHelp = R"(Usage: quorin-dump [--encoding NAME] FILE
  or:  quorin-dump --check GAMEDIR
Prints a game file as readable text, or checks every file of a game.

FILE is a database (.ldb), map tree (.lmt), map (.lmu) or save file (.lsd),
printed as stable text; a save file section by section with the field names
of the save records, exactly as the file holds it. With --check every file
of the game in GAMEDIR is loaded, each problem printed on one line (file,
byte offset, error), then a summary.

Options:
  --encoding NAME      the iconv encoding texts are decoded from (default
                       CP932)
  --check GAMEDIR      check the game in GAMEDIR
  --help               show this text

Exit status:
  0                    the file was printed, or the game has no problem
  1                    the file could not be read, or the game has problems
  2                    a malformed command line
)";

int Usage() {
  std::cerr << "usage: quorin-dump [--encoding NAME] FILE\n"
               "       quorin-dump --check GAMEDIR\n"
               "Try 'quorin-dump --help' for more information.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quorin::dump::TDumpOptions options;
  std::string check;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing option without its value fails this test and ends up in the usage error, as it
    // starts with two dashes.
    if (arg == "--encoding" && i + 1 < argc) {
      options.Encoding = argv[++i];
    } else if (arg.starts_with("--encoding=")) {
      // 11 is the length of "--encoding=", so an empty value is passed on as an empty name.
      options.Encoding = arg.substr(11);
    } else if (arg == "--check" && i + 1 < argc) {
      check = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      // Help wins as soon as it is reached, whatever came before it.
      return 0;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return Usage();
    }
  }
  // A check takes precedence over a file given beside it. The count is reduced to 0 or 1 because
  // an exit status keeps only its low 8 bits on POSIX systems, where 256 problems would look like
  // success.
  if (!check.empty()) return quorin::dump::CheckGame(check, std::cout) == 0 ? 0 : 1;
  if (file.empty()) return Usage();
  try {
    quorin::dump::DumpFile(file, std::cout, options);
  } catch (const std::exception& e) {
    // Pushes out what was already printed, so the error message comes after it when both streams
    // share a terminal.
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
