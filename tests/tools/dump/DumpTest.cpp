/*
 * Checks the text the dump makes of strings, of the files of a tiny built game and of a handmade
 * save. The fixture writes a new game folder for each test, with one map and one switch name in
 * Shift-JIS. Most checks look for fragments of the output, so fields printed elsewhere do not
 * disturb them, while the save test compares the whole text. The last test runs the tool as a
 * separate process to see its exit codes as well.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "maps/MapFiles.h"
#include "storage/FileData.h"
#include "tests/support/ToolRun.h"
#include "tools/dump/Dump.h"
#include "tools/dump/Text.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using fixture::TGameBuilder;
using fixture::TTempDir;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs the dump inside the test process. The encoding matters only for how name and text bytes are
// shown; the file itself is the same.
std::string Dump(const std::string& path, const std::string& encoding = "CP932") {
  std::ostringstream out;
  dump::TDumpOptions options;
  options.Encoding = encoding;
  dump::DumpFile(path, out, options);
  return out.str();
}

// Bytes 82 A0 become the UTF-8 sequence E3 81 82, the quote gets a backslash, and the newline and
// the lone 82 become hex escapes. An unknown encoding name is no error: the byte E9 is then
// escaped too.
TEST(DumpText, DecodesAndEscapes) {
  // "あ" in Shift-JIS, an undecodable lead byte at the end, a quote and a newline.
  EXPECT_EQ(dump::QuoteText("\x82\xa0\"x\n\x82", "CP932"), "\"\xe3\x81\x82\\\"x\\x0A\\x82\"");
  EXPECT_EQ(dump::QuoteText("caf\xe9", "CP1252"), "\"caf\xc3\xa9\"");
  EXPECT_EQ(dump::QuoteText("\xe9", "no-such-encoding"), "\"\\xE9\"");
}

// The first literal is split before the final letter because a hex escape takes in every hex digit
// that follows, and "a" is one.
TEST(DumpText, DecodingGoesOnAfterEveryUndecodableByte) {
  // Undecodable bytes between and after decodable ones, and a long run of
  // them (each restarts the decoding from where it stopped).
  EXPECT_EQ(dump::QuoteText("\x82\xa0\xff\x82\xa0\xff"
                            "a",
                            "CP932"),
            "\"\xe3\x81\x82\\xFF\xe3\x81\x82\\xFFa\"");
  std::string expected = "\"";
  for (int i = 0; i < 50000; ++i) expected += "\\xFF";
  EXPECT_EQ(dump::QuoteText(std::string(50000, '\xff') + "end", "CP932"), expected + "end\"");
}

class DumpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    TGameBuilder b;
    b.SwitchName(2, "\x83\x68\x83\x41");  // "ドア"
    // The fill has to come before the single tile, which would otherwise be overwritten. Position
    // (3, 1) is the last cell of the second row in this 4 x 2 map.
    auto& town = b.Map(3, 4, 2).Name("Town").Music("Theme").FillLower(5001).Lower(3, 1, 4051);
    auto event = town.Event(1, 2, 1, "Sign");
    fixture::TScript(event.Page(1).Commands).Line(10110, {7, -1}, "Hi").In().Line(10, {});
    fixture::Route(event.Page(1), {fixture::Move(32, 4), fixture::MoveSound("Bell", 90)});
    b.StartAt(3, 1, 1);
    b.WriteTo(dir_.Path());
  }
  TTempDir dir_;
};

TEST_F(DumpFiles, MapTreeShowsFieldNames) {
  const std::string text = Dump(dir_.File("Quorin_RT.lmt"));
  EXPECT_TRUE(Contains(text, "  Map 3:\n    Name[1] = \"Town\"\n    ParentID[2] = 0\n")) << text;
  EXPECT_TRUE(
      Contains(text, "    MusicMode[11] = 2\n    Music[12]:\n      FileName[1] = \"Theme\"\n"))
      << text;
  EXPECT_TRUE(
      Contains(text, "tree order: 3\nselected map: 0\nstart positions:\n  PartyMapID[1] = 3\n"))
      << text;
}

TEST_F(DumpFiles, MapShowsLayersCommandsAndRoutes) {
  const std::string text = Dump(dir_.File(MapFileName(3)));
  EXPECT_TRUE(Contains(text, "  Width[2] = 4\n  Height[3] = 2\n")) << text;
  EXPECT_TRUE(Contains(
      text, "  LowerLayer[71]:\n    4 x 2\n    5001 5001 5001 5001\n    5001 5001 5001 4051\n"))
      << text;
  // The script above has two Line calls, so the expected count includes one line that the test
  // does not write itself.
  EXPECT_TRUE(Contains(text, "Commands: 3 lines\n")) << text;
  EXPECT_TRUE(Contains(text, "10110 \"Hi\" (7, -1)\n")) << text;
  EXPECT_TRUE(Contains(text, "Route: 2 commands\n")) << text;
  EXPECT_TRUE(Contains(text, "32 switch 4\n")) << text;
  // The route gave only the name and volume 90; tempo 100 and balance 50 are the defaults.
  EXPECT_TRUE(Contains(text, "35 \"Bell\" volume 90 tempo 100 balance 50\n")) << text;
}

TEST_F(DumpFiles, DatabaseTextsFollowTheEncoding) {
  const std::string sjis = Dump(dir_.File("Quorin_RT.ldb"));
  EXPECT_TRUE(Contains(sjis, "section 23 Switch:\n  2 items\n")) << sjis;
  EXPECT_TRUE(Contains(sjis, "Name[1] = \"\xe3\x83\x89\xe3\x82\xa2\"")) << sjis;
  // Read as CP1252, the same bytes 83 68 83 41 give a hooked f, "h", a hooked f and "A". The
  // expected literal is split because "A" would extend the hex escape.
  const std::string latin = Dump(dir_.File("Quorin_RT.ldb"), "CP1252");
  EXPECT_TRUE(Contains(latin,
                       "Name[1] = \"\xc6\x92h\xc6\x92"
                       "A\""))
      << latin;
  // The same text twice.
  EXPECT_EQ(Dump(dir_.File("Quorin_RT.ldb")), sjis);
}

TEST_F(DumpFiles, SaveSectionsWithoutAClassArePrintedByTheirTaggedStructure) {
  // Signature, section 99 holding a record {1: 5, 11: "Al"}, section 120
  // holding a catalog of one item {ID 3: {1: 300}}; no class reads either.
  const TBytes save = {11, 'L', 'c', 'f', 'S', 'a', 'v', 'e', 'D', 'a', 't', 'a', 99,   8,    1, 1,
                       5,  11,  2,   'A', 'l', 0,   120, 7,   1,   3,   1,   2,   0x82, 0x2C, 0};
  // Section 99 has length 8 and section 120 length 7, each counting its closing 0. The value 82 2C
  // is a base-128 number: 2 * 128 + 44 = 300.
  WriteFileBytes(dir_.File("Save01.lsd"), save);
  const std::string text = Dump(dir_.File("Save01.lsd"));
  EXPECT_EQ(text, "save file " + dir_.File("Save01.lsd") +
                      "\nsection 99:\n  chunk[1] = 5\n  chunk[11] = 2 bytes 41 6C \"Al\"\n"
                      "section 120:\n  1 item\n  item 3:\n    chunk[1] = 300\n");
}

TEST_F(DumpFiles, ToolReportsBadFilesWithANonZeroExit) {
  // The file starts with a counted string of three letters that is no known signature, so the
  // error is placed at byte 0.
  WriteFileBytes(dir_.File("junk.lmu"), TBytes{3, 'a', 'b', 'c', 0});
  const test::TToolRun run = test::RunDumpTool(test::Quoted(dir_.File("junk.lmu")));
  EXPECT_EQ(run.Exit, 1);
  EXPECT_TRUE(Contains(run.Out, "read error at byte 0")) << run.Out;
  // A good file through the same tool must exit with 0, which shows that the 1 above comes from
  // the bad file.
  const test::TToolRun ok = test::RunDumpTool(test::Quoted(dir_.File("Quorin_RT.lmt")));
  EXPECT_EQ(ok.Exit, 0);
  EXPECT_TRUE(Contains(ok.Out, "Name[1] = \"Town\"")) << ok.Out;
}

}  // namespace
}  // namespace quorin
