#pragma once
// A small code-built database in the program-wide DataBase() and fresh
// run-time state for every test, linked as the program links it, with the
// headless services handed over (the fixture's Headless records what the
// state asked of them).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/AssetLookup.h"
#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "platform/KeyState.h"
#include "tests/support/HeadlessServices.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

// The data length of a chunk in an encoded record (-1 when absent); nested
// records are skipped whole.
inline int64_t ChunkLength(const TBytes& record, int32_t chunk) {
  TReader reader(record);
  for (;;) {
    const uint32_t id = reader.ReadVarUInt();
    if (id == 0) return -1;
    const uint32_t length = reader.ReadVarUInt();
    if (id == static_cast<uint32_t>(chunk)) return length;
    reader.Seek(reader.Position() + length);
  }
}

// Dense list access: creates IDs up to id.
template <class List>
auto Record(List& list, int32_t id) -> decltype(list.ByID(id)) {
  while (list.LastID() < id) list.Append();
  return list.ByID(id);
}

class TStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBase().Reset();
    GameServices().Reset();
    WorldLinks().Reset();
    BattlerLinks().Reset();
    Headless.Install();
    SaveData().Link();
    Globals().Reset();
    platform::KeyState().ReleaseAll();
    GlobalRandom().Seed(12345);
    // Actor 1 with flat curves: max HP 100, max SP 50, attack, defense,
    // spirit and agility 20 at every level.
    TLcfPlayerItem& hero = Record(DataBase().Player, 1);
    hero.Name = "Alex";
    FlatCurves(hero.ParameterCurves, {100, 50, 20, 20, 20, 20});
    DataBase().System.SetStartParty({1});
    SaveData().ResetAll();
  }
  void TearDown() override {
    SaveData().Link();
    GameServices().Reset();
    Globals().Reset();
    DataBase().Reset();
    SaveData().ResetAll();
    SetFileSystem(nullptr);
    InvalidateAssetCache();
  }

  // The game folder becomes kGameFolder in memory, holding these files
  // (paths below it), so the asset lookup finds them.
  static constexpr std::string_view kGameFolder = "/game/";
  static void UseGameFiles(std::initializer_list<std::string_view> files) {
    auto memory = std::make_unique<TMemoryFileSystem>();
    for (std::string_view file : files)
      memory->AddFile(std::string(kGameFolder) + std::string(file), "");
    SetFileSystem(std::move(memory));
    Globals().ProgramFolder = kGameFolder;
    InvalidateAssetCache();
  }

  static void FlatCurves(TParameterCurves& curves, std::initializer_list<uint16_t> values) {
    int p = 0;
    for (uint16_t v : values) {
      for (int l = 0; l < kCurveLevels; ++l) curves[static_cast<size_t>(p * kCurveLevels + l)] = v;
      ++p;
    }
  }

  static TLcfgSystem& System() { return SaveData().System; }
  static TLcfgPartyInfo& Party() { return SaveData().PartyInfo; }
  static TLcfgPlayerItem& ActorAt(int32_t id) { return SaveData().Players.ByID(id); }
  static TLcfStatusItem& State(int32_t id) { return Record(DataBase().Status, id); }
  static TLcfItemItem& Item(int32_t id) { return Record(DataBase().Item, id); }
  static TLcfSkillItem& Skill(int32_t id) { return Record(DataBase().Skill, id); }
  static TLcfAttribItem& Attribute(int32_t id) { return Record(DataBase().Attrib, id); }
  // An actor in the database with the given flat curves (reset at run time).
  static TLcfPlayerItem& DbActor(int32_t id, std::initializer_list<uint16_t> curves) {
    TLcfPlayerItem& actor = Record(DataBase().Player, id);
    FlatCurves(actor.ParameterCurves, curves);
    return actor;
  }
  // The troop of a battle as the battle scene will hand it over.
  struct TTestTroop final : ITroop {
    std::vector<TLcfgUnitItem*> Members;
    int Battle = 0;
    int Size() const override { return static_cast<int>(Members.size()); }
    TLcfgUnitItem* MemberAt(int position) override {
      return position >= 0 && position < Size() ? Members[static_cast<size_t>(position)] : nullptr;
    }
    int Condition() const override { return Battle; }
  };

  // The recording audio, emptied.
  TRecordingAudio* InstallAudio() {
    Headless.Audio.Calls.clear();
    return &Headless.Audio;
  }

  THeadlessServices Headless;
};

}  // namespace quorin::testing
