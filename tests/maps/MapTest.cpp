/*
 * The tests build map files byte by byte or by encoding a TLcfMap, parse them, and check sizes,
 * layer cells, events and the errors raised. A handmade file starts with a signature, followed by
 * chunks of number, length and data and usually an end marker. A failed parse is expected to leave
 * a cleared map, not a half-filled one. Two tests work on real folders; they change process-wide
 * state (TMPDIR or the program folder) and restore or reset it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "maps/Map.h"
#include "maps/MapFiles.h"
#include "storage/FileData.h"
#include "tests/support/TestBytes.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using test::TBytesOf;

// Cells are 16-bit, low byte first, with consecutive values so that a cell tells its place in the
// layer. LayerBytes(300, 5000) gives 600 bytes, starting 0x88, 0x13 (5000 is 0x1388) and ending
// with cell 5299.
TBytes LayerBytes(size_t cells, uint16_t first) {
  TBytes out;
  for (size_t i = 0; i < cells; ++i) {
    const auto v = static_cast<uint16_t>(first + i);
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}

// Text puts a length byte before the ten letters, so the first chunk starts at byte 11.
TBytesOf MapHeader() {
  return TBytesOf().Text("LGMWOQBMHR");
}

TEST(Map, FileWithoutSizeIsTwentyByFifteenAndTakesA600ByteLayer) {
  TLcfMap map;
  map.Parse(MapHeader().Chunk(71, LayerBytes(300, 5000)).End());
  EXPECT_EQ(map.Width, 20);
  EXPECT_EQ(map.Height, 15);
  EXPECT_EQ(map.Lower.CellAt(0, 0), 5000);
  EXPECT_EQ(map.Lower.CellAt(19, 0), 5019);
  EXPECT_EQ(map.Lower.CellAt(0, 1), 5020);
  EXPECT_EQ(map.Lower.CellAt(19, 14), 5299);
  EXPECT_EQ(map.Upper.CellAt(3, 3), 10000);
  EXPECT_EQ(map.ChipSetID, 1);
  EXPECT_EQ(map.GeneratorValueB, 2);
  EXPECT_EQ(map.GeneratorFlag(1), 1);
}

TEST(Map, MismatchedLayerChunkIsSkipped) {
  // 30 x 15 expects 900 bytes; a 1200-byte chunk leaves every lower cell 0.
  TLcfMap map;
  // Skipping chunk 71 must still step over all its 1200 bytes, or chunk 72, whose 900 bytes do
  // fit, would not be found.
  map.Parse(MapHeader()
                .IntChunk(2, 30)
                .Chunk(71, LayerBytes(600, 5000))
                .Chunk(72, LayerBytes(450, 10001))
                .End());
  EXPECT_EQ(map.Lower.Width(), 30);
  EXPECT_EQ(map.Lower.Height(), 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(map.Lower.CellAt(x, y), 0);
  EXPECT_EQ(map.Upper.CellAt(29, 14), 10001 + 449);
}

TEST(Map, LayersFollowTheMapSizeWithoutLayerChunks) {
  TLcfMap map;
  map.Parse(MapHeader().IntChunk(2, 40).IntChunk(3, 30).End());
  EXPECT_EQ(map.Lower.Width(), 40);
  EXPECT_EQ(map.Upper.Height(), 30);
  EXPECT_EQ(map.Upper.CellAt(39, 29), 10000);
}

TEST(Map, InvalidSizesAreInvalidFiles) {
  // The limit is on the product: 4096 x 4096 = 16,777,216 cells pass, one more row does not. In 32
  // bits, 0x7FFFFFFF squared would wrap to 1 and look valid.
  struct {
    int32_t w, h;
  } cases[] = {{0, 15},     {20, 0}, {-1, 15}, {20, -5}, {4097, 4096}, {0x7FFFFFFF, 0x7FFFFFFF},
               {1 << 24, 2}};
  for (auto c : cases) {
    // With and without a layer chunk (the layer chunk must not allocate first).
    for (bool withLayer : {false, true}) {
      TBytesOf bytes = MapHeader().IntChunk(2, c.w).IntChunk(3, c.h);
      if (withLayer) bytes.Chunk(71, {1, 2, 3, 4});
      TLcfMap map;
      // 5 is neither the default nor in the file, so a Width of 20 afterwards proves that the
      // failed parse cleared the map.
      map.Width = 5;
      EXPECT_THROW(map.Parse(bytes.End(), "Map0001.lmu"), EInvalidFileError) << c.w << " x " << c.h;
      EXPECT_EQ(map.Width, 20);  // left cleared
      EXPECT_EQ(map.Lower.CellCount(), 300u);
    }
  }
  EXPECT_TRUE(IsValidLayerSize(1, 1));
  EXPECT_TRUE(IsValidLayerSize(4096, 4096));
  EXPECT_TRUE(IsValidLayerSize(1 << 24, 1));
  EXPECT_FALSE(IsValidLayerSize(4096, 4097));
}

TEST(Map, WrongSignatureOrCutFile) {
  TLcfMap map;
  EXPECT_THROW(map.Parse(TBytesOf().Text("LGMWOQBMHRM").End()), EInvalidFileError);
  EXPECT_THROW(map.Parse(MapHeader().IntChunk(2, 30)), EReadError);  // no end marker
  EXPECT_THROW(map.Parse(MapHeader().Raw({71, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F})), EReadError);
}

// Each chunk is read within its length: an event list that would run on into
// the following chunks is a read error. (40,000 such overlapping chunks used
// to be read again from every one of them: seconds for a 160 KB map.)
TEST(Map, EventListCannotReadPastItsChunk) {
  TBytesOf file = MapHeader();
  for (int i = 0; i < 40000; ++i) file.Chunk(81, {1, 0});  // count 1, then item ID 0
  file.Raw({0, 0});
  TLcfMap map;
  try {
    map.Parse(file, "Map0001.lmu");
    FAIL();
  } catch (const EReadError& e) {
    // Byte 13 is 11 for the signature plus the chunk number and its length. A later offset would
    // mean that the list had read on into the next chunk.
    EXPECT_EQ(e.Offset(), 13u);  // the first list's count: no room for an item
  }
  EXPECT_EQ(map.Events.Count(), 0u);
}

// Defaults are left out of files, so two bytes can stand for a whole event
// with its page. What a map decodes into stays below 64 times its bytes (or
// 1 MiB): a crafted list of such events, or a size without the layer chunks
// that would fill it, is refused; what the record writer makes of a map of
// thousands of events is not.
TEST(Map, DecodedSizeIsBoundedByTheFileSize) {
  TBytesOf events;
  events.Int(20000);
  for (int i = 0; i < 20000; ++i) events.Raw({1, 0});  // event 1 again, all defaults
  // The first file is about 40,000 bytes, so its bound is about 2.5 MB. The second has a size
  // IsValidLayerSize accepts, but two layers of 4096 x 4096 two-byte cells would take 64 MiB.
  const TBytes crafted[] = {MapHeader().Chunk(81, events).End(),
                            MapHeader().IntChunk(2, 4096).IntChunk(3, 4096).End()};
  for (const TBytes& bytes : crafted) {
    TLcfMap map;
    try {
      map.Parse(bytes, "Map0001.lmu");
      ADD_FAILURE() << bytes.size() << " bytes decoded whole";
    } catch (const EReadError& e) {
      // Other read errors would land in this catch too, so the text shows that the bound stopped
      // the parse.
      EXPECT_NE(e.Reason().find("decode to more than"), std::string::npos) << e.Reason();
    }
    EXPECT_EQ(map.Events.Count(), 0u);
  }

  TLcfMap large;
  for (int32_t id = 1; id <= 3000; ++id) {
    TLcfEventItem& event = large.Events.Require(id);
    event.X = id % 20;
    event.Pages.Require(2).MoveType = 1;
  }
  const TBytes written = large.EncodeFile();
  TLcfMap read;
  read.Parse(written, "Map0001.lmu");
  EXPECT_EQ(read.Events.Count(), 3000u);
}

TEST(Map, CellAtWrapsWithTrueModulo) {
  TLcfMapLayer layer(kLowerDefaultTile);
  layer.Resize(20, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) layer.SetCell(x, y, static_cast<uint16_t>(100 * y + x));
  // Each axis wraps only if its own flag is set; -1 means outside. C++'s % keeps the sign, so -41
  // % 20 is -1, while the wrapped column is 19, which in row 2 gives 219. The last two cases need
  // 64-bit coordinates: 4000000000000000000 modulo 15 is 10, hence 1003.
  struct {
    bool loopH, loopV;
    int64_t x, y;
    int32_t cell;
  } cases[] = {
      {false, false, -1, 0, -1},
      {true, false, -1, 0, 19},
      {true, false, 20, 0, 0},
      {true, false, -41, 2, 219},
      {true, false, 5, -1, -1},
      {false, true, 5, -1, 1405},
      {false, true, 5, 15, 5},
      {false, true, 20, 3, -1},
      {true, true, -1, -1, 1419},
      {true, true, 40, 30, 0},
      {true, true, -2000000000001, 7, 719},
      {true, true, 3, 4000000000000000000, 1003},
  };
  for (auto c : cases) {
    layer.LoopsHorizontally = c.loopH;
    layer.LoopsVertically = c.loopV;
    EXPECT_EQ(layer.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  // Both loop flags are still on from the last case. Had SetCell wrapped, these writes would have
  // hit (0, 0) and (19, 0).
  layer.SetCell(20, 0, 1);  // outside: ignored, no wrapping
  layer.SetCell(-1, 0, 1);
  EXPECT_EQ(layer.CellAt(0, 0), 0);
  EXPECT_EQ(layer.CellAt(19, 0), 19);
}

TEST(Map, ResizeKeepsTheCellsThatFit) {
  TLcfMapLayer layer(kUpperDefaultTile);
  layer.SetCell(1, 1, 10005);
  layer.SetCell(19, 14, 10007);
  // Cells keep their column and row, not their place in the row-by-row sequence: (1, 1) is cell 4
  // at width 3 but cell 26 at width 25. What the shrink cuts off does not return on growing.
  layer.Resize(3, 2);
  EXPECT_EQ(layer.CellAt(1, 1), 10005);
  EXPECT_EQ(layer.CellAt(2, 1), 10000);
  layer.Resize(25, 25);
  EXPECT_EQ(layer.CellAt(1, 1), 10005);
  EXPECT_EQ(layer.CellAt(19, 14), 10000);
  EXPECT_THROW(layer.Resize(0, 3), EQuorinError);
  EXPECT_EQ(layer.Width(), 25);
}

TEST(Map, ScrollTypeSetsTheLoopFlags) {
  TLcfMap map;
  map.Parse(MapHeader().Chunk(11, {3}).End());
  EXPECT_TRUE(map.Lower.LoopsHorizontally && map.Lower.LoopsVertically);
  // A new type replaces both flags in both layers, so choosing vertical also turns the horizontal
  // loop off.
  map.SetScrollType(kScrollVertical);
  EXPECT_TRUE(map.LoopsVertically());
  EXPECT_FALSE(map.Upper.LoopsHorizontally);
  EXPECT_TRUE(map.Upper.LoopsVertically);
  map.SetScrollType(kScrollHorizontal);
  EXPECT_EQ(map.Lower.CellAt(-1, 0), 0);
  EXPECT_EQ(map.Lower.CellAt(0, -1), -1);
}

TEST(Map, RoundTripWithEventsAndGeneratorSettings) {
  TLcfMap map;
  map.Width = 3;
  map.Height = 2;
  // Setting Width and Height leaves the layers as they were. ResizeLayers has to follow, before
  // the encoding, so that the layers match the size the file states.
  map.ResizeLayers();
  map.ChipSetID = 4;
  map.PanoramaName = "Sky";
  map.GeneratorValueB = 3;
  map.GeneratorTiles[17] = 10042;
  map.Lower.SetCell(2, 1, 4051);
  map.Upper.SetCell(0, 0, 10003);
  TLcfEventItem& event = map.Events.Require(3);
  event.Name = "Sign";
  event.X = 2;
  event.Y = 1;
  TLcfEventPageItem& page = event.Pages.Require(1);
  page.CharsetName = "People";
  page.Commands.Clear();
  page.Commands.Add({10110, 0, "\x82\xa0\x82\xa2", {}});
  page.Commands.Add({10220, 0, "", {-1, 5}});
  page.Commands.Add({0, 0});
  fixture::Route(
      page, {fixture::Move(32, 12), fixture::MoveSound("Door", 80, 100, 50), fixture::Move(1)});

  const TBytes bytes = map.EncodeFile();
  TLcfMap back;
  back.Parse(bytes);
  EXPECT_EQ(back.ChipSetID, 4);
  EXPECT_EQ(back.PanoramaName, "Sky");
  EXPECT_EQ(back.GeneratorValueB, 3);
  EXPECT_EQ(back.GeneratorTile(17), 10042);
  EXPECT_EQ(back.GeneratorTile(18), 0);
  EXPECT_EQ(back.Lower.CellAt(2, 1), 4051);
  EXPECT_EQ(back.Upper.CellAt(0, 0), 10003);
  const TLcfEventPageItem& p = back.Events.EventByID(3).Pages.PageByID(1);
  EXPECT_EQ(p.CharsetName, "People");
  EXPECT_EQ(p.Commands, page.Commands);
  EXPECT_EQ(p.MoveRoute.Items, page.MoveRoute.Items);
  // This also covers fields without a check of their own: one written but not read back would
  // change the bytes.
  EXPECT_EQ(back.EncodeFile(), bytes);
}

// The value that is left out (1) differs from the value an absent chunk reads as (2). So 2 must be
// written, and 1 does not survive a round trip.
TEST(Map, GeneratorValueBIsLeftOutOnlyAtOne) {
  TLcfMap map;
  map.GeneratorValueB = 1;
  TBytes bytes = map.Encode();
  TLcfMap back;
  back.Decode(bytes);
  EXPECT_EQ(back.GeneratorValueB, 2);  // absent reads as 2
  map.GeneratorValueB = 2;
  back.Decode(map.Encode());
  EXPECT_EQ(back.GeneratorValueB, 2);
  EXPECT_GT(map.Encode().size(), bytes.size());
}

TEST(MapFiles, NamesAndTemporaryCopies) {
  EXPECT_EQ(MapFileName(7), "Map0007.lmu");
  EXPECT_EQ(MapFileName(12345), "Map12345.lmu");
  fixture::TTempDir temp;
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv. Later oldTmp only tells whether
  // the variable was set, as unset and empty are restored differently.
  const std::string savedTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", temp.Path().c_str(), 1);
  EXPECT_EQ(TemporaryMapPath(3), temp.Path() + "Quorin_TEMP/Map0003.lmu");
  // This also creates Quorin_TEMP, without which the next line could not write its file.
  std::filesystem::create_directories(TemporaryMapPath(4));  // a folder is never removed
  std::ofstream(TemporaryMapPath(3)) << "x";
  TLcfMap map;
  map.DeleteTemporaryCopy(3);
  map.DeleteTemporaryCopy(4);
  map.DeleteTemporaryCopy(5);  // absent: no error
  // DeleteTemporaryCopy also stores its argument as the map's ID.
  EXPECT_EQ(map.ID, 5);
  EXPECT_FALSE(std::filesystem::exists(TemporaryMapPath(3)));
  EXPECT_TRUE(std::filesystem::is_directory(TemporaryMapPath(4)));
  if (oldTmp)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

class TRecordingAssets : public IMapAssets {
 public:
  std::vector<std::string> Calls;
  void PrepareChipSet(int32_t id) override { Calls.push_back("chipset " + std::to_string(id)); }
  void PreloadCharset(const std::string& name) override { Calls.push_back("charset " + name); }
};

TEST(Map, LoadMapFromTheGameFolderAndSaveCounts) {
  fixture::TTempDir game;
  Globals().ProgramFolder = game.Path();
  TLcfMap map;
  map.ChipSetID = 2;
  map.Events.Require(1).Pages.Require(1).CharsetName = "Hero";
  map.Events.Require(1).Pages.Require(2);  // no image: not preloaded
  map.Events.Require(2).Pages.Require(1).CharsetName = "Cat";
  map.SaveToFile(game.File("map12345.LMU"));  // matched case-insensitively
  EXPECT_EQ(map.SaveCount, 1);
  // The file is new, so lookups cached before the save must not answer for it.
  InvalidateAssetCache();

  TLcfMap loaded;
  TRecordingAssets assets;
  loaded.Assets = &assets;
  loaded.LoadMap(12345);
  EXPECT_EQ(loaded.ID, 12345);
  EXPECT_EQ(loaded.SaveCount, 1);
  // One list for both methods shows the order: chipset first, then charsets by event. An empty
  // name from page 2 would make it longer.
  EXPECT_EQ(assets.Calls, (std::vector<std::string>{"chipset 2", "charset Hero", "charset Cat"}));
  EXPECT_THROW(loaded.LoadMap(9), EFileOpenError);
  Globals().Reset();
  InvalidateAssetCache();
}

}  // namespace
}  // namespace quorin
