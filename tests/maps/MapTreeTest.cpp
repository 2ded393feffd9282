/*
 * The tests encode, parse and query a map tree, mostly the four-entry sample built by
 * FillSampleTree. A tree file holds the signature, the counted entries, the counted tree order,
 * the selected map and the start record, in that sequence, and a failed parse must leave the tree
 * empty. Inherited settings are found by walking up ParentID from an entry until one decides. The
 * last test loads from a game folder and changes TMPDIR and the program folder, which it restores
 * or resets at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ProgramGlobals.h"
#include "maps/MapFiles.h"
#include "maps/MapTree.h"
#include "storage/FileData.h"
#include "tests/support/TestBytes.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using test::TBytesOf;

// A tree: 1 "World" (plays Town.mid, save forbidden), 2 "Town" under 1 with
// everything from its parent, 3 "Cave" top-level, area 4 inside map 2.
void FillSampleTree(TLcfMapTree& tree) {
  // Lets the sample be laid over a tree that already has content.
  tree.Reset();
  TLcfMapTreeItem& world = tree.Require(1);
  world.Name = "World";
  // The mode numbers differ in meaning by field: 2 means the entry's own name for music and
  // backdrop but forbidden for saving, and 1 allows teleporting. Town keeps its modes at 0, which
  // asks the parent.
  world.MusicMode = 2;
  world.Music.FileName = "Town";
  world.SaveMode = 2;
  world.TeleportMode = 1;
  world.BackdropMode = 2;
  world.BackdropName = "Grass";
  TLcfMapTreeItem& town = tree.Require(2);
  town.Name = "Town";
  town.ParentID = 1;
  town.Encounters.Require(1).TroopID = 7;
  tree.Require(3).Name = "Cave";
  TLcfMapTreeItem& area = tree.Require(4);
  area.ParentID = 2;
  area.EntryKind = kEntryKindArea;
  area.SetAreaRect(2, 3, 5, 6);
  area.Encounters.Require(1).TroopID = 9;
  area.Encounters.Require(2).TroopID = 10;
  tree.TreeOrder = {1, 2, 4, 3};
  tree.SelectedMap = 2;
  // The arguments are slot, map, x and y. Slots may have gaps: 1 and 2 stay unset here.
  tree.StartPosition.SetStart(0, 2, 5, 6);
  tree.StartPosition.SetStart(3, 3, 1, 1);
}

TEST(MapTree, FileRoundTripKeepsEntriesOrderSelectionAndStarts) {
  TLcfMapTree tree;
  FillSampleTree(tree);
  const TBytes bytes = tree.EncodeFile();
  TLcfMapTree back;
  back.Parse(bytes);
  ASSERT_EQ(back.Count(), 4u);
  EXPECT_EQ(back.EntryByID(1).Name, "World");
  EXPECT_EQ(back.EntryByID(1).Music.FileName, "Town");
  EXPECT_EQ(back.EntryByID(2).ParentID, 1);
  EXPECT_EQ(back.EntryByID(4).AreaRight(), 5);
  EXPECT_EQ(back.EntryByID(4).Encounters.ByID(2).TroopID, 10);
  EXPECT_EQ(back.TreeOrder, (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(back.SelectedMap, 2);
  EXPECT_EQ(back.StartPosition.StartMap(0), 2);
  EXPECT_EQ(back.StartPosition.StartX(0), 5);
  EXPECT_EQ(back.StartPosition.StartY(0), 6);
  EXPECT_EQ(back.StartPosition.StartMap(3), 3);
  EXPECT_EQ(back.StartPosition.StartMap(4), 0);
  EXPECT_EQ(back.EncodeFile(), bytes);
}

TEST(MapTree, SmallestFileAndTrailingBytes) {
  // Signature, no entries, no order, selection 0, empty start record, then junk.
  TLcfMapTree tree;
  tree.Parse(TBytesOf().Text("LGMWOQBMHR").Int(0).Int(0).Int(0).End().Raw({0xFF, 0xFF}));
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(tree.StartPosition.StartMap(0), 0);
}

TEST(MapTree, StartPositionChunkNumbers) {
  TLcfMapStartPosition start;
  start.SetStart(0, 1, 2, 3);
  start.SetStart(2, 4, 5, 6);
  // Read in threes: chunk number, length 1, value. Slot 0 uses chunks 1 to 3 for map, x and y,
  // slot 2 uses 21 to 23, and the unset slot 1 writes nothing. The last 0 ends the record.
  EXPECT_EQ(start.Encode(), (TBytes{1, 1, 1, 2, 1, 2, 3, 1, 3, 21, 1, 4, 22, 1, 5, 23, 1, 6, 0}));
}

TEST(MapTree, EncounterWithoutTroopChunkIsTroopOne) {
  TLcfEncount list;
  // The input is count 1, entry ID 1 and the end marker. The encoding below adds chunk 1, length
  // 1, value 1 before that marker.
  list.Decode(TBytesOf().Int(1).Int(1).End());
  EXPECT_EQ(list.ByID(1).TroopID, 1);
  // Troop 1 is written (the omission default is 0), troop 0 is not.
  EXPECT_EQ(list.Encode(), (TBytes{1, 1, 1, 1, 1, 0}));
  list.ByID(1).TroopID = 0;
  EXPECT_EQ(list.Encode(), (TBytes{1, 1, 0}));
}

// Two bytes can stand for a whole tree entry: what the tree decodes into
// stays below 64 times its bytes (or 1 MiB).
TEST(MapTree, DecodedSizeIsBoundedByTheFileSize) {
  TBytesOf crafted = TBytesOf().Text("LGMWOQBMHR").Int(20000);
  for (int i = 0; i < 20000; ++i) crafted.Raw({1, 0});  // entry 1 again, all defaults
  crafted.Int(0).Int(0).End();
  TLcfMapTree tree;
  try {
    tree.Parse(crafted, "Quorin_RT.lmt");
    ADD_FAILURE() << "decoded whole";
  } catch (const EReadError& e) {
    // Checking the text tells the size bound apart from the other read errors this catch would
    // take.
    EXPECT_NE(e.Reason().find("decode to more than"), std::string::npos) << e.Reason();
  }
  EXPECT_EQ(tree.Count(), 0u);

  TLcfMapTree large;
  for (int32_t id = 1; id <= 5000; ++id) {
    large.Require(id).Name = "Map";
    // The order may name only existing entries, or the parse would fail with the map-not-found
    // error.
    large.TreeOrder.push_back(id);
  }
  TLcfMapTree read;
  read.Parse(large.EncodeFile(), "Quorin_RT.lmt");
  EXPECT_EQ(read.Count(), 5000u);
}

TEST(MapTree, BadFilesRaiseAndLeaveTheTreeEmpty) {
  TLcfMapTree sample;
  FillSampleTree(sample);
  const TBytes good = sample.EncodeFile();
  struct TCase {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"wrong signature", TBytesOf().Text("LGMWOQBMHX").Int(0).Int(0).Int(0).End()},
      {"order count beyond the data", TBytesOf().Text("LGMWOQBMHR").Int(0).Int(0x7FFFFFFF).End()},
      {"entry count beyond the data", TBytesOf().Text("LGMWOQBMHR").Int(0x0FFFFFFF).End()},
      {"cut before the start record", TBytes(good.begin(), good.end() - 3)},
      {"empty file", TBytes{}},
  };
  for (const TCase& c : cases) {
    TLcfMapTree tree;
    FillSampleTree(tree);
    // The tree is filled by a good parse first, so the empty tree below shows that old content is
    // dropped. EXPECT_THROW also accepts derived types, which is how the EInvalidFileError of a
    // wrong signature passes as EReadError.
    tree.Parse(good);
    EXPECT_THROW(tree.Parse(c.bytes, "Quorin_RT.lmt"), EReadError) << c.what;
    EXPECT_EQ(tree.Count(), 0u) << c.what;
    EXPECT_TRUE(tree.TreeOrder.empty()) << c.what;
  }
  // A tree order naming a map that is no entry: the map-not-found error, with
  // the place in the file.
  TLcfMapTree tree;
  FillSampleTree(tree);
  try {
    // Byte 13 is the map number 5: 11 bytes of signature, then one for the entry count and one for
    // the order count.
    tree.Parse(TBytesOf().Text("LGMWOQBMHR").Int(0).Int(1).Int(5).Int(0).End(), "Quorin_RT.lmt");
    FAIL();
  } catch (const EMapNotFoundError& e) {
    EXPECT_EQ(e.Offset(), 13u);
    EXPECT_EQ(std::string(e.what()), "Map 5 not found (tree order of Quorin_RT.lmt, byte 13).");
  }
  EXPECT_EQ(tree.Count(), 0u);
  try {
    tree.Parse(TBytesOf().Text("LGMWOQBMHX"));
    FAIL();
  } catch (const EInvalidFileError& e) {
    EXPECT_EQ(e.Offset(), 0u);
  }
}

TEST(MapTree, LookupsOfAbsentEntriesRaise) {
  TLcfMapTree tree;
  FillSampleTree(tree);
  // EntryAt counts from 0 through the entries by ID, not through TreeOrder, where position 2 holds
  // area 4. With four entries, index 4 is just past the end.
  EXPECT_EQ(tree.EntryAt(2).ID, 3);
  EXPECT_THROW(tree.EntryByID(9), ENotFoundError);
  EXPECT_THROW(tree.EntryAt(4), ENotFoundError);
}

TEST(MapTree, MusicInheritance) {
  TLcfMapTree tree;
  FillSampleTree(tree);
  // Town takes World's music; Cave (top-level, mode 0) leaves it unchanged.
  ASSERT_NE(tree.InheritedMusic(2), nullptr);
  EXPECT_EQ(tree.InheritedMusic(2)->FileName, "Town");
  EXPECT_EQ(tree.InheritedMusic(3), nullptr);
  // Mode 1 stops the walk: the music stays as it is.
  tree.EntryByID(2).MusicMode = 1;
  EXPECT_EQ(tree.InheritedMusic(2), nullptr);
  // An unknown ID gives null here, where EntryByID would raise.
  EXPECT_EQ(tree.InheritedMusic(99), nullptr);
}

TEST(MapTree, PermissionsAndBackdrop) {
  TLcfMapTree tree;
  FillSampleTree(tree);
  EXPECT_EQ(tree.InheritedPermission(2, ETreePermission::Save), std::optional<bool>(false));
  EXPECT_EQ(tree.InheritedPermission(2, ETreePermission::Teleport), std::optional<bool>(true));
  // Neither Town nor World sets an escape mode, so the walk runs out at the top without an answer.
  EXPECT_EQ(tree.InheritedPermission(2, ETreePermission::Escape), std::nullopt);
  EXPECT_EQ(tree.InheritedBackdrop(2), std::optional<std::string>("Grass"));
  EXPECT_EQ(tree.InheritedBackdrop(3), std::nullopt);
  // Mode 1 decides for no backdrop: the result is an empty name, which differs from nullopt, where
  // no entry decided.
  tree.EntryByID(2).BackdropMode = 1;
  EXPECT_EQ(tree.InheritedBackdrop(2), std::optional<std::string>(""));
}

TEST(MapTree, ParentCycleEndsTheWalk) {
  TLcfMapTree tree;
  tree.Require(1).ParentID = 2;
  tree.Require(2).ParentID = 1;
  tree.Require(3).ParentID = 3;
  EXPECT_EQ(tree.InheritedMusic(1), nullptr);
  EXPECT_EQ(tree.InheritedPermission(3, ETreePermission::Save), std::nullopt);
  EXPECT_EQ(tree.InheritedBackdrop(2), std::nullopt);
  // The top of a chain as long as the tree is still reached.
  tree.Require(2).ParentID = 0;
  tree.EntryByID(2).SaveMode = 1;
  // The chain is now 3, 1, 2, all three entries, and only the last has a save mode. A step limit
  // that ends cycles but is one below the entry count would miss it.
  tree.EntryByID(3).ParentID = 1;
  EXPECT_EQ(tree.InheritedPermission(3, ETreePermission::Save), std::optional<bool>(true));
}

TEST(MapTree, AreaRectangles) {
  TLcfMapTreeItem area;
  // The order is left, top, right, bottom, and right and bottom lie outside: (4, 5) is the last
  // cell within.
  area.SetAreaRect(2, 3, 5, 6);
  struct {
    int x, y;
    bool inside;
  } cases[] = {{2, 3, true},  {4, 5, true},  {5, 3, false},
               {2, 6, false}, {1, 4, false}, {3, 2, false}};
  for (auto c : cases) EXPECT_EQ(area.AreaContains(c.x, c.y), c.inside) << c.x << "," << c.y;
  area.SetAreaRect(4, 0, 4, 10);  // right = left: never inside
  for (int x = 0; x < 8; ++x) EXPECT_FALSE(area.AreaContains(x, 5));
  // Chunk 51 is four little-endian 32-bit numbers.
  area.SetAreaRect(1, 2, 300, -1);
  TLcfMapTreeItem back;
  back.Decode(area.Encode());
  EXPECT_EQ(back.AreaRight(), 300);
  EXPECT_EQ(back.AreaBottom(), -1);
}

TEST(MapTree, EncountersOfMapAndAreasAndTransferTarget) {
  TLcfMapTree tree;
  FillSampleTree(tree);
  // The map's own troops come first, then those of its areas that contain the point. (0, 0) is
  // outside area 4, (3, 4) inside. Map 1 gets nothing, as the area belongs to map 2.
  EXPECT_EQ(tree.EncounterTroops(2, 0, 0), (std::vector<int32_t>{7}));
  EXPECT_EQ(tree.EncounterTroops(2, 3, 4), (std::vector<int32_t>{7, 9, 10}));
  EXPECT_EQ(tree.EncounterTroops(1, 3, 4), (std::vector<int32_t>{}));
  // An area leads to the map it lies in; a map, or an ID that is no entry, is returned as it is.
  EXPECT_EQ(tree.TransferMapID(4), 2);
  EXPECT_EQ(tree.TransferMapID(3), 3);
  EXPECT_EQ(tree.TransferMapID(42), 42);
}

TEST(MapTree, LoadFromGameFolderDeletesTemporaryCopiesOfKnownMaps) {
  fixture::TTempDir game;
  fixture::TTempDir temp;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", temp.Path().c_str(), 1);
  Globals().ProgramFolder = game.Path();

  TLcfMapTree tree;
  FillSampleTree(tree);
  tree.SaveFile(game.File(kMapTreeFileName));
  std::filesystem::create_directories(TemporaryMapFolder());
  std::ofstream(TemporaryMapPath(1)) << "x";
  std::ofstream(TemporaryMapPath(77)) << "x";

  TLcfMapTree loaded;
  // LoadMapTree deletes the copies of the maps the tree held before the load, not those it has
  // just read. The second call therefore removes the copy of map 1, while 77, which is no entry,
  // stays.
  loaded.LoadMapTree();  // nothing known yet: nothing deleted
  EXPECT_TRUE(std::filesystem::exists(TemporaryMapPath(1)));
  loaded.LoadMapTree();
  EXPECT_FALSE(std::filesystem::exists(TemporaryMapPath(1)));
  EXPECT_TRUE(std::filesystem::exists(TemporaryMapPath(77)));
  EXPECT_EQ(loaded.Count(), 4u);

  if (oldTmp)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // The program folder is process-wide and must not carry over into later tests.
  Globals().Reset();
}

}  // namespace
}  // namespace quorin
