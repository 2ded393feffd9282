#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"

namespace quorin {

// A malformed command line (unknown option, missing value).
class ECommandLineError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

struct TScreenshotRequest {
  uint64_t Frame = 0;
  std::string File;
  bool operator==(const TScreenshotRequest&) const = default;
};

// The command line: the editor's positional words (compared whole and
// case-sensitively; a missing word reads as empty) plus GNU-style options,
// which are stripped first and then written into the words they stand for.
struct TCommandLine {
  std::vector<std::string> Words;  // positional words, word 1 first
  std::string GameFolder;          // --game DIR
  std::string Encoding;            // --encoding CODEPAGE (empty: not given)
  std::optional<uint32_t> Seed;    // --seed N
  bool NoAudio = false;
  bool Headless = false;
  uint64_t Frames = 0;        // --frames N (0: no limit)
  std::string InputFile;      // --input FILE
  uint32_t UpdateCostMs = 0;  // --update-cost MS (headless: virtual time per update)
  std::vector<TScreenshotRequest> Screenshots;
  bool Help = false;
  bool Version = false;

  // Word at a 1-based position, "" when missing.
  std::string Word(size_t position) const;
  bool IsBattleTest() const { return Word(1) == "BattleTest"; }
  bool IsTestPlay() const { return IsBattleTest() || Word(1) == "TAVESHRO"; }
  bool ShowTitle() const { return Word(2) != "HideTitle"; }
  bool StartInWindow() const { return Word(3) == "Window"; }
};

// Parses the arguments after the program name. Throws ECommandLineError.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Battle-test numbers (words 4 to 7): troop, formation, condition, terrain.
struct TBattleTestWords {
  int32_t TroopId = 0;
  int32_t Formation = 0;
  int32_t Condition = 0;
  int32_t TerrainId = 0;
};
// Throws EQuorinError when a word is missing or not a decimal integer.
TBattleTestWords ParseBattleTestWords(const TCommandLine& line);

// --help text; the man page is written from it.
std::string CommandLineHelp(const std::string& programName);

// What the program says when started with no game folder and no game in the
// current directory, as one paragraph without a line end: how to name one
// (the README's first command), and the demo game when its folder is given.
std::string NoGameUsage(const std::string& programName, const std::string& demoFolder);

// The command line of this run, set once by start-up.
TCommandLine& StartUpCommandLine();

}  // namespace quorin
