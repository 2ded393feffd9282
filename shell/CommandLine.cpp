/*
 * Turns the program's arguments into a TCommandLine. ParseCommandLine walks the arguments once and
 * sorts them into plain words and options; options that have a word equivalent wait in
 * TPendingWords until the walk is over and are then written over the words. The result is read
 * through the 1-based Word and the small queries built on it. ParseBattleTestWords is a separate,
 * later step, so ParseCommandLine itself accepts battle-test words that are not numbers.
 */
#include "shell/CommandLine.h"

#include <charconv>
#include <limits>
#include <utility>

#include "base/CodePage.h"

namespace quorin {

namespace {

// Accepts plain decimal digits: from_chars takes no sign for an unsigned type and skips no spaces,
// and the end check refuses trailing text such as "12x". When this returns false, value may
// already have been written, for instance with a number above max, so a caller must not use it.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  return ec == std::errc() && ptr == end && value <= max;
}

// Position counts from 1; 0 would index before the first word. Gaps are filled with empty words:
// writing "Window" to position 3 of an empty list gives "", "", "Window".
void SetWord(std::vector<std::string>& words, size_t position, const std::string& value) {
  if (words.size() < position) words.resize(position);
  words[position - 1] = value;
}

// Holds the word options until all arguments are read. Written at once they would displace later
// words: in "--window foo" the list would already have three entries, and foo would become word 4
// instead of word 1. An empty Window means neither option was given, false means --fullscreen.
struct TPendingWords {
  std::optional<std::vector<std::string>> BattleTest;
  bool TestPlay = false;
  bool HideTitle = false;
  std::optional<bool> Window;
};

}  // namespace

std::string TCommandLine::Word(size_t position) const {
  return position >= 1 && position <= Words.size() ? Words[position - 1] : std::string();
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  TPendingWords pending;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A dash followed by digits alone, such as "-5", is a word and not an option, so negative
    // battle-test numbers can be given as positional words.
    const bool negativeNumber = arg.size() >= 2 && arg[0] == '-' &&
                                arg.find_first_not_of("0123456789", 1) == std::string::npos;
    // An empty argument or a lone "-" also counts as a word. Keeping the empty one matters,
    // because it holds its position for the words after it.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || negativeNumber) {
      line.Words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Splits at the first '=', so "--input=a=b" gives the name "--input" and the value "a=b".
    // Short options are not split.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // Calling this consumes the value: an inline one is emptied, otherwise i moves on to the next
    // argument, whatever it looks like. Call it once per option, since a second call would swallow
    // another argument.
    const auto value = [&]() -> std::string {
      if (inlineValue) return *std::exchange(inlineValue, std::nullopt);
      if (i + 1 >= args.size()) throw ECommandLineError("option " + name + " needs a value");
      return args[++i];
    };
    const auto number = [&](uint64_t max) {
      const std::string text = value();
      uint64_t n = 0;
      if (!ParseUnsigned(text, max, n)) {
        throw ECommandLineError("option " + name + ": '" + text + "' is not a valid number");
      }
      return n;
    };
    if (name == "--game") {
      line.GameFolder = value();
    } else if (name == "--window") {
      pending.Window = true;
    } else if (name == "--fullscreen") {
      pending.Window = false;
    } else if (name == "--test-play") {
      pending.TestPlay = true;
    } else if (name == "--hide-title") {
      pending.HideTitle = true;
    } else if (name == "--battle-test") {
      // Reads the next four arguments directly instead of through value(), so an inline value
      // stays unconsumed and is refused at the end of the loop. The texts are stored unchecked; a
      // repeated option replaces the earlier four.
      std::vector<std::string> numbers;
      for (int k = 0; k < 4; ++k) {
        if (i + 1 >= args.size()) {
          throw ECommandLineError("option --battle-test needs TROOP FORMATION CONDITION TERRAIN");
        }
        numbers.push_back(args[++i]);
      }
      pending.BattleTest = numbers;
    } else if (name == "--encoding") {
      line.Encoding = value();
      if (!ParseCodePage(line.Encoding)) {
        throw ECommandLineError("option --encoding: '" + line.Encoding +
                                "' is not a code page (cp1252, cp1251, cp932, cp949, ...)");
      }
    } else if (name == "--no-audio") {
      line.NoAudio = true;
    } else if (name == "--seed") {
      line.Seed = static_cast<uint32_t>(number(std::numeric_limits<uint32_t>::max()));
    } else if (name == "--headless") {
      line.Headless = true;
    } else if (name == "--frames") {
      line.Frames = number(std::numeric_limits<uint32_t>::max());
    } else if (name == "--input") {
      line.InputFile = value();
    } else if (name == "--update-cost") {
      line.UpdateCostMs = static_cast<uint32_t>(number(10000));
    } else if (name == "--screenshot") {
      const std::string text = value();
      const size_t colon = text.find(':');
      TScreenshotRequest shot;
      // The first colon separates the parts, so the file name may contain more of them:
      // "120:out.png" gives frame 120 and "out.png". An empty frame number is refused by
      // ParseUnsigned, an empty file name by the length check.
      if (colon == std::string::npos || colon + 1 >= text.size() ||
          !ParseUnsigned(text.substr(0, colon), std::numeric_limits<uint32_t>::max(), shot.Frame)) {
        throw ECommandLineError("option --screenshot: expected FRAME:FILE.png");
      }
      shot.File = text.substr(colon + 1);
      line.Screenshots.push_back(shot);
    } else if (name == "--help" || name == "-h") {
      line.Help = true;
    } else if (name == "--version") {
      line.Version = true;
    } else {
      throw ECommandLineError("unknown option " + name);
    }
    // An inline value still present here was not asked for by the option's branch, as in
    // "--headless=1".
    if (inlineValue) throw ECommandLineError("option " + name + " takes no value");
  }
  // Checked after the loop so that --headless may come after the options that need it. A value
  // equal to the default, such as "--frames 0", is not noticed and passes.
  if (!line.Headless && (line.Frames > 0 || !line.InputFile.empty() || !line.Screenshots.empty() ||
                         line.UpdateCostMs > 0)) {
    throw ECommandLineError("--frames, --input, --screenshot and --update-cost need --headless");
  }
  // The options stand for the editor's words.
  if (pending.BattleTest) {
    SetWord(line.Words, 1, "BattleTest");
    for (size_t k = 0; k < 4; ++k) SetWord(line.Words, 4 + k, (*pending.BattleTest)[k]);
  }
  // Word 1 serves both modes, so a battle test wins, whether it came from the option or from a
  // positional word. Nothing is lost, because IsTestPlay is also true for a battle test.
  if (pending.TestPlay && !line.IsBattleTest()) SetWord(line.Words, 1, "TAVESHRO");
  if (pending.HideTitle) SetWord(line.Words, 2, "HideTitle");
  // Writing an empty word for --fullscreen clears a positional "Window" in the same place.
  if (pending.Window) SetWord(line.Words, 3, *pending.Window ? "Window" : "");
  return line;
}

TBattleTestWords ParseBattleTestWords(const TCommandLine& line) {
  int32_t values[4] = {};
  for (size_t k = 0; k < 4; ++k) {
    const std::string word = line.Word(4 + k);
    const char* begin = word.data();
    const char* end = word.data() + word.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over: "+12" reads
    // as 12. A lone "+" leaves nothing to parse and raises the error, as does a number outside the
    // int32_t range.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, values[k], 10);
    if (word.empty() || ec != std::errc() || ptr != end) {
      throw EQuorinError("Battle test: word " + std::to_string(4 + k) + " ('" + word +
                         "') must be an integer (troop, formation, condition, terrain)");
    }
  }
  return {values[0], values[1], values[2], values[3]};
}

// The raw string is returned exactly as typed, so its line breaks and column spacing are part of
// the output. Nothing ties it to the option names in ParseCommandLine; a change there has to be
// made here by hand.
std::string CommandLineHelp(const std::string& programName) {
  return "Usage: " + programName + R"( [OPTION]... [WORD]...
Runs a game: the folder that holds Quorin_RT.ldb, its maps and pictures.

The game folder is --game DIR, else the current directory when it holds
Quorin_RT.ldb, else the program's own folder. Started with no game at all,
the program says how to name one and exits with status 2.

Game and start:
  --game DIR           the game folder
  --window             start in a window (the word "Window" in position 3)
  --fullscreen         start in full screen (the default)
  --test-play          test play (the word "TAVESHRO" in position 1)
  --hide-title         hide the title picture (the word "HideTitle", position 2)
  --battle-test TROOP FORMATION CONDITION TERRAIN
                       start straight in a battle and end with it
  --encoding CODEPAGE  code page of the game's text and file names: cp1252,
                       cp1250, cp1251, any single-byte Windows page, or the
                       double-byte cp932 (Japanese), cp949 (Korean), cp936
                       and cp950 (Chinese) (default: the game's settings
                       file, else guessed from the database)
  --no-audio           no sound at all
  --seed N             seed the random generator with N instead of the clock

Headless runs:
No window, no sound device and a virtual clock: with --seed a run is the
same every time.
  --headless           run without a window
  --frames N           stop after N frames through the normal close path
  --input FILE         scripted keys: lines "FRAME press|release KEY"
  --screenshot FRAME:FILE.png
                       write the picture shown at FRAME (repeatable)
  --update-cost MS     virtual milliseconds each game update takes

Other options:
  --help               show this text
  --version            show the version

Words:
The editor's words, which the options above stand for: 1 "BattleTest" or
"TAVESHRO", 2 "HideTitle", 3 "Window", 4 to 7 the battle test's troop,
formation, condition and terrain.

Keys:
  arrows               walk, move the cursor
  Space, Enter, Z      decide
  Escape, X            cancel
  F4, Alt+Enter        full screen on and off
  F5                   the doubled window on and off
  F12                  back to the title

Exit status:
  0                    a normal close, a quit from the game, the end of a
                       battle test
  1                    after an error (also a missing runtime package or a
                       bad input script)
  2                    a malformed command line, or no game to run

Files:
  Quorin_RT.ini        the game's settings (title, code page, runtime package)
  ~/.config/quorin/settings.ini
                       the player's settings: runtime package, fonts, sound
                       font ($XDG_CONFIG_HOME/quorin/settings.ini)
)";
}

std::string NoGameUsage(const std::string& programName, const std::string& demoFolder) {
  std::string text = "No game to run. " + programName +
                     " plays a game folder, the one that holds Quorin_RT.ldb: name it, as in '" +
                     programName + " --game /path/to/game --window', or start " + programName +
                     " inside that folder.";
  if (!demoFolder.empty()) {
    text += " The demo game that comes with it: '" + programName + " --game " + demoFolder +
            " --window'.";
  }
  return text + " '" + programName + " --help' lists the options.";
}

// The object is created with default values on the first call and shared by all callers, who get a
// reference and can therefore change it.
TCommandLine& StartUpCommandLine() {
  static TCommandLine line;
  return line;
}

}  // namespace quorin
