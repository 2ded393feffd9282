/*
 * Checks how program arguments become start-up settings. Each list of arguments goes through
 * ParseCommandLine, whose result holds both positional words and dashed options, and the tests
 * read the flags and values back from it. Battle-test numbers take a second step, in which
 * ParseBattleTestWords turns words of the parsed line into integers. The last test picks a game
 * folder from real temporary directories, then copies a parsed line and that folder into the
 * process-wide globals.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ProgramGlobals.h"
#include "shell/StartUp.h"

namespace quorin {
namespace {

// The four flags after Args are expected results, filled by position in the table below, so their
// order here must match the rows.
struct TWordCase {
  std::vector<std::string> Args;
  bool BattleTest, TestPlay, ShowTitle, Window;
};

TEST(CommandLine, EditorWordsAndTheirOptions) {
  // Rows show that a battle test also counts as test play, and that of two opposing window options
  // the later one wins. In the last row "--game" consumes "/g", which leaves TAVESHRO as the first
  // word.
  const std::vector<TWordCase> cases = {
      {{}, false, false, true, false},
      {{"TAVESHRO", "HideTitle", "Window"}, false, true, false, true},
      {{"BattleTest", "", "Window", "5", "0", "0", "3"}, true, true, true, true},
      // Words are compared whole and case-sensitively.
      {{"taveshro", "hidetitle", "window"}, false, false, true, false},
      {{"TAVESHROX", "HideTitle "}, false, false, true, false},
      {{"x", "y", "Window"}, false, false, true, true},
      // Options stand for the same words.
      {{"--test-play", "--hide-title", "--window"}, false, true, false, true},
      {{"--battle-test", "1", "2", "3", "4"}, true, true, true, false},
      {{"--battle-test", "1", "2", "3", "4", "--test-play"}, true, true, true, false},
      {{"TAVESHRO", "HideTitle", "Window", "--fullscreen"}, false, true, false, false},
      {{"--fullscreen", "--window"}, false, false, true, true},
      {{"--game", "/g", "TAVESHRO"}, false, true, true, false},
  };
  for (const auto& c : cases) {
    const TCommandLine line = ParseCommandLine(c.Args);
    std::string label;
    for (const auto& a : c.Args) label += a + " ";
    EXPECT_EQ(line.IsBattleTest(), c.BattleTest) << label;
    EXPECT_EQ(line.IsTestPlay(), c.TestPlay) << label;
    EXPECT_EQ(line.ShowTitle(), c.ShowTitle) << label;
    EXPECT_EQ(line.StartInWindow(), c.Window) << label;
  }
}

TEST(CommandLine, OptionValues) {
  // A value may follow its option as the next argument or after "=". A screenshot request splits
  // at its first colon, so "0:dir/b:c.png" gives frame 0 and file "dir/b:c.png". The seed is the
  // largest 32-bit unsigned value.
  const TCommandLine line = ParseCommandLine(
      {"--game=/tmp/g", "--headless", "--frames", "120", "--input", "keys.txt", "--screenshot",
       "60:a.png", "--screenshot=0:dir/b:c.png", "--seed", "4294967295", "--no-audio", "--encoding",
       "cp1252", "--update-cost", "30", "--", "--window"});
  EXPECT_EQ(line.GameFolder, "/tmp/g");
  EXPECT_TRUE(line.Headless);
  EXPECT_EQ(line.Frames, 120u);
  EXPECT_EQ(line.InputFile, "keys.txt");
  // Stops the test on a wrong count, since the next lines index both elements.
  ASSERT_EQ(line.Screenshots.size(), 2u);
  EXPECT_EQ(line.Screenshots[0], (TScreenshotRequest{60, "a.png"}));
  EXPECT_EQ(line.Screenshots[1], (TScreenshotRequest{0, "dir/b:c.png"}));
  EXPECT_EQ(line.Seed, 4294967295u);
  EXPECT_TRUE(line.NoAudio);
  EXPECT_EQ(line.Encoding, "cp1252");
  EXPECT_EQ(line.UpdateCostMs, 30u);
  // After "--" everything is a word.
  EXPECT_EQ(line.Word(1), "--window");
  EXPECT_FALSE(line.StartInWindow());
  // Any code page the player reads, as written.
  for (const char* page : {"cp1251", "949", "Big5", "windows-1250"}) {
    EXPECT_EQ(ParseCommandLine({"--encoding", page}).Encoding, page);
  }
}

TEST(CommandLine, MalformedOptionsAreRejected) {
  // 4294967296 is one above the largest accepted seed. The rows "1:a.png" and "5" carry
  // well-formed values but, unlike the accepted line in OptionValues, come without "--headless".
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},
      {"--frames"},
      {"--frames", "ten"},
      {"--frames", "-3"},
      {"--seed", "4294967296"},
      {"--screenshot", "60"},
      {"--screenshot", "x:a.png"},
      {"--screenshot", "5:"},
      {"--encoding", "utf8"},
      {"--encoding", "cp99999"},
      {"--battle-test", "1", "2", "3"},
      {"--window=yes"},
      {"--screenshot", "1:a.png"},
      {"--frames", "5", "TAVESHRO"},
      {"--game"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseCommandLine(args), ECommandLineError) << args[0];
  }
}

TEST(CommandLine, BattleTestNumbers) {
  // The numbers are the fourth to seventh words, so the two empty strings only keep the places
  // before them. A leading plus sign is accepted.
  const auto words =
      ParseBattleTestWords(ParseCommandLine({"BattleTest", "", "", "5", "0", "-1", "+3"}));
  EXPECT_EQ(words.TroopId, 5);
  EXPECT_EQ(words.Formation, 0);
  EXPECT_EQ(words.Condition, -1);
  EXPECT_EQ(words.TerrainId, 3);
  // Fewer than four numbers, or a word that is not an integer, is an error.
  EXPECT_THROW(ParseBattleTestWords(ParseCommandLine({"BattleTest", "", "", "5", "0", "0"})),
               EQuorinError);
  EXPECT_THROW(ParseBattleTestWords(ParseCommandLine({"BattleTest", "", "", "5", "0", "x", "1"})),
               EQuorinError);
  EXPECT_THROW(
      ParseBattleTestWords(ParseCommandLine({"BattleTest", "", "", "5", "0", "1", "99999999999"})),
      EQuorinError);
}

TEST(StartUp, GameFolderChoiceAndGlobals) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("quorin_startup_" + std::to_string(getpid()));
  fs::create_directories(root / "game");
  fs::create_directories(root / "exe");
  fs::create_directories(root / "empty");
  std::ofstream(root / "game" / "quorin_rt.LDB") << "x";
  const std::string game = (root / "game").string() + "/";
  // The second folder wins when it holds the database file; otherwise the third is used, even
  // though it has none here. Results end in a slash.
  EXPECT_EQ(ChooseGameFolder("", (root / "game").string(), (root / "exe").string()), game);
  EXPECT_EQ(ChooseGameFolder("", (root / "empty").string(), (root / "exe").string()),
            (root / "exe").string() + "/");
  EXPECT_EQ(ChooseGameFolder((root / "empty" / ".." / "game").string(), "", ""), game);

  // The globals outlive a test, so they are reset before use and again at the end.
  Globals().Reset();
  ApplyStartUpGlobals(ParseCommandLine({"TAVESHRO", "HideTitle"}), game);
  EXPECT_EQ(Globals().ProgramFolder, game);
  EXPECT_EQ(Globals().GameFolderName, "game");
  EXPECT_TRUE(Globals().IsTestPlay);
  EXPECT_FALSE(Globals().NotTestPlay);
  EXPECT_FALSE(Globals().IsBattleTest);
  EXPECT_FALSE(Globals().ShowTitle);
  EXPECT_FALSE(Globals().ExeReadOnly);
  Globals().Reset();
  fs::remove_all(root);
}

}  // namespace
}  // namespace quorin
