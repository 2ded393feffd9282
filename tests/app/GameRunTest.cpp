// End-to-end runs of the real program (the main window as the quorin binary
// builds it) over code-built games: each proves that a part of the world is
// connected in the program itself, not only in a test that hands it over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battlers/Actor.h"
#include "effects/ScreenEffects.h"
#include "game/GameState.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Png.h"
#include "maps/MapGenerator.h"
#include "storage/FileData.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/GameRun.h"
#include "tests/support/MovieFixtures.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "windows/GameWindows.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin::testing {
namespace {

// Open ground (5000), a wall (5001) and a damage floor (5002, terrain 2).
constexpr uint16_t kGround = 5000, kWall = 5001, kFloor = 5002;

class GameRunTest : public ::testing::Test {
 protected:
  // One map, the party (Alex, 120 HP) starting at (5, 7) facing right.
  void SetUp() override {
    TLcfPlayerItem& alex = Game.Actor(1);
    alex.Name = "Alex";
    for (int level = 0; level < kCurveLevels; ++level)
      alex.ParameterCurves[static_cast<size_t>(level)] = 120;
    Game.System().SetStartParty({1});
    TLcfChipSetItem& chips = Game.ChipSet(1);
    chips.LowerPassability[kWall - 4982] = 0;
    chips.TerrainTable[kFloor - 4982] = 2;
    Game.Terrain(1).StepSound.FileName = "(OFF)";
    Game.Terrain(2).StepSound.FileName = "(OFF)";
    Game.Map(1, 20, 15).FillLower(kGround).FillUpper(10000);
    Game.StartAt(1, 5, 7);
  }

  // Writes the game and runs it with a hidden title (a new game at once).
  int RunField(TGameRun& run) {
    Game.WriteTo(Dir.Path());
    run.Words = {"", "HideTitle"};
    return run.Run();
  }

  // The hero walks one square to the right (the key held for a few frames
  // once the field is up).
  static std::string StepRight(uint64_t frame) {
    return std::to_string(frame) + " press right\n" + std::to_string(frame + 4) +
           " release right\n";
  }

  static TLcfgSaveData& State(TFormLcfGameMain& form) { return *form.GameState(); }

  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
};

TEST_F(GameRunTest, ADamageFloorHurtsThePartyAndFlashesTheScreen) {
  Game.Terrain(2).Damage = 7;
  Game.Map(1).Lower(6, 7, kFloor).Lower(7, 7, kWall);
  TGameRun run(Dir.Path());
  run.Keys = StepRight(200);
  int32_t hpBefore = 0, hpAfter = 0, heroX = 0, flash = 0;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    TLcfgSaveData& state = State(form);
    const TLcfgPlayerItem* alex = state.PartyInfo.MemberAt(0);
    if (!alex) return;
    if (n == 199) hpBefore = alex->Hp;
    if (n > 200) flash = std::max(flash, state.Screen.CurrentFlashLevel());
    hpAfter = alex->Hp;
    heroX = state.Hero.X;
  };
  ASSERT_EQ(RunField(run), 0);
  EXPECT_EQ(hpBefore, 120);
  EXPECT_EQ(heroX, 6) << "one step onto the floor";
  EXPECT_EQ(hpAfter, 120 - 7);
  EXPECT_GT(flash, 0);
}

TEST_F(GameRunTest, APoisonStateTakesItsTollOnEveryStep) {
  TLcfStatusItem& poison = Game.State(2);
  poison.Name = "Poison";
  poison.HpChangeKind = 0;
  poison.HpStepInterval = 1;
  poison.HpStepAmount = 3;
  TGameRun run(Dir.Path());
  run.Keys = StepRight(200) + StepRight(230);
  int32_t hp = 0, steps = 0, flash = 0;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    TLcfgSaveData& state = State(form);
    TLcfgPlayerItem* alex = state.PartyInfo.MemberAt(0);
    if (!alex) return;
    if (n == 190) alex->AddState(2);  // as the change-state command will
    if (n > 200) flash = std::max(flash, state.Screen.CurrentFlashLevel());
    hp = alex->Hp;
    steps = state.PartyInfo.Steps;
  };
  ASSERT_EQ(RunField(run), 0);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(hp, 120 - 2 * 3);
  EXPECT_GT(flash, 0);
}

TEST_F(GameRunTest, AMapAnimationKeepsRunningForItsFrames) {
  Game.Animation(1).Frames.SetCount(10);  // 20 field frames
  TGameRun run(Dir.Path());
  std::vector<bool> running;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    TLcfgScreen& screen = State(form).Screen;
    if (n == 200) screen.ShowAnimation(1, 10001, false);  // as the show-animation command will
    if (n > 200 && n <= 230) running.push_back(screen.AnimationRunning != 0);
  };
  ASSERT_EQ(RunField(run), 0);
  ASSERT_EQ(running.size(), 30u);
  const auto runningFrames = std::count(running.begin(), running.end(), true);
  EXPECT_GE(runningFrames, 18);  // its twenty frames, not one
  EXPECT_LE(runningFrames, 20);
  EXPECT_FALSE(running.back());
}

TEST_F(GameRunTest, TheTitlesCursorSoundReachesTheSoundDevice) {
  Game.System().CursorSound.FileName = "Cursor";
  Game.WriteTo(Dir.Path());
  std::filesystem::create_directories(Dir.File("Sound"));
  WriteFileBytes(Dir.File("Sound/Cursor.wav"), PcmWave(Tone(440, 0.3, 22050)));
  TGameRun run(Dir.Path());
  run.Keys = "150 press down\n152 release down\n";
  float before = 0, after = 0;
  size_t seen = 0;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain&) {
    if (!run.Output) return;
    const std::vector<float>& samples = run.Output->Recorded();
    float loudest = 0;
    for (size_t i = seen; i < samples.size(); ++i)
      loudest = std::max(loudest, std::fabs(samples[i]));
    seen = samples.size();
    (n < 150 ? before : after) = std::max(n < 150 ? before : after, loudest);
  };
  run.Frames = 200;
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(before, 0.0f) << "nothing plays before the key";
  EXPECT_GT(after, 0.1f) << "the cursor sound is heard";
}

TEST_F(GameRunTest, AGoldWindowShowsThePartysGold) {
  Game.Vocabulary().CurrencyText = "G";
  // A window skin whose text colours are palette index 5.
  Game.System().SystemGraphic = "Skin";
  std::filesystem::create_directories(Dir.File("System"));
  TKireloBitmap skin;
  skin.Allocate(160, 80, 8);
  for (int y = 48; y < 80; ++y)
    for (int x = 0; x < 160; ++x) skin.Row(y)[x] = 5;
  WriteFileBytes(Dir.File("System/Skin.png"), WritePng(skin));
  TGameRun run(Dir.Path());
  std::vector<uint8_t> withGold, withoutGold;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    if (n != 200 && n != 201) return;
    State(form).PartyInfo.Gold = n == 200 ? 4321 : 0;
    TLcfGoldWindow window(form.Windows());
    window.SetupAndRefresh(0, 0, 160, 32, false);
    std::vector<uint8_t>& pixels = n == 200 ? withGold : withoutGold;
    const TKireloSheet& sheet = window.ContentsSheet;
    for (int y = 0; y < sheet.Height(); ++y)
      for (int x = 0; x < sheet.Width(); ++x) pixels.push_back(sheet.Pixel(x, y));
  };
  ASSERT_EQ(RunField(run), 0);
  ASSERT_FALSE(withGold.empty());
  ASSERT_EQ(withGold.size(), withoutGold.size());
  EXPECT_NE(withGold, withoutGold) << "the figures follow the party's gold";
}

TEST_F(GameRunTest, SettingTheFirstVariableTo255ReturnsToTheTitle) {
  TGameRun run(Dir.Path());
  int32_t countAt200 = 0, lowestAfter = -1;
  bool titleAgain = false;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    TLcfgSystem& system = State(form).System;
    if (n == 200) {
      countAt200 = system.FrameCount;
      system.SetVariable(1, 255);  // as a variable command of an event will
    } else if (n > 200) {
      if (lowestAfter < 0 || system.FrameCount < lowestAfter) lowestAfter = system.FrameCount;
      titleAgain = titleAgain || system.SceneNumber == EScene::Title;
    }
  };
  run.Frames = 320;
  ASSERT_EQ(RunField(run), 0);
  EXPECT_GT(countAt200, 20);
  EXPECT_TRUE(titleAgain) << "the run started over at the title";
  EXPECT_LT(lowestAfter, countAt200 / 2) << "the run-time state was reset";
}

TEST_F(GameRunTest, AGeneratedMapIsLaidOutAroundTheHeroOnEveryVisit) {
  // Map 1 is a generated cave of passages: walls of the wall tile, floor of
  // the ground tile. The hero starts on it; later he leaves for map 2 and
  // comes back, as transfer commands will.
  TLcfMap& cave = Game.Map(1).Map();
  cave.Generated = 1;
  cave.GeneratorMode = kGeneratePassages;
  cave.GeneratorFlags = {1, 0, 0, 0, 0, 0};
  cave.GeneratorTiles = {kWall, kWall, kWall, kGround, kGround, kGround};
  Game.Map(2, 20, 15).FillLower(kGround).FillUpper(10000);
  TGameRun run(Dir.Path());
  std::vector<std::vector<uint16_t>> layouts;
  bool ringOpen = true;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    TLcfgSaveData& state = State(form);
    if (n == 200) state.Hero.MoveTo(2, 3, 3);
    if (n == 210) state.Hero.MoveTo(1, 5, 7);
    if (n != 190 && n != 220) return;
    const TLcfMapLayer& lower = WorldLinks().MapFile->Lower;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        ringOpen = ringOpen && lower.CellAt(5 + dx, 7 + dy) == kGround;
    layouts.emplace_back(lower.Cells().begin(), lower.Cells().end());
  };
  ASSERT_EQ(RunField(run), 0);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_TRUE(ringOpen) << "the hero's square and its ring are floor";
  for (const auto& layout : layouts) {
    EXPECT_GT(std::count(layout.begin(), layout.end(), kWall), 0) << "walls were laid out";
    EXPECT_GT(std::count(layout.begin(), layout.end(), kGround), 9) << "and passages";
  }
  EXPECT_NE(layouts[0], layouts[1]) << "a new layout on the second visit";
}

TEST_F(GameRunTest, AMovieFromTheGamesFolderPlaysOverTheFieldAndTheGameGoesOn) {
  Game.WriteTo(Dir.Path());
  std::filesystem::create_directories(Dir.File("Movie"));
  WriteTestMovie(Dir.File("Movie/Intro.mpg"));
  std::filesystem::create_directories(Dir.File("Sound"));
  WriteFileBytes(Dir.File("Sound/Chime.wav"), PcmWave(Tone(880, 0.2, 22050)));
  TGameRun run(Dir.Path());
  bool played = false, missing = true;
  std::string said;
  std::vector<uint16_t> pictures;  // the movie rectangle's centre, frame by frame
  float movieLoudest = 0, chimeLoudest = 0;
  size_t seen = 0;
  uint64_t resumedAt = 0;
  bool fieldAfter = false;
  run.OnFrame = [&](uint64_t n, TFormLcfGameMain& form) {
    const std::vector<float>& samples = run.Output->Recorded();
    float loudest = 0;
    for (size_t i = seen; i < samples.size(); ++i)
      loudest = std::max(loudest, std::fabs(samples[i]));
    seen = samples.size();
    if (n == 200) {
      // As the play-movie command will; the frames of the movie come back here.
      played = GameServices().Movies->PlayMovie("Intro", 40, 30, 64, 48);
      ::testing::internal::CaptureStderr();
      missing = GameServices().Movies->PlayMovie("Nothing", 0, 0, 320, 240);
      said = ::testing::internal::GetCapturedStderr();
      resumedAt = form.Draw().CompletedFrames();
      GameServices().Audio->PlaySound(Dir.File("Sound/Chime.wav"), 100, 100, 50);
    } else if (n > 200 && resumedAt == 0) {
      pictures.push_back(form.Draw().Board().Pixel(72, 54));
      movieLoudest = std::max(movieLoudest, loudest);
    } else if (resumedAt != 0 && n > resumedAt) {
      chimeLoudest = std::max(chimeLoudest, loudest);
      fieldAfter = State(form).System.SceneNumber == EScene::Field;
    }
  };
  run.Words = {"", "HideTitle"};
  ASSERT_EQ(run.Run(), 0);
  EXPECT_TRUE(played);
  EXPECT_FALSE(missing);
  EXPECT_EQ(said, "quorin: movie not played: no movie \"Nothing\" in the folder Movie\n");
  // The pictures in their order, about 20 frames of the game (a third of a second).
  ASSERT_GE(pictures.size(), 19u);
  ASSERT_LE(pictures.size(), 26u);
  // (Black until the first picture, which starts just after the sound.)
  std::vector<int> shown;
  for (uint16_t p : pictures)
    for (int k = 0; k < kMoviePictures; ++k)
      if (NearColour(p, MovieColour(k)) && (shown.empty() || shown.back() != k)) shown.push_back(k);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "every picture in turn";
  EXPECT_GT(movieLoudest, 0.3f) << "the movie's sound is heard";
  EXPECT_GT(chimeLoudest, 0.1f) << "sound effects play again afterwards";
  EXPECT_TRUE(fieldAfter);
}

}  // namespace
}  // namespace quorin::testing
