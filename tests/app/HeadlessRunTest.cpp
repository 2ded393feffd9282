// Runs the quorin binary headless on code-built game folders and checks its
// exit status, its messages and its screenshots.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "database/DataBase.h"
#include "graphics/Sheet.h"
#include "graphics/images/Png.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"

extern char** environ;

namespace quorin {
namespace {

struct TRun {
  int Status = -1;
  std::string Stderr;
  std::string Stdout;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The settings store lives under XDG_CONFIG_HOME: point it into the test's
// folder so no user setting (a runtime package path) leaks in.
TRun RunQuorin(const fixture::TTempDir& dir, std::vector<std::string> args) {
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + dir.Path() + "config", "HOME=" + dir.Path(),
                                  "PATH=/usr/bin:/bin"};
  args.insert(args.begin(), QUORIN_BINARY);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.Stdout = ReadAll(out);
  run.Stderr = ReadAll(err);
  return run;
}

// Writes the sheet as a PNG file.
void WritePicture(const TKireloSheet& sheet, const std::string& path) {
  const std::vector<uint8_t> png = WritePng(sheet.ToBitmap());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The smallest game: one map, the start position and a title picture, red
// on the left half and blue on the right.
std::string WriteGame(const fixture::TTempDir& dir,
                      const std::string& ini = "[Quorin_RT]\nFullPackageFlag=1\n") {
  const std::string game = dir.File("game/");
  std::filesystem::create_directories(game + "Title");
  fixture::TGameBuilder b;
  b.Map(1, 20, 15);
  b.StartAt(1, 3, 4);
  b.System().TitlePicture = "Front";
  b.WriteTo(game);
  std::ofstream(game + "Quorin_RT.ini", std::ios::binary) << ini;
  TKireloSheet title(320, 240);
  title.FillRect(RectOf(0, 0, 160, 240), 1);
  title.FillRect(RectOf(160, 0, 160, 240), 2);
  title.SetPaletteEntry(1, 255, 0, 0);
  title.SetPaletteEntry(2, 0, 0, 255);
  WritePicture(title, game + "Title/Front.png");
  return game;
}

struct TShot {
  TKireloBitmap Bitmap;
  // True when the pixel has these 8-bit channels.
  bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const {
    const uint8_t* p = Bitmap.Row(y) + 3 * x;
    return p[0] == r && p[1] == g && p[2] == b;
  }
  // Pixels of that colour in the rectangle.
  int Count(const TRect& rect, uint8_t r, uint8_t g, uint8_t b) const {
    int n = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) n += Is(x, y, r, g, b);
    return n;
  }
};

TShot ReadShot(const std::string& file) {
  const std::string bytes = ReadAll(file);
  TShot shot;
  shot.Bitmap = ReadPng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return shot;
}

TEST(HeadlessRun, RunsTheFramesAndWritesTheScreenshot) {
  fixture::TTempDir dir;
  const std::string game = WriteGame(dir);
  const std::string shot = dir.File("a.png");
  const TRun run = RunQuorin(
      dir, {"--headless", "--game", game, "--frames", "120", "--screenshot", "60:" + shot});
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  // The title has faded in by frame 60.
  const TShot title = ReadShot(shot);
  ASSERT_EQ(title.Bitmap.Width, 320);
  ASSERT_EQ(title.Bitmap.Height, 240);
  EXPECT_TRUE(title.Is(0, 0, 255, 0, 0));
  EXPECT_TRUE(title.Is(159, 239, 255, 0, 0));
  EXPECT_TRUE(title.Is(160, 0, 0, 0, 255));
  EXPECT_TRUE(title.Is(319, 239, 0, 0, 255));
}

// A game whose villager stands below the hero's start and says "Hi", with a
// window skin of a blue background, a white frame and yellow text.
std::string WriteTalkingGame(const fixture::TTempDir& dir) {
  const std::string game = dir.File("game/");
  std::filesystem::create_directories(game + "System");
  fixture::TGameBuilder b;
  b.System().SystemGraphic = "Skin";
  b.Actor(1).Name = "Alex";
  b.System().SetStartParty({1});
  TLcfEventPageItem& page = b.Map(1, 20, 15).Event(1, 3, 5, "Villager").Page(1);
  page.Layer = 1;
  fixture::TScript(page.Commands).Line(10110, {}, "Hi");
  b.StartAt(1, 3, 4);
  b.WriteTo(game);
  std::ofstream(game + "Quorin_RT.ini", std::ios::binary) << "[Quorin_RT]\nFullPackageFlag=1\n";
  TKireloSheet skin(160, 80);
  skin.FillRect(RectOf(0, 0, 32, 32), 1);
  skin.FillRect(RectOf(32, 0, 32, 32), 2);
  skin.FillRect(RectOf(0, 48, 16, 16), 3);
  skin.SetPaletteEntry(1, 0, 0, 255);
  skin.SetPaletteEntry(2, 255, 255, 255);
  skin.SetPaletteEntry(3, 255, 255, 0);
  WritePicture(skin, game + "System/Skin.png");
  return game;
}

TEST(HeadlessRun, TheHeroSpeaksToAVillagerAndARestartHidesTheMessage) {
  fixture::TTempDir dir;
  const std::string game = WriteTalkingGame(dir);
  // The field starts after the start-up's frames (about 125). The hero faces
  // the villager: speak, dismiss, speak again, then restart.
  std::ofstream(dir.File("keys.txt")) << "150 press decision\n151 release decision\n"
                                         "230 press decision\n231 release decision\n"
                                         "290 press decision\n291 release decision\n"
                                         "350 press F12\n351 release F12\n";
  std::vector<std::string> args = {"--headless", "--game", game,      "--hide-title",
                                   "--frames",   "520",    "--input", dir.File("keys.txt")};
  const auto shoot = [&](int frame, const std::string& name) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(frame) + ":" + dir.File(name));
  };
  shoot(210, "talk.png");
  shoot(270, "after.png");
  shoot(340, "again.png");
  // Every frame of the new run: the window must not come back, not even
  // closing.
  for (int frame = 352; frame < 520; ++frame)
    shoot(frame, "restart" + std::to_string(frame) + ".png");
  const TRun run = RunQuorin(dir, args);
  ASSERT_EQ(run.Status, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");

  const TShot talk = ReadShot(dir.File("talk.png"));
  ASSERT_EQ(talk.Bitmap.Width, 320);
  // The window fills the bottom third: blue inside, the white frame at its
  // corner, the map above it.
  EXPECT_TRUE(talk.Is(160, 200, 0, 0, 255));
  EXPECT_TRUE(talk.Is(0, 160, 255, 255, 255));
  EXPECT_FALSE(talk.Is(160, 100, 0, 0, 255));
  // "Hi" is typed in yellow in the first two glyph cells of the first line,
  // and nothing is written after it.
  EXPECT_GT(talk.Count(RectOf(8, 170, 12, 12), 255, 255, 0), 4);
  EXPECT_EQ(talk.Count(RectOf(20, 168, 280, 16), 255, 255, 0), 0);

  const TShot after = ReadShot(dir.File("after.png"));
  EXPECT_FALSE(after.Is(160, 200, 0, 0, 255));  // dismissed
  const TShot again = ReadShot(dir.File("again.png"));
  EXPECT_TRUE(again.Is(160, 200, 0, 0, 255));
  for (int frame = 352; frame < 520; ++frame) {
    const TShot restart = ReadShot(dir.File("restart" + std::to_string(frame) + ".png"));
    EXPECT_EQ(restart.Count(RectOf(0, 160, 320, 80), 0, 0, 255), 0) << frame;
  }
}

TEST(HeadlessRun, F12ReturnsToTheTitle) {
  fixture::TTempDir dir;
  const std::string game = WriteGame(dir);
  // A new game from the title, a few steps on the field, then F12.
  std::ofstream(dir.File("keys.txt")) << "# start, walk a little, restart\n"
                                         "100 press decision\n101 release decision\n"
                                         "150 press down\n160 release down\n"
                                         "200 press F12\n201 release F12\n";
  const TRun run = RunQuorin(
      dir, {"--headless", "--game", game, "--frames", "300", "--input", dir.File("keys.txt"),
            "--update-cost", "5", "--seed", "7", "--screenshot", "190:" + dir.File("field.png"),
            "--screenshot", "290:" + dir.File("title.png")});
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  // The field of this game has no tiles to show: the title picture is gone.
  const TShot field = ReadShot(dir.File("field.png"));
  ASSERT_EQ(field.Bitmap.Width, 320);
  EXPECT_FALSE(field.Is(0, 0, 255, 0, 0));
  const TShot title = ReadShot(dir.File("title.png"));
  ASSERT_EQ(title.Bitmap.Width, 320);
  EXPECT_TRUE(title.Is(0, 0, 255, 0, 0));
  EXPECT_TRUE(title.Is(319, 239, 0, 0, 255));
}

TEST(HeadlessRun, NoAudioSaysNothingAboutSound) {
  fixture::TTempDir dir;
  const std::string game = WriteGame(dir);
  const TRun run = RunQuorin(dir, {"--headless", "--no-audio", "--game", game, "--frames", "30"});
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
}

// The bundled demo game, which the build writes into the build tree.
std::string DemoGame() {
  const char* binary = std::getenv("QUORIN_BINARY_DIR");
  const std::string folder = std::string(binary ? binary : ".") + "/demo/";
  return std::filesystem::exists(folder + "Quorin_RT.ldb") ? folder : std::string();
}

TEST(HeadlessRun, ScriptedTapReachesTheGameAndRunsRepeatExactly) {
  const std::string demo = DemoGame();
  if (demo.empty()) GTEST_SKIP() << "demo game not built";
  fixture::TTempDir dir;
  // A press and a release on the same frame on the title: a new game starts.
  std::ofstream(dir.File("tap.txt")) << "160 press decision\n160 release decision\n";
  const auto run = [&](const std::string& name, bool tap) {
    std::vector<std::string> args = {"--headless", "--game",       demo,
                                     "--frames",   "300",          "--seed",
                                     "5",          "--screenshot", "290:" + dir.File(name)};
    if (tap) {
      args.push_back("--input");
      args.push_back(dir.File("tap.txt"));
    }
    const TRun r = RunQuorin(dir, args);
    EXPECT_EQ(r.Status, 0) << r.Stderr;
    return ReadAll(dir.File(name));
  };
  const std::string title = run("title.png", false);
  const std::string field = run("field.png", true);
  const std::string again = run("again.png", true);
  ASSERT_FALSE(title.empty());
  EXPECT_NE(title, field);
  EXPECT_EQ(field, again);
}

// The demo game with its title commands and a few names in another code
// page: the player guesses the page from the names and draws the commands
// with that page's glyphs, exactly as when the page is given.
TEST(HeadlessRun, TextOfAnyCodePage) {
  const std::string demo = DemoGame();
  if (demo.empty()) GTEST_SKIP() << "demo game not built";
  const struct {
    const char* Page;
    std::vector<std::string> Names;  // in that page: commands, then names
  } cases[] = {
      // "Новая игра", "Продолжить", "Выход"; "Зелье", "Воин", "Восстанавливает 50 HP."
      {"cp1251",
       {"\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0", "\xCF\xF0\xEE\xE4\xEE\xEB\xE6\xE8\xF2\xFC",
        "\xC2\xFB\xF5\xEE\xE4", "\xC7\xE5\xEB\xFC\xE5", "\xC2\xEE\xE8\xED",
        "\xC2\xEE\xF1\xF1\xF2\xE0\xED\xE0\xE2\xEB\xE8\xE2\xE0\xE5\xF2 50 HP."}},
      // "새 게임", "계속", "종료"; "포션", "전사", "HP를 50 회복한다."
      {"cp949",
       {"\xBB\xF5 \xB0\xD4\xC0\xD3", "\xB0\xE8\xBC\xD3", "\xC1\xBE\xB7\xE1", "\xC6\xF7\xBC\xC7",
        "\xC0\xFC\xBB\xE7", "HP\xB8\xA6 50 \xC8\xB8\xBA\xB9\xC7\xD1\xB4\xD9."}},
  };
  for (const auto& c : cases) {
    fixture::TTempDir dir;
    const std::string game = dir.File("game/");
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    TLcfDataBase db;
    db.LoadFile(game + "Quorin_RT.ldb");
    db.Vocabulary.NewGameCommand = c.Names[0];
    db.Vocabulary.ContinueCommand = c.Names[1];
    db.Vocabulary.QuitCommand = c.Names[2];
    db.Item.ByID(1).Name = c.Names[3];
    db.Player.ByID(1).Name = c.Names[4];
    db.Item.ByID(1).Description = c.Names[5];
    db.SaveFile(game + "Quorin_RT.ldb");
    const auto shot = [&](const std::string& name, std::vector<std::string> extra) {
      std::vector<std::string> args = {"--headless", "--game",       game,
                                       "--frames",   "80",           "--seed",
                                       "3",          "--screenshot", "70:" + dir.File(name)};
      args.insert(args.end(), extra.begin(), extra.end());
      const TRun run = RunQuorin(dir, args);
      EXPECT_EQ(run.Status, 0) << c.Page << ": " << run.Stderr;
      return ReadAll(dir.File(name));
    };
    const std::string guessed = shot("guessed.png", {});
    const std::string given = shot("given.png", {"--encoding", c.Page});
    const std::string western = shot("western.png", {"--encoding", "cp1252"});
    ASSERT_FALSE(guessed.empty()) << c.Page;
    EXPECT_EQ(guessed, given) << c.Page;
    EXPECT_NE(guessed, western) << c.Page;
  }
}

TEST(HeadlessRun, FailuresExitWithOne) {
  struct TCase {
    const char* what;
    std::string ini;
    bool removeDatabase;
    std::vector<std::string> extra;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"missing database", "[Quorin_RT]\nFullPackageFlag=1\n", true, {}, "Quorin_RT.ldb"},
      {"no runtime package",
       "[Quorin_RT]\nGameTitle=X\n",
       false,
       {},
       "RunTime Package not found. Install Pakvel.exe"},
      {"battle test with too few words",
       "[Quorin_RT]\nFullPackageFlag=1\n",
       false,
       {"BattleTest", "", "Window", "5", "0"},
       "Battle test"},
      {"bad input script",
       "[Quorin_RT]\nFullPackageFlag=1\n",
       false,
       {"--input", "keys.txt"},
       "input script line 2"},
      {"screenshot after the end",
       "[Quorin_RT]\nFullPackageFlag=1\n",
       false,
       {"--screenshot", "500:late.png"},
       "screenshot 500:late.png not taken"},
  };
  for (const auto& c : cases) {
    fixture::TTempDir dir;
    const std::string game = WriteGame(dir, c.ini);
    if (c.removeDatabase) std::filesystem::remove(game + "Quorin_RT.ldb");
    std::ofstream(dir.File("keys.txt")) << "1 press decision\n2 prod decision\n";
    std::vector<std::string> args = {"--headless", "--game", game, "--frames", "60"};
    for (std::string a : c.extra) {
      if (a == "keys.txt" || a == "late.png") a = dir.File(a);
      args.push_back(a);
    }
    const TRun run = RunQuorin(dir, args);
    EXPECT_EQ(run.Status, 1) << c.what << ": " << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << c.what << ": " << run.Stderr;
  }
}

// Game data no editor writes, played in the real program: a title picture
// named by a path outside the game folder opens nothing and ends the game
// with the error that names it; a map file of 3 GB is refused from its size;
// characters at the ends of 32 bits walk on without fault.
TEST(HeadlessRun, HostileGameData) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct TCase {
    const char* what;
    std::function<void(fixture::TGameBuilder&, const fixture::TTempDir&)> build;
    std::function<void(const std::string& game)> after;
    bool hideTitle;
    int status;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"a title picture outside the game folder",
       [](fixture::TGameBuilder& b, const fixture::TTempDir& dir) {
         b.System().TitlePicture = dir.File("game/Title/Front");
       },
       {},
       false,
       1,
       "Cannot find image \"Title\\"},
      {"a map file of 3 GB",
       {},
       [](const std::string& game) {
         std::filesystem::resize_file(game + "Map0001.lmu", uint64_t{3} << 30);
       },
       true,
       1,
       "more than a file of its kind can hold"},
      {"characters at the ends of 32 bits",
       [&](fixture::TGameBuilder& b, const fixture::TTempDir&) {
         b.StartAt(1, kMax, kMin);
         b.VehicleAt(1, 1, kMin, kMax);
         TLcfEventPageItem& page = b.Map(1, 20, 15).Event(1, kMin, kMin, "Far").Page(1);
         page.MoveType = 1;  // at random
         page.MoveFrequency = 8;
       },
       {},
       true,
       0,
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TTempDir dir;
    const std::string game = WriteGame(dir);
    if (c.build) {
      fixture::TGameBuilder b;
      b.Map(1, 20, 15);
      b.StartAt(1, 3, 4);
      b.System().TitlePicture = "Front";
      c.build(b, dir);
      b.WriteTo(game);
    }
    if (c.after) c.after(game);
    std::ofstream(dir.File("keys.txt")) << "10 press left\n150 release left\n150 press up\n";
    std::vector<std::string> args = {
        "--headless", "--game", game, "--frames", "240", "--input", dir.File("keys.txt")};
    if (c.hideTitle) args.push_back("--hide-title");
    const TRun run = RunQuorin(dir, args);
    EXPECT_EQ(run.Status, c.status) << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << run.Stderr;
  }
}

TEST(HeadlessRun, RuntimePackageFromTheUserSettings) {
  fixture::TTempDir dir;
  const std::string game = WriteGame(dir, "[Quorin_RT]\n");
  std::filesystem::create_directories(dir.File("rtp"));
  std::filesystem::create_directories(dir.File("config/quorin"));
  std::ofstream(dir.File("config/quorin/settings.ini"))
      << "[Software\\Mirathel\\Velquor]\nRuntimePackagePath=" << dir.File("rtp") << "\n";
  const TRun run = RunQuorin(dir, {"--headless", "--game", game, "--frames", "30"});
  EXPECT_EQ(run.Status, 0) << run.Stderr;
}

TEST(HeadlessRun, TitleFromTheSettingsFileCaptionsTheErrorBox) {
  fixture::TTempDir dir;
  // Windows-1252 title: the caption comes out as UTF-8.
  const std::string game = WriteGame(dir, "[Quorin_RT]\nGameTitle = Caf\xE9 \nFullPackageFlag=1\n");
  std::filesystem::remove(game + "Quorin_RT.ldb");
  const TRun run = RunQuorin(dir, {"--headless", "--game", game});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Stderr.rfind("Caf\xC3\xA9: ", 0), 0u) << run.Stderr;
}

// The first command of the README, which the usage repeats.
std::string ReadmeFirstCommand() {
  const char* source = std::getenv("QUORIN_SOURCE_DIR");
  std::istringstream readme(ReadAll(std::string(source ? source : ".") + "/README.md"));
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("    ", 0) == 0) return line.substr(4);
  }
  return {};
}

// No game folder given and none in the current directory (the test's) or
// beside the program: one paragraph on how to name one, and status 2.
TEST(HeadlessRun, NoGameGivesTheUsage) {
  const std::string command = ReadmeFirstCommand();
  ASSERT_EQ(command, "quorin --game /path/to/game --window");
  fixture::TTempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--headless", "--frames", "5"}}) {
    const TRun run = RunQuorin(dir, args);
    EXPECT_EQ(run.Status, 2) << run.Stderr;
    EXPECT_NE(run.Stderr.find("'" + command + "'"), std::string::npos) << run.Stderr;
    EXPECT_EQ(run.Stderr.find("\n"), run.Stderr.size() - 1) << "one paragraph: " << run.Stderr;
    EXPECT_EQ(run.Stdout, "");
  }
}

TEST(HeadlessRun, CommandLineUsage) {
  fixture::TTempDir dir;
  TRun run = RunQuorin(dir, {"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Stdout.find("--screenshot FRAME:FILE.png"), std::string::npos);
  run = RunQuorin(dir, {"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Stdout.rfind("quorin ", 0), 0u);
  run = RunQuorin(dir, {"--headless", "--frames"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Stderr.find("--frames needs a value"), std::string::npos);
}

}  // namespace
}  // namespace quorin
