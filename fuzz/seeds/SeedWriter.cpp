// Writes the fuzz targets' seed corpus, code-built through the project's own
// record classes: quorin-fuzz-seeds OUTDIR makes OUTDIR/{database,animation,
// maptree,map,record}/.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "fuzz/storage/FuzzRecord.h"
#include "maps/MapFiles.h"
#include "storage/FileData.h"
#include "tools/fixture/GameBuilder.h"

namespace {

using namespace quorin;

// Creating the folder first lets main write in any order; a folder that is already there is
// accepted.
void Write(const std::string& dir, const std::string& name, std::span<const uint8_t> bytes) {
  std::filesystem::create_directories(dir);
  WriteFileBytes(dir + "/" + name, bytes);
}

// One small game serves three corpus folders: main takes its database, its map tree and both of
// its maps from the same builder, so a change here alters seeds for several targets.
void BuildGame(fixture::TGameBuilder& b) {
  b.System().SetStartParty({1});
  b.SwitchName(3, "Door");
  b.VariableName(2, "Coins");
  fixture::TScript(b.CommonEvent(1).Commands).Line(10110, {}, "Hello").Line(12010, {0, 3, 3, 0});
  auto& town = b.Map(1, 6, 5).Name("Town").Music("Theme").FillLower(5001).Encounter(2);
  town.Lower(2, 2, 4051).Upper(1, 1, 10003).Scroll(kScrollBoth);
  auto sign = town.Event(1, 2, 3, "Sign");
  // The first text is two bytes outside ASCII, so the seed also carries a string that is not plain
  // English.
  fixture::TScript(sign.Page(1).Commands)
      .Line(10110, {}, "\x82\xa0")
      .Line(12010, {0, 3, 3, 1})
      .In()
      .Line(10110, {-1, 7}, "in");
  fixture::Route(sign.Page(1), {fixture::Move(1), fixture::Move(32, 3),
                                fixture::MoveGraphic("Hero", 2), fixture::MoveSound("Bell")});
  // Page 2 gets condition flags and nothing else here, in contrast to page 1 with its commands and
  // route.
  sign.Page(2).Condition.ConditionFlags = 1;
  // A map of one cell, and a child of map 1, so the inheritance walks over the tree have a parent
  // to climb to.
  b.Map(2, 1, 1).Parent(1);
  b.Area(3, 1, 1, 1, 4, 4).Encounters.Append().TroopID = 5;
  b.StartAt(1, 2, 2).VehicleAt(1, 2, 0, 0);
}

// One entry in every list, with its nested lists, byte sets and command
// lists filled, so the fuzzer starts inside every record family.
void FillEveryList(fixture::TGameBuilder& b) {
  // Byte sets are stored beside a separate count, and both are set by hand here: three ranks go
  // with a StateRankCount of 3. Keep the two in step when a set grows or shrinks, here and in the
  // class, skill, item and monster below.
  TLcfPlayerItem& actor = b.Actor(1);
  actor.Learning.Require(1).LearnSkill = 2;
  actor.StateRanks = {1, 2, 3};
  actor.StateRankCount = 3;
  TLcfJobItem& job = b.Class(1);
  job.Name = "Knight";
  // The entry asked for has ID 2, not 1, so the seeds hold IDs other than the first. The monster's
  // action and the battle command below do the same.
  job.Learning.Require(2).LearnLevel = 3;
  job.AttributeRanks = {4, 0};
  job.AttributeRankCount = 2;
  TLcfSkillItem& skill = b.Skill(1);
  // The zero in the middle puts an unset state between two set ones.
  skill.StateSet = {1, 0, 1};
  skill.StateSetSize = 3;
  // The entry is requested but none of its fields is set, which leaves a nested record at its
  // defaults.
  skill.PerActorAnimation.Require(1);
  TLcfItemItem& item = b.Item(1);
  item.ActorSet = {1, 1};
  item.ActorSetSize = 2;
  TLcfMonsterItem& monster = b.Monster(1);
  monster.Actions.Require(2).ActKind = 1;
  monster.StateRanks = {2};
  monster.StateRankCount = 1;
  TLcfMonGroupItem& troop = b.Troop(1);
  troop.Members.Require(1).MonsterId = 1;
  troop.Members.Require(2).MemberX = 100;
  fixture::TScript(troop.Pages.Require(1).Commands).Line(10110, {}, "Go").Line(12010, {0, 1, 1, 0});
  b.Terrain(1).Name = "Grass";
  b.Attribute(1).Name = "Fire";
  b.State(1).Name = "Dead";
  TLcfAnimationItem& animation = b.Animation(1);
  animation.Name = "Hit";
  animation.Timings.Require(1).TimingFrame = 2;
  // Frame 1 holds cell 1 and frame 2 holds cell 3, so nested IDs differ from one frame to the
  // next. The negative position exercises a signed value.
  animation.Frames.Require(1).Cells.Require(1).CellX = -5;
  animation.Frames.Require(2).Cells.Require(3).CellZoom = 50;
  b.ChipSet(1).Name = "World";
  b.BattlerAnimation(1).Name = "Hero";
  b.Battle().BattleCommands.Require(2).Name = "Guard";
  b.System().BattleTestParty.Require(1).Level = 5;
}

// Battle animations for the drawing fuzzer: flashes on the target and the
// screen, and cells that use every drawing setting, in both cell sizes.
void BuildAnimations(fixture::TGameBuilder& b) {
  // The two animations differ in cell size and in the cells they show: animation 1 uses cell
  // indexes 2, 3 and 4 over its frames, animation 2 uses 3, 4 and 5.
  for (int32_t id : {1, 2}) {
    TLcfAnimationItem& animation = b.Animation(id);
    animation.AnimationFile = "Hit";
    animation.LargeCells = static_cast<uint8_t>(id == 2);
    // The frames must exist before the loop below fetches them by ID 1 to 3.
    animation.Frames.SetCount(3);
    // Timing 1 falls on frame 1 with scope 1, green 10 and strength 21; timing 2 on frame 2 with
    // scope 2, green 20 and strength 22. Frame 3 has no timing.
    for (int32_t t = 1; t <= 2; ++t) {
      TLcfAnimationTimingItem& timing = animation.Timings.Require(t);
      timing.TimingFrame = t;
      timing.FlashScope = static_cast<uint8_t>(t);
      timing.FlashRed = 31;
      timing.FlashGreen = 10 * t;
      timing.FlashStrength = 20 + t;
      timing.Shake = t;
    }
    // Settings grow with the frame number: frame 1 is at -20, 8 with zoom 50 and transparency 0,
    // frame 3 at -60, 24 with zoom 150 and transparency 50. Green stays at 150 throughout.
    for (int32_t f = 1; f <= 3; ++f) {
      TLcfAnimationCellItem& cell = animation.Frames.ByID(f).Cells.Require(1);
      cell.CellIndex = f + id;
      cell.CellX = -20 * f;
      cell.CellY = 8 * f;
      cell.CellZoom = 50 * f;
      cell.CellRed = 40 * f;
      cell.CellGreen = 150;
      cell.CellSaturation = 60 * f;
      cell.CellTransparency = 25 * (f - 1);
    }
  }
  // Values no editor writes, at the ends of 32 bits.
  constexpr int32_t kBig = 400000000, kMax = INT32_MAX, kMin = INT32_MIN;
  TLcfAnimationItem& extreme = b.Animation(3);
  extreme.AnimationFile = "Hit";
  extreme.Frames.SetCount(2);
  // Both timings sit on frame 1, so the two flash scopes start together, with strengths of
  // opposite sign.
  for (int32_t t = 1; t <= 2; ++t) {
    TLcfAnimationTimingItem& timing = extreme.Timings.Require(t);
    timing.TimingFrame = 1;
    timing.FlashScope = static_cast<uint8_t>(t);
    timing.FlashRed = kBig;
    timing.FlashGreen = -kBig;
    timing.FlashStrength = t == 1 ? kBig : -kBig;
  }
  // One row per frame, the second being the first with its signs swapped, so a field that holds
  // the largest value in frame 1 holds the smallest in frame 2.
  const int32_t values[][6] = {{kMax, kMin, kMax, kMin, kMax, kMin},
                               {kMin, kMax, kMin, kMax, kMin, kMax}};
  for (int32_t f = 1; f <= 2; ++f) {
    const int32_t* v = values[f - 1];
    TLcfAnimationCellItem& cell = extreme.Frames.ByID(f).Cells.Require(1);
    cell.CellIndex = v[0];
    cell.CellX = v[1];
    cell.CellY = v[0];
    cell.CellRed = v[2];
    cell.CellGreen = v[3];
    cell.CellSaturation = v[4];
    cell.CellTransparency = v[5];
    // The second cell keeps its default index and position and takes the extremes in its colours,
    // while the first cell takes them in its index and position as well.
    TLcfAnimationCellItem& near = extreme.Frames.ByID(f).Cells.Require(2);
    near.CellRed = v[0];
    near.CellBlue = v[1];
    near.CellSaturation = v[2];
    near.CellTransparency = v[3];
    // At most 2 * 400000000 = 800000000, which still fits in 32 bits, so the product itself does
    // not overflow.
    near.CellZoom = f * kBig;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorin-fuzz-seeds OUTDIR\n";
    return 2;
  }
  const std::string out = argv[1];
  fixture::TGameBuilder b;
  BuildGame(b);

  Write(out + "/database", "game.ldb", b.DatabaseBytes());
  // A separate builder keeps the crowded records out of the game above, whose tree and maps are
  // still to be written from b.
  fixture::TGameBuilder full;
  FillEveryList(full);
  Write(out + "/database", "records.ldb", full.DatabaseBytes());
  TLcfDataBase empty;
  Write(out + "/database", "defaults.ldb", empty.Encode());
  // This seed ends right after the signature, so the reader meets a file with a valid start and no
  // records.
  TWriter signature;
  signature.WriteCountedString(kDataBaseSignature);
  Write(out + "/database", "signature.ldb", signature.Data());

  fixture::TGameBuilder animated;
  BuildAnimations(animated);
  Write(out + "/animation", "animations.ldb", animated.DatabaseBytes());
  // The crowded database goes to the animation target as well, since its animation has sparse
  // cells that the built ones lack.
  Write(out + "/animation", "records.ldb", full.DatabaseBytes());

  Write(out + "/maptree", "game.lmt", b.TreeBytes());
  TLcfMapTree emptyTree;
  Write(out + "/maptree", "empty.lmt", emptyTree.EncodeFile());

  Write(out + "/map", "town.lmu", b.MapBytes(1));
  Write(out + "/map", "tiny.lmu", b.MapBytes(2));
  TLcfMap defaults;
  Write(out + "/map", "defaults.lmu", defaults.EncodeFile());

  // Written before any field is changed, this seed shows the record as its constructor leaves it.
  fuzz::TFuzzRecord record;
  Write(out + "/record", "defaults.bin", record.Encode());
  // The values move away from the defaults in DescribeField, such as -1 against 0 and 0.25 against
  // 1.5, so these fields are not left out as defaults. 65535 is the top of a 16-bit word, and 300
  // does not fit in one byte.
  record.Count = -1;
  record.Name = "name";
  record.Words = {1, 2, 3, 65535};
  record.Data = {9, 8, 7};
  record.Rate = 0.25;
  record.Nested.A = 300;
  record.Leaves.Require(5).Text = "five";
  Write(out + "/record", "filled.bin", record.Encode());
  // The record target decodes each input a second time as a bare list of leaves, so it gets a seed
  // in that form too.
  Write(out + "/record", "leaves.bin", record.Leaves.Encode());
  return 0;
}
