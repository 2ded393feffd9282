#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "database/DataBase.h"
#include "maps/Map.h"
#include "maps/MapFiles.h"
#include "maps/MapTree.h"
#include "storage/FileData.h"
#include "tests/support/CountingFileSystem.h"
#include "tests/support/ToolRun.h"
#include "tools/dump/Dump.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using fixture::TGameBuilder;
using fixture::TScript;
using fixture::TTempDir;

// Sixty maps in a small hierarchy, each with two events whose pages carry a
// command list and a move route, plus an area and a start position.
void BuildSixtyMapGame(TGameBuilder& b) {
  b.System().SetStartParty({1});
  b.SwitchName(5, "Gate");
  TScript(b.CommonEvent(2).Commands).Line(10110, {}, "Common").Line(12010, {0, 5, 5, 0});
  for (int32_t id = 1; id <= 60; ++id) {
    fixture::TMapBuilder& m = b.Map(id, 20 + id % 7, 15 + id % 5).Name("Map " + std::to_string(id));
    if (id > 1) m.Parent((id - 2) / 4 + 1);
    m.FillLower(5000 + static_cast<uint16_t>(id % 144)).Upper(1, 1, 10001).Encounter(1);
    for (int32_t e = 1; e <= 2; ++e) {
      auto event = m.Event(e, e, e + 1, "E" + std::to_string(e));
      TLcfEventPageItem& page = event.Page(1);
      page.CharsetName = "Hero";
      TScript(page.Commands)
          .Line(10110, {}, "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd")  // Shift-JIS text
          .Line(12010, {0, 5, 5, 0})
          .In()
          .Line(10110, {-1}, "deeper");
      fixture::Route(page, {fixture::Move(1), fixture::Move(32, 5), fixture::MoveSound("Step")});
      event.Page(2).Condition.ConditionFlags = 1;
    }
  }
  b.Area(61, 2, 1, 1, 5, 5);
  b.StartAt(1, 3, 4);
}

class CheckGame : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSixtyMapGame(game_);
    game_.WriteTo(dir_.Path());
  }
  TGameBuilder game_;
  TTempDir dir_;
};

TEST_F(CheckGame, SixtyMapGameHasNoProblems) {
  std::ostringstream out;
  EXPECT_EQ(dump::CheckGame(dir_.Path(), out), 0);
  EXPECT_EQ(out.str(), "62 files checked, 0 problems\n");

  const test::TToolRun run = test::RunDumpTool("--check " + test::Quoted(dir_.Path()));
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out, "62 files checked, 0 problems\n");
}

// Every kind of file, corrupted in a copy of the game: one line naming the
// file, the byte offset and the error, then the summary; exit code 1.
TEST_F(CheckGame, CorruptedCopyOfEachFileTypeGivesOneProblemLine) {
  struct TCase {
    std::string file;
    size_t keep;           // bytes kept (truncation), or 0
    int64_t flipAt;        // byte set to 0xFF, or -1
    std::string expected;  // what the problem line says after the file name
  } cases[] = {
      {"Quorin_RT.ldb", 0, 3, ": byte 0: "},  // signature
      {"Quorin_RT.ldb", 40, -1, ": byte "},   // cut inside a section
      {"Quorin_RT.lmt", 0, 5, ": byte 0: "}, {"Quorin_RT.lmt", 300, -1, ": byte "},
      {MapFileName(17), 0, 2, ": byte 0: "}, {MapFileName(33), 200, -1, ": byte "},
  };
  for (const TCase& c : cases) {
    TTempDir copy;
    for (const auto& f : std::filesystem::directory_iterator(dir_.Path()))
      std::filesystem::copy_file(f.path(), copy.File(f.path().filename().string()));
    TBytes bytes = ReadFileBytes(copy.File(c.file));
    ASSERT_GT(bytes.size(), c.keep);
    if (c.keep) bytes.resize(c.keep);
    if (c.flipAt >= 0) bytes[static_cast<size_t>(c.flipAt)] = 0xFF;
    WriteFileBytes(copy.File(c.file), bytes);

    const test::TToolRun run = test::RunDumpTool("--check " + test::Quoted(copy.Path()));
    EXPECT_EQ(run.Exit, 1) << c.file;
    std::istringstream lines(run.Out);
    std::string problem, summary, extra;
    std::getline(lines, problem);
    std::getline(lines, summary);
    EXPECT_FALSE(std::getline(lines, extra)) << run.Out;
    EXPECT_EQ(problem.rfind(copy.File(c.file) + c.expected, 0), 0u) << problem;
    EXPECT_EQ(summary, "62 files checked, 1 problem") << run.Out;
  }
}

TEST_F(CheckGame, MissingMapFileIsAProblem) {
  std::filesystem::remove(dir_.File(MapFileName(60)));
  std::ostringstream out;
  EXPECT_EQ(dump::CheckGame(dir_.Path(), out), 1);
  EXPECT_EQ(out.str(),
            dir_.File(MapFileName(60)) + ": cannot be opened\n62 files checked, 1 problem\n");
}

TEST_F(CheckGame, CharactersPlacedOutsideTheirMapAreProblems) {
  // Map 5 is 25 x 15, map 1 is 21 x 16. Events 3 and 4 lie just inside and
  // just outside the right edge, event 5 at the ends of 32 bits.
  auto& five = game_.Map(5, 25, 15);
  five.Event(3, 24, 14, "inside");
  five.Event(4, 25, 0, "edge");
  five.Event(5, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), "far");
  game_.StartAt(1, -1, 15);
  game_.VehicleAt(3, 1, 20, 16);
  game_.VehicleAt(1, 5, 3, 3);
  game_.WriteTo(dir_.Path());
  std::ostringstream out;
  EXPECT_EQ(dump::CheckGame(dir_.Path(), out), 4);
  const std::string tree = dir_.File("Quorin_RT.lmt");
  EXPECT_EQ(out.str(), tree + ": the party starts at (-1, 15), outside the 21 x 16 map 1\n" + tree +
                           ": the airship starts at (20, 16), outside the 21 x 16 map 1\n" +
                           dir_.File(MapFileName(5)) +
                           ": event 4 at (25, 0) lies outside the 25 x 15 map\n" +
                           dir_.File(MapFileName(5)) +
                           ": event 5 at (2147483647, -2147483648) lies outside the 25 x 15 map\n" +
                           "62 files checked, 4 problems\n");
}

// A database, tree or map larger than its kind can be (a sparse file here)
// is refused from its size, after only its signature was read; so is one
// whose signature is wrong. The checker names the file and its size.
TEST_F(CheckGame, OversizedFilesAreRefusedUnread) {
  const std::string db = dir_.File("Quorin_RT.ldb"), tree = dir_.File("Quorin_RT.lmt"),
                    map = dir_.File(MapFileName(7));
  const std::function<void()> loads[] = {
      [&] { TLcfDataBase().LoadFile(db); },
      [&] { TLcfMapTree().LoadFile(tree); },
      [&] { TLcfMap().LoadFromFile(map); },
  };
  const std::string paths[] = {db, tree, map};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(paths[i]);
    const TBytes original = ReadFileBytes(paths[i]);
    std::filesystem::resize_file(paths[i], uint64_t{300} << 20);
    {
      testing::TScopedCountingFileSystem files;
      EXPECT_THROW(loads[i](), EFileTooLargeError);
      EXPECT_LE(files->BytesRead, 12u);
    }
    std::ostringstream out;
    EXPECT_EQ(dump::CheckGame(dir_.Path(), out), 1);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              paths[i] + ": 314572800 bytes, more than a file of its kind can hold");
    WriteFileBytes(paths[i], original);
  }
  WriteFileBytes(map, TBytes{3, 'X', 'Y', 'Z'});
  std::filesystem::resize_file(map, uint64_t{300} << 20);
  testing::TScopedCountingFileSystem files;
  EXPECT_THROW(TLcfMap().LoadFromFile(map), EInvalidFileError);
  EXPECT_LE(files->BytesRead, 11u);
}

TEST_F(CheckGame, TreeOrderIdThatIsNoEntryNamesFileAndByteOnce) {
  TLcfMapTree tree;
  tree.LoadFile(dir_.File("Quorin_RT.lmt"));
  tree.TreeOrder.push_back(99);
  tree.SaveFile(dir_.File("Quorin_RT.lmt"));
  std::ostringstream out;
  dump::CheckGame(dir_.Path(), out);
  std::string line;
  std::getline(std::istringstream(out.str()) >> std::ws, line);
  const std::string file = dir_.File("Quorin_RT.lmt");
  ASSERT_EQ(line.rfind(file + ": byte ", 0), 0u) << line;
  EXPECT_NE(line.find(": Map 99 not found in the tree order"), std::string::npos) << line;
  EXPECT_EQ(line.find(file, 1), std::string::npos) << line;
  EXPECT_EQ(line.find("byte", line.find("byte") + 1), std::string::npos) << line;
}

}  // namespace
}  // namespace quorin
