// Saving into a slot and loading it back over a code-built game on disk:
// what a save holds, the file's layout, and that a broken or foreign file
// never changes the running game.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "game/SaveGame.h"
#include "game/SaveSections.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "storage/FileData.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin::testing {
namespace {

// A map interpreter whose whole saved state is one number.
class TCountingRecord : public TCatalogBaseItem {
 public:
  int32_t Value = 0;
  TCountingRecord() { Clear(); }
  void DescribeField(TFieldTable& t) override { t.Integer(1, Value, 0); }
};
class TRecordScripter final : public IMapScripter {
 public:
  bool IsRunning() const override { return false; }
  void RunFrame() override {}
  void Reset() override { Record.Clear(); }
  TCatalogBaseItem* SaveRecord() override { return &Record; }
  TCountingRecord Record;
};

class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    BattlerLinks().Reset();
    SaveData().Link();
    Game.Actor(1).Name = "Alex";
    Game.Actor(2).Name = "Bea";
    Game.Actor(3).Name = "Cid";
    Game.Item(4);
    Game.Skill(3);
    Game.System().SetStartParty({1, 2});
    Game.Map(1).Event(1, 4, 4);
    Game.Map(2, 30, 30).Event(1, 2, 2);
    Game.StartAt(1, 5, 7);
  }
  void TearDown() override {
    WorldLinks().Reset();
    GameServices().Reset();
    Globals().Reset();
    DataBase().Reset();
    SaveData().Link();
    SaveData().ResetAll();
  }

  // Writes the game and links it as the main window does; the hero stands
  // on map 2 with the map entered.
  void Start() {
    Game.WriteTo(Dir.Path());
    Globals().ProgramFolder = Dir.Path();
    DataBase().LoadDatabase();
    Tree.LoadFile(Dir.File("Quorin_RT.lmt"));
    WorldLinks().MapTree = &Tree;
    WorldLinks().MapFile = &MapFile;
    WorldLinks().MapScripter.Set(Scripter);
    State().ResetAll();
    State().Hero.MapID = 2;
    State().Hero.X = 6;
    State().Hero.Y = 8;
    State().Map.EnterMap(true);
  }
  // A game in progress, one change in every kind of section.
  void Play() {
    TLcfgSaveData& s = State();
    s.System.SetSwitch(3, true);
    s.System.SetVariable(7, -123456);
    s.Screen.Tint(50, 60, 70, 80, 0);
    s.Pictures.Picture(126)->CurrentX = 99.5;
    s.Hero.Direction = 3;
    s.Boat.X = 11;
    s.Airship.Y = 13;
    s.Players.ByID(2).Level = 12;
    s.PartyInfo.Gold = 4321;
    s.PartyInfo.AddItem(4, 7);
    s.Teleport.AddTeleportTarget(1, 2, 3, false, 0);
    s.Map.ViewX = 640;
    s.Events.EventById(1).X = 9;
    Scripter.Record.Value = 77;
  }
  TLcfgSaveData& State() { return SaveData(); }
  std::string SlotFile(int slot) { return Dir.File(SlotFileName(slot)); }

  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TLcfMapTree Tree;
  TLcfMap MapFile;
  TRecordScripter Scripter;
};

TEST_F(SaveGameTest, ALoadedSlotGivesBackTheGameAndItsExactBytes) {
  Start();
  Play();
  State().SaveSlot(3);
  const TBytes file = ReadFileBytes(SlotFile(3));

  // Sections 100 to 114 in ascending order.
  std::vector<int32_t> ids;
  for (const TSaveSectionSpan& s : SplitSaveFile(file, "Save03.lsd")) ids.push_back(s.Id);
  std::vector<int32_t> expected;
  for (int32_t id = 100; id <= 114; ++id) expected.push_back(id);
  EXPECT_EQ(ids, expected);

  State().ResetAll();
  Scripter.Reset();
  ASSERT_TRUE(State().LoadSlot(3));
  TLcfgSaveData& s = State();
  EXPECT_TRUE(s.System.GetSwitch(3));
  EXPECT_EQ(s.System.GetVariable(7), -123456);
  EXPECT_EQ(s.Screen.TintTargetRed, 50);
  EXPECT_DOUBLE_EQ(s.Pictures.Picture(126)->CurrentX, 99.5);
  EXPECT_EQ(s.Hero.MapID, 2);
  EXPECT_EQ(s.Hero.X, 6);
  EXPECT_EQ(s.Hero.Direction, 3);
  EXPECT_EQ(MapFile.ID, 2) << "the hero's map is entered";
  EXPECT_EQ(s.Boat.X, 11);
  EXPECT_EQ(s.Airship.Y, 13);
  EXPECT_EQ(s.Players.ByID(2).Level, 12);
  EXPECT_EQ(s.PartyInfo.Members, (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(s.PartyInfo.Gold, 4321);
  EXPECT_EQ(s.PartyInfo.OwnedCount(4), 7);
  EXPECT_EQ(s.Teleport.Count(), 2u);
  EXPECT_EQ(s.Map.ViewX, 640);
  EXPECT_EQ(s.Events.EventById(1).X, 9);
  EXPECT_EQ(Scripter.Record.Value, 77);
  // The header as the slot lists read it.
  EXPECT_EQ(s.Header.LeaderName, "Alex");
  EXPECT_EQ(s.Header.LeaderLevel, 1);

  // Writing the loaded game again gives the file byte for byte.
  EXPECT_EQ(State().EncodeSave(), file);
}

TEST_F(SaveGameTest, TheHeaderCarriesTheTimeOfSavingAsDaysSince1899) {
  // 1 January 1970 is day 25569; 2 days and 12 hours later, one hour east.
  EXPECT_DOUBLE_EQ(SaveTimeOf(0, 0), 25569.0);
  EXPECT_DOUBLE_EQ(SaveTimeOf(2 * 86400 + 12 * 3600, 3600), 25571.5 + 1.0 / 24);
  EXPECT_DOUBLE_EQ(SaveTimeOf(-86400, 0), 25568.0);

  Start();
  const double utcNow = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
  State().SaveSlot(1);
  TLcfgSaveHeader header;
  ASSERT_TRUE(LoadSlotHeader(1, header));
  // Local time lies within 14 hours of UTC.
  EXPECT_NEAR(header.SavedAt, utcNow, 14.0 / 24 + 0.001);
  EXPECT_EQ(header.LeaderName, "Alex");
  EXPECT_EQ(header.FaceName(2), "");
}

TEST_F(SaveGameTest, ABrokenSlotIsRefusedBeforeAnythingChanges) {
  Start();
  Play();
  State().SaveSlot(2);
  const TBytes good = ReadFileBytes(SlotFile(2));
  const std::vector<TSaveSectionSpan> spans = SplitSaveFile(good, "good");

  struct TCase {
    const char* what;
    TBytes bytes;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty file", {}});
  cases.push_back({"signature only", TBytes(good.begin(), good.begin() + 12)});
  cases.push_back({"cut in the last section", TBytes(good.begin(), good.end() - 3)});
  cases.push_back({"cut in the middle", TBytes(good.begin(), good.begin() + good.size() / 2)});
  TBytes signature = good;
  signature[3] = 'X';
  cases.push_back({"wrong signature", signature});
  // The actors' section claims more actors than its bytes could hold.
  TBytes count = good;
  for (const TSaveSectionSpan& s : spans)
    if (s.Id == 108) count[s.Offset] = 0x7F;
  cases.push_back({"impossible count", count});
  // The hero's record says map 9, which the game does not have.
  TLcfgParty elsewhere;
  elsewhere.Assign(State().Hero);
  elsewhere.MapID = 9;
  TSaveFileWriter foreign;
  for (const TSaveSectionSpan& s : spans) {
    const auto begin = good.begin() + static_cast<std::ptrdiff_t>(s.Offset);
    foreign.Section(s.Id, s.Id == 104
                              ? elsewhere.Encode()
                              : TBytes(begin, begin + static_cast<std::ptrdiff_t>(s.Length)));
  }
  cases.push_back({"a map the game lacks", foreign.Take()});

  // The running game, different from the saved one.
  State().PartyInfo.Gold = 5;
  State().Hero.X = 1;
  State().Events.EventById(1).X = 3;
  const TBytes running = State().EncodeSave();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(SlotFile(4), c.bytes);
    EXPECT_FALSE(State().LoadSlot(4));
    EXPECT_EQ(State().EncodeSave(), running) << "the running game changed";
    EXPECT_EQ(MapFile.ID, 2);
    TLcfgSaveHeader header;
    EXPECT_EQ(ReadSlotState(4, header), ESlotState::Damaged);
    EXPECT_EQ(header.SavedAt, 0.0);
  }
  TLcfgSaveHeader header;
  EXPECT_FALSE(State().LoadSlot(5)) << "a missing slot";
  EXPECT_EQ(ReadSlotState(5, header), ESlotState::Empty);
  EXPECT_EQ(ReadSlotState(2, header), ESlotState::Saved);
  EXPECT_EQ(header.LeaderName, "Alex");
}

TEST_F(SaveGameTest, AGameThatCannotBeEnteredAfterAllPutsTheRunningGameBack) {
  Start();
  Play();
  State().SaveSlot(1);
  const std::optional<TSaveImage> image = ReadSlotImage(1);
  ASSERT_TRUE(image);
  // The running game walks on map 1; map 2 goes away before the load.
  State().Hero.MapID = 1;
  State().Map.EnterMap(true);
  State().PartyInfo.Gold = 12;
  const TBytes running = State().EncodeSave();
  std::filesystem::remove(Dir.File("Map0002.lmu"));
  EXPECT_FALSE(State().LoadImage(*image));
  EXPECT_EQ(State().EncodeSave(), running);
  EXPECT_EQ(MapFile.ID, 1);
}

TEST_F(SaveGameTest, ASaveFromAnEarlierMapFileKeepsTheHeroButNotTheMapsEventsOrScript) {
  Start();
  Play();
  State().SaveSlot(1);
  // The author saves map 2 again in the editor.
  TLcfMap edited;
  edited.LoadFromFile(Dir.File("Map0002.lmu"));
  edited.SaveToFile(Dir.File("Map0002.lmu"));

  State().ResetAll();
  ASSERT_TRUE(State().LoadSlot(1));
  EXPECT_EQ(State().Hero.X, 6);
  EXPECT_EQ(State().Map.ViewX, 640) << "the map's own settings load";
  EXPECT_EQ(State().Events.EventById(1).X, 2) << "the events of a fresh map";
  EXPECT_EQ(Scripter.Record.Value, 0) << "the interpreter starts empty";
  EXPECT_EQ(State().PartyInfo.Gold, 4321);
}

TEST_F(SaveGameTest, WhatTheDatabaseNoLongerHasIsNotHeld) {
  Start();
  State().PartyInfo.AddMember(3);
  State().PartyInfo.AddItem(4, 2);
  State().Players.ByID(1).LearnSkill(3);
  State().Players.ByID(1).Equipment[2] = 4;
  State().SaveSlot(1);

  // The game is changed: actor 3, item 4 and skill 3 are gone.
  DataBase().Player.Delete(3);
  DataBase().Item.Delete(4);
  DataBase().Skill.Delete(3);
  ASSERT_TRUE(State().LoadSlot(1));
  EXPECT_EQ(State().PartyInfo.Members, (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(State().Players.Find(3), nullptr);
  EXPECT_EQ(State().PartyInfo.OwnedCount(4), 0);
  EXPECT_FALSE(State().Players.ByID(1).KnowsSkill(3));
  EXPECT_EQ(State().Players.ByID(1).Equipment[2], 0);
}

TEST_F(SaveGameTest, AWriteThatFailsLeavesTheOldSaveWhole) {
  Start();
  Play();
  State().SaveSlot(6);
  const TBytes old = ReadFileBytes(SlotFile(6));
  State().PartyInfo.Gold = 1;
  // The disk fills up: no file may grow beyond 64 bytes.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(State().SaveSlot(6), EQuorinError);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ReadFileBytes(SlotFile(6)), old);
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace quorin::testing
