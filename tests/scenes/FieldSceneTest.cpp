#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "battlers/Actor.h"
#include "database/CommonEvent.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "tests/support/SceneFixture.h"
#include "world/PartyInfo.h"

namespace quorin::testing {
namespace {

// A sheet of one colour (palette index 1).
void Paint(TKireloSheet& sheet, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  sheet.SetSize(width, height);
  sheet.FillRect(sheet.GetRect(), uint8_t{1});
  sheet.SetPaletteEntry(1, r, g, b);
  sheet.UpdateColors();
}

constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kYellow = 0xFFE0;

class FieldSceneTest : public TSceneTest {
 protected:
  // Loads the game and starts a new one on sheets of plain colours: the
  // character sheets "Red" and "Yellow" in their colour (any other green),
  // every tile blue.
  void StartOnPlainColours() {
    Load();
    World->CharSets.SetLoader([](TKireloSheet& sheet, const std::string& name) {
      const bool red = name == "Red", yellow = name == "Yellow";
      Paint(sheet, 288, 256, red || yellow ? 255 : 0, red ? 0 : 255, 0);
    });
    World->StartNewGame();
    TKireloSheet chips;
    Paint(chips, 480, 256, 0, 0, 255);
    World->ChipSet.AdoptSheet(chips, "Blue");
  }
};

TEST_F(FieldSceneTest, DrawOrderBelowSameLevelTilesAboveAndOverhead) {
  auto map = OpenMap(1);
  Game.Actor(1).SpriteName = "Red";
  map.Event(1, 5, 5).Page(1).CharsetName = "Green";  // below the hero, same square
  map.Event(1, 5, 5).Page(1).Layer = 0;
  map.Event(2, 6, 5).Page(1).CharsetName = "Yellow";  // above the characters
  map.Event(2, 6, 5).Page(1).Layer = 2;
  map.Event(3, 8, 5).Page(1).CharsetName = "Green";  // same level, under an upper tile
  map.Event(3, 8, 5).Page(1).Layer = 1;
  map.Upper(8, 5, 10001);
  Game.ChipSet(1).UpperPassability[1] = 16 | 15;  // drawn above the characters
  // The test sheet has no empty tile: the plain upper tile is drawn below.
  Game.ChipSet(1).UpperPassability[0] = 15;
  Game.StartAt(1, 5, 5);
  StartOnPlainColours();
  Frame();

  const TKireloBoard& board = H.draw->Board();
  const int y = Hero().ScreenY() - 8;
  EXPECT_EQ(board.Pixel(Hero().ScreenX(), y), kRed);  // over the green event below it
  EXPECT_EQ(board.Pixel(6 * 16 + 12, y), kYellow);    // the overhead event over the hero
  EXPECT_EQ(board.Pixel(8 * 16 + 8, y), kBlue);       // the above tile hides event 3
  EXPECT_EQ(board.Pixel(12 * 16, 12 * 16), kBlue);    // plain ground
}

TEST_F(FieldSceneTest, SameLevelCharactersSortByRowWithTheHeroLast) {
  auto map = OpenMap(1);
  for (int id : {1, 2, 3}) map.Event(id, 3 + id, id == 3 ? 4 : 5).Page(1).Layer = 1;
  map.Event(4, 9, 5).Page(1).Layer = 0;
  map.Event(5, 10, 5).Page(1).Layer = 2;
  Game.StartAt(1, 2, 5);
  StartField();
  const auto same = Field.SortedLayer(1);
  ASSERT_EQ(same.size(), 4u);  // three events and the hero; no vehicle on this map
  EXPECT_EQ(same[0]->ID, 3);   // the row above first
  EXPECT_EQ(same[1]->ID, 1);
  EXPECT_EQ(same[2]->ID, 2);
  EXPECT_EQ(same[3], &Hero());  // after the events of its row, though further left
  EXPECT_EQ(Field.SortedLayer(0).size(), 1u);
  EXPECT_EQ(Field.SortedLayer(2).size(), 1u);
}

// The hero's look is the party leader's as it is now, and a hidden hero is
// not drawn at all.
TEST_F(FieldSceneTest, TheHeroShowsTheLeadersCurrentSpriteUnlessHidden) {
  OpenMap(1);
  Game.Actor(1).SpriteName = "Red";
  // The plain upper tile lies below the hero (the table is written only
  // when an entry beside the first one differs too).
  Game.ChipSet(1).UpperPassability[0] = 15;
  Game.ChipSet(1).UpperPassability[1] = 16 | 15;
  Game.StartAt(1, 5, 5);
  StartOnPlainColours();
  Frame();
  const TKireloBoard& board = H.draw->Board();
  const auto heroPixel = [&] { return board.Pixel(Hero().ScreenX(), Hero().ScreenY() - 8); };
  EXPECT_EQ(heroPixel(), kRed);
  // An event changes the leader's sprite; the hero follows at its refresh.
  SaveData().PartyInfo.MemberAt(0)->SetSprite("Yellow", 0, false);
  Hero().RefreshGraphic();
  Frame();
  EXPECT_EQ(heroPixel(), kYellow);
  Hero().Hidden = 1;
  Frame();
  EXPECT_EQ(heroPixel(), kBlue);
}

TEST_F(FieldSceneTest, TheFirstUpdateFadesInAndTransfersWithinAMapKeepPictures) {
  OpenMap(1);
  OpenMap(2);
  Game.StartAt(1, 3, 3);
  StartField();
  H.draw->Board().SetBrightness(0);
  Frame();
  EXPECT_TRUE(Field.FadedIn);
  EXPECT_EQ(H.draw->Board().Brightness(), 100);

  SaveData().Pictures.Picture(1)->FileName = "Sun";
  Field.Sequences().RequestTransfer(1, 10, 8, 4);
  Frame();
  EXPECT_FALSE(Field.Sequences().TransferPending());
  EXPECT_EQ(Hero().X, 10);
  EXPECT_EQ(Hero().Direction, dir::kLeft);
  EXPECT_EQ(SaveData().Pictures.Picture(1)->FileName, "Sun");

  // A flash survives a move within the map but not a change of map: the
  // new map comes in unflashed.
  SaveData().Screen.Flash(31, 31, 31, 31, 60, 0);
  Field.Sequences().RequestTransfer(1, 9, 8, 4);
  Frame();
  EXPECT_GT(SaveData().Screen.CurrentFlashLevel(), 0);
  Field.Sequences().RequestTransfer(2, 4, 4, 3);
  Frame();
  EXPECT_EQ(World->Map.EnteredMapId(), 2);
  EXPECT_EQ(Hero().Direction, dir::kDown);
  EXPECT_EQ(SaveData().Pictures.Picture(1)->FileName, "");
  EXPECT_EQ(SaveData().Screen.CurrentFlashLevel(), 0);
}

TEST_F(FieldSceneTest, TeleportEraseTwentyNeitherErasesNorShowsTheScreen) {
  OpenMap(1);
  OpenMap(2);
  Game.StartAt(1, 3, 3);
  Game.System().TeleportEraseTransition = 20;
  StartField();
  Frame();
  const uint64_t before = FramesShown();
  Field.Sequences().RequestTransfer(2, 1, 1, 0);
  Field.Sequences().PerformTransfer();
  EXPECT_EQ(FramesShown(), before);  // no frames of an erase or a show
  EXPECT_EQ(Hero().MapID, 2);

  System().SetTransition(0, 0);  // fade out and in
  Field.Sequences().RequestTransfer(1, 1, 1, 0);
  Field.Sequences().PerformTransfer();
  EXPECT_GT(FramesShown(), before);
  EXPECT_EQ(H.draw->Board().Brightness(), 100);
}

// The field scene with its zoom centre in reach.
class TZoomProbe : public TLcfFieldScene {
 public:
  using TLcfFieldScene::TLcfFieldScene;
  using TLcfFieldScene::ZoomCentre;
};

TEST_F(FieldSceneTest, TheZoomCentresOnTheHerosScreenPosition) {
  OpenMap(1);
  Game.StartAt(1, 10, 7);
  StartField();
  Frame();
  // The 20 x 15 map fills the screen, so the view stays at (0, 0): the hero
  // stands at (10 * 16 + 8, 7 * 16 + 16). The transition itself moves the
  // centre up by 8 pixels.
  TZoomProbe probe(*H.draw, H.input);
  int x = 0, y = 0;
  probe.ZoomCentre(x, y);
  EXPECT_EQ(x, 168);
  EXPECT_EQ(y, 128);
}

// A parallel common event that asks for a second transfer the first time
// it runs after the hero arrived on map 2.
class TTransferOnce : public IEventScripter {
 public:
  bool HasScript() const override { return true; }
  void Load(const TLcfEventScriptList&, int32_t) override {}
  void RunFrame() override {
    const TLcfgParty* hero = WorldLinks().Hero;
    if (!done_ && hero && hero->MapID == 2) {
      done_ = true;
      WorldLinks().Field->RequestTransfer(3, 7, 7, 0);
    }
  }
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  bool done_ = false;
};

TEST_F(FieldSceneTest, ATransferRequestedWhileEventsRefreshIsCarriedOutInTheSameCall) {
  SetScripterFactory([] { return std::make_unique<TTransferOnce>(); });
  OpenMap(1);
  OpenMap(2);
  OpenMap(3);
  TLcfCommonEventItem& parallel = Game.CommonEvent(1);
  parallel.Trigger = TLcfCommonEventItem::kParallel;
  fixture::TScript(parallel.Commands).Line(10110, {}, "x");
  Game.StartAt(1, 3, 3);
  StartField();
  Field.Sequences().RequestTransfer(2, 1, 1, 0);
  Field.Sequences().PerformTransfer();
  EXPECT_EQ(Hero().MapID, 3);
  EXPECT_EQ(Hero().X, 7);
  EXPECT_FALSE(Field.Sequences().TransferPending());
}

TEST_F(FieldSceneTest, BattleStartRollsTheConditionFromTheTerrain) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  TLcfGroundItem& sea = Game.Terrain(2);
  sea.SpecialConditions = 8;  // only the pincer attack is enabled
  sea.PincerChance = 100;
  StartField();
  Frame();
  struct TCase {
    int32_t terrain, condition, expected;
  };
  const TCase cases[] = {{2, 0, 4}, {1, 0, 0}, {2, 1, 1}, {0, 0, 0}};
  for (const TCase& c : cases) {
    System().SceneNumber = EScene::Field;
    WorldLinks().Battle.TerrainId = c.terrain;
    WorldLinks().Battle.Condition = c.condition;
    Field.Sequences().StartBattle();
    EXPECT_EQ(System().SceneNumber, EScene::Battle);
    EXPECT_EQ(WorldLinks().Battle.Condition, c.expected) << "terrain " << c.terrain;
  }
}

TEST_F(FieldSceneTest, BattleStartStopsTheSoundEffectsThenPlaysItsSoundAndMusic) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  Game.System().BattleStartSound.FileName = "Clash";
  Game.System().BattleMusic.FileName = "Fight";
  StartField();
  for (const char* file : {"Sound/Clash.wav", "Music/Fight.mid"}) {
    std::filesystem::create_directories(std::filesystem::path(Dir.File(file)).parent_path());
    std::ofstream(Dir.File(file)) << "x";
  }
  InvalidateAssetCache();
  Frame();
  std::vector<std::string>& calls = Headless.Audio.Calls;
  calls.clear();
  Field.Sequences().StartBattle();
  const auto at = [&calls](const std::string& start) {
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(start, 0) == 0; });
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
  };
  ASSERT_GE(at("stop sounds"), 0);
  ASSERT_GE(at("sound "), 0);
  EXPECT_LT(at("stop sounds"), at("sound "));
  EXPECT_NE(calls[static_cast<size_t>(at("sound "))].find("Clash"), std::string::npos);
  EXPECT_LT(at("sound "), at("play "));
  EXPECT_NE(calls[static_cast<size_t>(at("play "))].find("Fight"), std::string::npos);
}

TEST_F(FieldSceneTest, APartyWithoutLivingMembersEndsTheGame) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  StartField();
  Frame();
  Field.Sequences().CheckGameOver();
  Frame();
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  SaveData().PartyInfo.MemberAt(0)->Hp = 0;
  Field.Sequences().CheckGameOver();
  EXPECT_EQ(System().SceneNumber, EScene::Field) << "carried out at the end of the frame";
  Frame();
  EXPECT_EQ(System().SceneNumber, EScene::GameOver);
  EXPECT_EQ(H.draw->Board().Brightness(), 0);
}

// A message window that takes two of its updates to close.
class TClosingMessage final : public IFieldMessageWindow {
 public:
  bool IsIdle() const override { return closing_ == 0; }
  bool IsShown() const override { return closing_ > 0; }
  int State() const override { return 0; }
  void ClearKeepOpen() override {}
  void Close() override { closing_ = 2; }
  bool IsAtTop() const override { return false; }
  void Update() override {
    if (closing_ > 0) --closing_;
  }
  void Draw() override {}

 private:
  int closing_ = 0;
};

// The map's interpreter running a script that knocks the party out in its
// first frame and asks for the game over, as a damage command will.
class TKnockOutScripter final : public IMapScripter {
 public:
  bool IsRunning() const override { return false; }
  void RunFrame() override {
    ++Depth;
    MaxDepth = std::max(MaxDepth, Depth);
    if (++Runs == 1) {
      SaveData().PartyInfo.MemberAt(0)->Hp = 0;
      WorldLinks().Field->CheckGameOver();
      MusicWhenAsked = SaveData().System.Music[TLcfgSystem::kCurrentMusic].FileName;
    }
    --Depth;
  }
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }
  int Depth = 0, MaxDepth = 0, Runs = 0;
  std::string MusicWhenAsked;
};

TEST_F(FieldSceneTest, TheGameOverWaitsForTheMessageWindowInTheFieldsOwnFrames) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  Game.System().GameOverMusic.FileName = "Doom";
  StartField();
  Frame();
  TClosingMessage message;
  TKnockOutScripter scripter;
  WorldLinks().MessageWindow.Set(message);
  WorldLinks().MapScripter.Set(scripter);
  const uint64_t before = FramesShown();
  Frame();  // asked; the window starts closing
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  EXPECT_TRUE(Field.Sequences().GameOverPending());
  EXPECT_NE(scripter.MusicWhenAsked, "Doom") << "nothing of the game over inside the command";
  Frame();  // still closing
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  Frame();  // closed: the game ends at the end of this frame
  EXPECT_EQ(System().SceneNumber, EScene::GameOver);
  EXPECT_EQ(System().Music[TLcfgSystem::kCurrentMusic].FileName, "Doom");
  EXPECT_EQ(H.draw->Board().Brightness(), 0);
  EXPECT_EQ(scripter.MaxDepth, 1) << "the field's update never ran inside itself";
  EXPECT_EQ(scripter.Runs, 3);
  EXPECT_GT(FramesShown() - before, 3u);  // the three frames and the fade
  Headless.Install();
  World->Link(Field);
}

TEST_F(FieldSceneTest, LeavingTheFieldFadesOutAtTheEndOfTheUpdate) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  StartField();
  Frame();
  Hold(kEscape);  // the menu key
  Frames(2);
  EXPECT_EQ(System().SceneNumber, EScene::Menu);
  EXPECT_FALSE(Field.FadedIn);
  EXPECT_EQ(H.draw->Board().Brightness(), 0);
}

TEST_F(FieldSceneTest, ThePanoramaShowsThroughLowerTilesThatLetTheBackgroundShow) {
  OpenMap(1).Lower(2, 2, kBlock);
  Game.StartAt(1, 10, 10);
  StartField();
  TKireloSheet chips;
  Paint(chips, 480, 256, 0, 0, 255);
  chips.FillRect(RectOf(208, 0, 16, 16), uint8_t{0});    // lower tile 5001 is see-through
  chips.FillRect(RectOf(288, 128, 16, 16), uint8_t{0});  // upper tile 10000 is empty
  World->ChipSet.AdoptSheet(chips, "Blue");
  ASSERT_FALSE(World->ChipSet.IsTileOpaque(kBlock));
  TLcfgPanorama& panorama = World->Panorama;
  Paint(panorama.Sheet, 32, 32, 255, 0, 0);
  panorama.Sheet.FillRect(RectOf(8, 0, 24, 32), uint8_t{2});
  panorama.Sheet.SetPaletteEntry(2, 255, 255, 0);
  panorama.Sheet.UpdateColors();
  panorama.Width = panorama.Height = 16;
  panorama.X = panorama.Y = 0;
  Frame();
  ASSERT_EQ(World->Map.ViewX, 0);
  const TKireloBoard& board = H.draw->Board();
  EXPECT_EQ(board.Pixel(2 * 16 + 1, 2 * 16 + 1), kRed);      // piece column 1 of the sheet
  EXPECT_EQ(board.Pixel(2 * 16 + 12, 2 * 16 + 1), kYellow);  // column 12
  EXPECT_EQ(board.Pixel(3 * 16 + 1, 2 * 16 + 1), kBlue);     // an opaque tile beside it
}

TEST_F(FieldSceneTest, AnEncounterRolledOnAStepStartsTheBattleFromTheField) {
  // One step per encounter at a rate of 100: the first step's chance is
  // 100 x 2 / 1 per cent, so the roll cannot fail.
  auto& map = OpenMap(1).Encounter(1);
  map.Entry().EncounterSteps = 1;
  Game.Troop(1).Name = "Slimes";
  Game.StartAt(1, 5, 5);
  StartField();
  Frame();
  Hold(kKeyRight);
  for (int i = 0; i < 60 && System().SceneNumber == EScene::Field; ++i) Frame();
  EXPECT_EQ(System().SceneNumber, EScene::Battle);
  EXPECT_EQ(WorldLinks().Battle.TroopId, 1);
  EXPECT_EQ(Hero().X, 6);  // one step taken
  EXPECT_EQ(Hero().EncounterCounter, 0);
  EXPECT_FALSE(Field.FadedIn);
}

// Logs what runs, in order: parallel scripts by owner, the message window
// and the map's interpreter.
struct TOrderLog {
  std::vector<std::string> Entries;
};

class TLoggingScripter : public IEventScripter {
 public:
  explicit TLoggingScripter(TOrderLog& log) : log_(log) {}
  bool HasScript() const override { return owner_ >= 0; }
  void Load(const TLcfEventScriptList&, int32_t owner) override { owner_ = owner; }
  void RunFrame() override { log_.Entries.push_back(owner_ == 0 ? "common" : "event"); }
  void Reset() override { owner_ = -1; }
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  TOrderLog& log_;
  int32_t owner_ = -1;
};

class TLoggingMessage : public IFieldMessageWindow {
 public:
  explicit TLoggingMessage(TOrderLog& log) : log_(log) {}
  bool IsIdle() const override { return false; }
  bool IsShown() const override { return false; }
  int State() const override { return 7; }
  void ClearKeepOpen() override { log_.Entries.push_back("keep-open cleared"); }
  void Close() override {}
  bool IsAtTop() const override { return false; }
  void Update() override { log_.Entries.push_back("message"); }
  void Draw() override {}

 private:
  TOrderLog& log_;
};

class TLoggingMapScripter : public IMapScripter {
 public:
  explicit TLoggingMapScripter(TOrderLog& log) : log_(log) {}
  bool IsRunning() const override { return false; }
  void RunFrame() override { log_.Entries.push_back("map"); }
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  TOrderLog& log_;
};

TEST_F(FieldSceneTest, OneUpdateRunsTheWorldInItsFixedOrder) {
  TOrderLog log;
  SetScripterFactory([&log] { return std::make_unique<TLoggingScripter>(log); });
  TLcfEventPageItem& page = OpenMap(1).Event(1, 4, 4).Page(1);
  page.EventTrigger = TLcfgCharacter::kParallel;
  fixture::TScript(page.Commands).Line(10110, {}, "x");
  TLcfCommonEventItem& common = Game.CommonEvent(1);
  common.Trigger = TLcfCommonEventItem::kParallel;
  fixture::TScript(common.Commands).Line(10110, {}, "y");
  Game.StartAt(1, 3, 3);
  StartField();
  Frame();
  TLoggingMessage message(log);
  TLoggingMapScripter mapScripter(log);
  WorldLinks().MessageWindow.Set(message);
  WorldLinks().MapScripter.Set(mapScripter);
  log.Entries.clear();
  Field.Update();
  EXPECT_EQ(log.Entries,
            (std::vector<std::string>{"keep-open cleared", "common", "event", "message", "map"}));
  EXPECT_TRUE(Field.ForceDraw);  // state 7
  Field.Draw();
  EXPECT_FALSE(Field.ForceDraw);
  Headless.Install();
  World->Link(Field);
}

TEST_F(FieldSceneTest, CharactersPlacedFarOutsideTheMapStayOutsideWithoutOverflow) {
  // Positions no editor writes: the hero, the vehicles and two events at the
  // ends of 32 bits, with routes that step every way and jump.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  auto map = OpenMap(1);
  for (int32_t id : {1, 2}) {
    TLcfEventPageItem& page = map.Event(id, id == 1 ? kMax : kMin, id == 1 ? kMin : kMax).Page(1);
    page.MoveType = 6;  // its own route
    page.MoveFrequency = 8;
    std::vector<TLcfMoveRouteItem> route;
    for (int32_t code = 0; code <= 11; ++code) route.push_back(fixture::Move(code));
    route.push_back(fixture::Move(24));  // a jump one square to the right
    route.push_back(fixture::Move(1));
    route.push_back(fixture::Move(25));
    fixture::Route(page, route);
  }
  Game.StartAt(1, kMax, kMax);
  for (int vehicle = 1; vehicle <= 3; ++vehicle) Game.VehicleAt(vehicle, 1, kMin, kMin);
  StartField();
  Hold(platform::vk::Left);
  Frames(40);
  Hold(platform::vk::Left, false);
  Hold(platform::vk::Up);
  Frames(40);
  const auto outside = [](const TLcfgCharacter& c, bool right, bool below) {
    const int64_t reach = TLcfgCharacter::kPositionReach;
    return (right ? c.X >= 20 : c.X < 0) && (below ? c.Y >= 15 : c.Y < 0) &&
           std::llabs(c.X) <= reach && std::llabs(c.Y) <= reach;
  };
  EXPECT_TRUE(outside(Hero(), true, true)) << Hero().X << ", " << Hero().Y;
  EXPECT_TRUE(outside(World->Events.EventById(1), true, false));
  EXPECT_TRUE(outside(World->Events.EventById(2), false, true));
  for (const TLcfgShip* vehicle : {&World->Boat, &World->Ship, &World->Airship})
    EXPECT_TRUE(outside(*vehicle, false, false));
}

TEST_F(FieldSceneTest, F9InTestPlayOpensTheDebugSceneUnlessTheSceneIsChanging) {
  OpenMap(1);
  Game.StartAt(1, 3, 3);
  StartField();
  Globals().IsTestPlay = true;
  platform::TKeyState& keys = Headless.Platform.Keys;
  Frame();
  keys.SetKey(0x78, true);
  Field.Update();
  EXPECT_EQ(System().SceneNumber, EScene::Debug);
  System().SceneNumber = EScene::Field;
  Field.FadedIn = true;
  Hero().MenuRequested = 1;  // the hero asks for the menu in this update
  Field.Update();
  EXPECT_EQ(System().SceneNumber, EScene::Menu);
}

}  // namespace
}  // namespace quorin::testing
