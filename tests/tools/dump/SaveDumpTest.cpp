// Save files printed section by section through the save-record classes.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "game/GameState.h"
#include "save/SaveHeader.h"
#include "storage/FileData.h"
#include "tests/support/ToolRun.h"
#include "tools/dump/Dump.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using fixture::TTempDir;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Signature, then each section's ID, length and record as the classes write it.
TBytes SaveFile(const std::vector<std::pair<uint32_t, TBytes>>& sections) {
  // Each length is taken from the encoded bytes, so it cannot disagree with them. Nothing follows
  // the last section: the file simply ends there. A section 100 of 11 bytes starts with the bytes
  // 64 0B, as both numbers fit in seven bits.
  TWriter w;
  w.WriteCountedString(kSaveSignature);
  for (const auto& [id, bytes] : sections) {
    w.WriteVarInt(id);
    w.WriteVarInt(static_cast<uint32_t>(bytes.size()));
    w.WriteBytes(bytes);
  }
  return w.Take();
}

// Fills one save state with a few recognisable values, encodes it section by section and writes
// the file. Tests may overwrite that file freely, since each has its own folder, and can start
// again from the bytes in save_.
class SaveDump : public ::testing::Test {
 protected:
  void SetUp() override {
    TLcfgSaveData& s = data_;
    // One half is exact in binary, so the printed number has no rounding tail.
    s.Header.SavedAt = 45000.5;
    s.Header.LeaderName = "Alex";
    s.Header.LeaderLevel = 7;
    // The arrays count from 0 and the printed names from 1: index 1 appears as FaceName2 and
    // FaceIndex2.
    s.Header.FaceNames[1] = "\x82\xa0";  // "あ" in Shift-JIS
    s.Header.FaceIndexes[1] = 3;
    s.Hero.MapID = 4;
    s.Hero.X = 9;
    s.Hero.Y = 2;
    s.PartyInfo.AddGold(500);
    // The arguments come out as map 6, X 10, Y 11, the switch flag and switch 12.
    s.Teleport.AddTeleportTarget(6, 10, 11, true, 12);
    s.Map.ViewX = 320;
    // The events get no section of their own in the list below; they are expected inside the map
    // state, section 111.
    s.Events.Require(2).X = 5;
    s.Players.Require(1).Level = 12;
    s.Pictures.Picture(2)->FileName = "Sky";
    s.Airship.X = 8;
    // Section 113 is written by hand: chunk 1, length 1, value 9, then the closing 0. The other
    // sections come from the Encode methods of the state's parts.
    save_ = SaveFile({{100, s.Header.Encode()},
                      {101, s.System.Encode()},
                      {102, s.Screen.Encode()},
                      {103, s.Pictures.Encode()},
                      {104, s.Hero.Encode()},
                      {105, s.Boat.Encode()},
                      {106, s.Ship.Encode()},
                      {107, s.Airship.Encode()},
                      {108, s.Players.Encode()},
                      {109, s.PartyInfo.Encode()},
                      {110, s.Teleport.Encode()},
                      {111, s.Map.Encode()},
                      {112, s.Panorama.Encode()},
                      {113, TBytes{1, 1, 9, 0}},
                      {114, s.CommonEvents.Encode()}});
    WriteFileBytes(Path(), save_);
  }
  std::string Path() const { return dir_.File("Save01.lsd"); }
  // Passes no options, so the Shift-JIS face name also tests the default encoding.
  std::string Dump() const {
    std::ostringstream out;
    dump::DumpFile(Path(), out);
    return out.str();
  }

  TLcfgSaveData data_;
  TBytes save_;
  TTempDir dir_;
};

TEST_F(SaveDump, SectionsArePrintedWithTheirFieldNames) {
  const std::string text = Dump();
  EXPECT_EQ(text.rfind("save file " + Path() + "\nsection 100 Header:\n", 0), 0u) << text;
  // The fragment runs from LeaderLevel straight to FaceName2 and on to the next section, so it
  // also shows that header fields left at their defaults are not printed in between.
  EXPECT_TRUE(Contains(text,
                       "section 100 Header:\n  SavedAt[1] = 45000.5\n  LeaderName[11] = \"Alex\"\n"
                       "  LeaderLevel[12] = 7\n  FaceName2[23] = \"\xe3\x81\x82\"\n"
                       "  FaceIndex2[24] = 3\nsection 101 System:\n"))
      << text;
  // Hero: the position chunks are always written.
  EXPECT_TRUE(Contains(text, "section 104 Hero:\n  MapID[11] = 4\n  X[12] = 9\n  Y[13] = 2\n"))
      << text;
  // Only picture 2 was given a file name, yet the whole set of 126 is stored and listed.
  EXPECT_TRUE(Contains(text, "section 103 Pictures:\n  126 items\n  Picture 1:\n")) << text;
  EXPECT_TRUE(Contains(text, "  Picture 2:\n    FileName[1] = \"Sky\"\n")) << text;
  EXPECT_TRUE(Contains(text, "section 107 Airship:\n  MapID[11] = 0\n  X[12] = 8\n")) << text;
  // An untouched panorama gives a heading with no lines under it, so the next section must follow
  // at once.
  EXPECT_TRUE(Contains(text, "section 112 Panorama:\nsection 113")) << text;
  EXPECT_TRUE(Contains(text, "section 108 Players:\n")) << text;
  // The test sets only the level of this actor. The name is the record's own default, a single
  // byte 1, which is printed as an escape.
  EXPECT_TRUE(Contains(text, "  Actor 1:\n    Name[1] = \"\\x01\"\n")) << text;
  EXPECT_TRUE(Contains(text, "    Level[31] = 12\n")) << text;
  EXPECT_TRUE(Contains(text, "section 109 PartyInfo:\n")) << text;
  EXPECT_TRUE(Contains(text, "  Gold[21] = 500\n")) << text;
  // The escape target (item 0, all defaults) and the target of map 6.
  EXPECT_TRUE(Contains(text,
                       "section 110 Teleport:\n  2 items\n  Teleport target 0:\n"
                       "  Teleport target 6:\n    MapID[1] = 6\n    X[2] = 10\n    Y[3] = 11\n"
                       "    TurnSwitchOn[4] = 1\n    SwitchID[5] = 12\n"))
      << text;
  // The map state with its events inside chunk 11.
  EXPECT_TRUE(Contains(text,
                       "section 111 Map:\n  ViewX[1] = 320\n  Events[11]:\n    1 item\n"
                       "    Map event 2:\n      MapID[11] = 0\n      X[12] = 5\n"))
      << text;
  EXPECT_TRUE(Contains(text, "      MoveRoute[41]:\n")) << text;
  // No class reads the map interpreter yet: its tagged structure.
  EXPECT_TRUE(Contains(text, "section 113 MapInterpreter:\n  chunk[1] = 9\nsection 114")) << text;
  EXPECT_TRUE(Contains(text, "section 114 CommonEvents:\n  ")) << text;
  // A second dump must match the first, so printing leaves nothing behind that changes the next
  // run.
  EXPECT_EQ(Dump(), text);
}

TEST_F(SaveDump, OddChunksAreShownNotGuessed) {
  // A header with an unknown chunk 5, an integer chunk that ends inside its
  // number and a double of the wrong length: shown as bytes, as the player
  // leaves them unread.
  const TBytes header = {5, 1, 42, 12, 1, 0x81, 1, 2, 1, 2, 0};
  // The bytes split into chunk 5 with 2A, chunk 12 with 81, chunk 1 with 01 02, and the closing 0.
  // In 81 the high bit announces another byte, but the chunk's length of 1 ends it there. The
  // lines are expected in file order, not by chunk number.
  WriteFileBytes(Path(), SaveFile({{100, header}}));
  EXPECT_EQ(Dump(), "save file " + Path() +
                        "\nsection 100 Header:\n"
                        "  chunk[5] = 1 bytes 2A (not in the table)\n"
                        "  LeaderLevel[12] = 1 bytes 81 (not a whole number)\n"
                        "  SavedAt[1] = 2 bytes 01 02 (not eight bytes)\n");
}

TEST_F(SaveDump, CorruptedSaveGivesOneErrorLine) {
  // The cases damage the signature text, drop the last three bytes, keep just the first 60, and
  // spoil the length of the first section. That length is at offset 13, after the 12 bytes of the
  // counted signature and the one-byte ID 100.
  struct TCase {
    size_t keep;     // bytes kept, or 0
    int64_t flipAt;  // byte set to 0xFF, or -1
  } cases[] = {{0, 3}, {save_.size() - 3, -1}, {60, -1}, {0, 13}};
  for (const TCase& c : cases) {
    // Each case starts from a new copy, so damage does not add up from one to the next.
    TBytes bytes = save_;
    if (c.keep) bytes.resize(c.keep);
    if (c.flipAt >= 0) bytes[static_cast<size_t>(c.flipAt)] = 0xFF;
    WriteFileBytes(Path(), bytes);
    const test::TToolRun run = test::RunDumpTool(test::Quoted(Path()));
    EXPECT_EQ(run.Exit, 1) << c.keep << " " << c.flipAt << "\n" << run.Out;
    // Without this, empty output would pass the next check: find gives npos, and 0 - 1 wraps round
    // to the same value.
    ASSERT_FALSE(run.Out.empty());
    // The first newline must also be the last character, which means exactly one line.
    EXPECT_EQ(run.Out.find('\n'), run.Out.size() - 1) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "Save01.lsd")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "byte ")) << run.Out;
  }
}

}  // namespace
}  // namespace quorin
