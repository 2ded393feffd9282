#include <gtest/gtest.h>

#include <filesystem>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"

namespace quorin {
namespace {

// Signature, then the given sections (ID, payload).
TBytes DataBaseFile(std::initializer_list<std::pair<uint32_t, TBytes>> sections) {
  TWriter w;
  w.WriteCountedString("LGMWOQBMHRM");
  for (const auto& [id, payload] : sections) {
    w.WriteVarInt(id);
    w.WriteVarInt(static_cast<uint32_t>(payload.size()));
    w.WriteBytes(payload);
  }
  return w.Take();
}

// A system record whose only chunk is SaveCount (91) = 7.
const TBytes kSystem = {91, 1, 7, 0};

TEST(DataBase, OnlySystemSection) {
  TLcfDataBase db;
  db.Switch.SetCount(5);
  db.Reset();
  db.ParseDatabase(DataBaseFile({{22, kSystem}}));
  EXPECT_EQ(db.System.SaveCount, 7);
  EXPECT_EQ(db.System.StartPartyAt(0), 1);
  for (const auto& s : db.Sections()) {
    if (!s.Catalog) continue;
    ASSERT_EQ(s.Catalog->Count(), 1u) << s.Name;
    EXPECT_EQ(s.Catalog->ItemAt(0).ID, 1) << s.Name;
  }
  EXPECT_EQ(db.CommonEvent.ByID(1).Trigger, 5);
  EXPECT_EQ(db.Vocabulary.CurrencyText, "");
}

TEST(DataBase, UnknownSectionAndTrailingBytesAreSkipped) {
  // Switch list with names "a" (1) and "b" (2), then 3 stray bytes inside the
  // section; an unknown section 27; then the system.
  TBytes switches = {2, 1, 1, 1, 'a', 0, 2, 1, 1, 'b', 0, 0xEE, 0xEE, 0xEE};
  TLcfDataBase db;
  db.ParseDatabase(DataBaseFile({{23, switches}, {27, {1, 2, 3, 4, 5}}, {22, kSystem}}));
  ASSERT_EQ(db.Switch.Count(), 2u);
  EXPECT_EQ(db.Switch.ByID(2).Name, "b");
  EXPECT_EQ(db.System.SaveCount, 7);
}

TEST(DataBase, WrongSignatureIsAnInvalidFile) {
  TWriter w;
  w.WriteCountedString("LGMWOQBMHR");  // the map signature
  TLcfDataBase db;
  EXPECT_THROW(db.ParseDatabase(w.Data()), EInvalidFileError);
  EXPECT_THROW(db.ParseDatabase(TBytes{}), EReadError);
}

TEST(DataBase, TruncatedSectionIsAReadErrorAndClearsTheList) {
  TBytes file = DataBaseFile({{23, {2, 1, 1, 1, 'a', 0, 2, 1, 1, 'b', 0}}});
  file.resize(file.size() - 3);
  TLcfDataBase db;
  try {
    db.ParseDatabase(file, "Quorin_RT.ldb");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Source(), "Quorin_RT.ldb");
    EXPECT_EQ(e.Offset(), file.size());
    EXPECT_NE(std::string(e.what()).find("section 23, Switch"), std::string::npos) << e.what();
  }
  EXPECT_EQ(db.Switch.Count(), 0u);
}

TEST(DataBase, WriteThenLoadFromTheProgramFolder) {
  const auto dir = std::filesystem::temp_directory_path() / "quorin_database_test";
  std::filesystem::create_directories(dir);
  TLcfDataBase db;
  db.Switch.Require(3).Name = "door";
  db.System.TitlePicture = "Title1";
  db.SaveFile((dir / "Quorin_RT.ldb").string());
  EXPECT_EQ(db.System.SaveCount, 1);  // one more write

  Globals().Reset();
  Globals().ProgramFolder = dir.string() + "/";
  TLcfDataBase& global = DataBase();
  global.Reset();
  global.LoadDatabase();
  EXPECT_EQ(global.Switch.ByID(3).Name, "door");
  EXPECT_EQ(global.System.TitlePicture, "Title1");
  EXPECT_EQ(global.System.SaveCount, 1);
  EXPECT_NE(global.Stamp.Size, 0u);
  global.Reset();
  Globals().Reset();
  std::filesystem::remove_all(dir);
}

TEST(DataBase, EverySectionRoundTrips) {
  TLcfDataBase db;
  db.Player.Require(2).Name = "Alex";
  db.Job.Require(1).Name = "Knight";
  db.Skill.Require(3).Name = "Fire";
  db.Item.Require(4).Name = "Potion";
  db.Monster.Require(2).Name = "Slime";
  db.MonGroup.Require(1).Name = "Slime x2";
  db.Ground.Require(1).Name = "Grass";
  db.Attrib.Require(1).Name = "Sword";
  db.Status.Require(1).Name = "Dead";
  db.Animation.Require(1).Name = "Hit";
  db.ChipSet.Require(1).Name = "World";
  db.Vocabulary.CurrencyText = "G";
  db.System.SystemGraphic = "System";
  db.Switch.Require(9).Name = "gate";
  db.Variable.Require(2).Name = "steps";
  db.CommonEvent.Require(1).Commands.Lines().insert(
      db.CommonEvent.Require(1).Commands.Lines().begin(),
      TLcfEventScriptLine(10110, 0, "\x82\xb1\x82\xf1", {-1}));
  db.Animation2.Require(1).Name = "Hero poses";
  db.Battle.DefeatMap = 4;
  const TBytes bytes = db.Encode();

  TLcfDataBase back;
  back.ParseDatabase(bytes);
  EXPECT_EQ(back.Player.ByID(2).Name, "Alex");
  EXPECT_EQ(back.Job.ByID(1).Name, "Knight");
  EXPECT_EQ(back.Skill.ByID(3).Name, "Fire");
  EXPECT_EQ(back.Item.ByID(4).Name, "Potion");
  EXPECT_EQ(back.Monster.ByID(2).Name, "Slime");
  EXPECT_EQ(back.MonGroup.ByID(1).Name, "Slime x2");
  EXPECT_EQ(back.Ground.ByID(1).Name, "Grass");
  EXPECT_EQ(back.Attrib.ByID(1).Name, "Sword");
  EXPECT_EQ(back.Status.ByID(1).Name, "Dead");
  EXPECT_EQ(back.Animation.ByID(1).Name, "Hit");
  EXPECT_EQ(back.ChipSet.ByID(1).Name, "World");
  EXPECT_EQ(back.Vocabulary.CurrencyText, "G");
  EXPECT_EQ(back.System.SystemGraphic, "System");
  EXPECT_EQ(back.Switch.ByID(9).Name, "gate");
  EXPECT_EQ(back.Variable.ByID(2).Name, "steps");
  EXPECT_EQ(back.CommonEvent.ByID(1).Commands.LineAt(0).Param(0), -1);
  EXPECT_EQ(back.Animation2.ByID(1).Name, "Hero poses");
  EXPECT_EQ(back.Battle.DefeatMap, 4);
  // Writing what was read gives the same bytes (the save count aside).
  back.System.SaveCount = db.System.SaveCount - 1;
  EXPECT_EQ(back.Encode(), bytes);
}

// A section list of count empty entries numbered 1..count.
TBytes EmptyEntries(uint32_t count) {
  TWriter w;
  w.WriteVarInt(count);
  for (uint32_t id = 1; id <= count; ++id) {
    w.WriteVarInt(id);
    w.WriteByte(0);
  }
  return w.Take();
}

// A crafted file of 300,000 empty battler animation sets (about 1 MB) used to
// build every set with its 64 default poses and weapon strips, gigabytes in
// all. Now such counts are refused before any entry is built; the lists
// loaded before the refused one keep what they read.
TEST(DataBase, HugeCountsOfEmptyEntriesAreReadErrors) {
  const struct {
    uint32_t Section;
    const char* Name;
  } cases[] = {{32, "Animation2"}, {11, "Player"}, {19, "Animation"}, {24, "Variable"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes file =
        DataBaseFile({{22, kSystem}, {c.Section, EmptyEntries(300000)}, {17, EmptyEntries(2)}});
    TLcfDataBase db;
    try {
      db.ParseDatabase(file, "Quorin_RT.ldb");
      FAIL();
    } catch (const EReadError& e) {
      // The count follows the signature (12 bytes), the system section
      // (2 + 4) and the list's section header (ID and a 3-byte length).
      EXPECT_EQ(e.Offset(), 22u);
      EXPECT_NE(std::string(e.what()).find(c.Name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("count 300000 is above the limit"), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(db.System.SaveCount, 7);
    const TLcfDataBase::TSection* s = db.FindSection(static_cast<int32_t>(c.Section));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Catalog->Count(), 0u);
    EXPECT_EQ(db.Attrib.Count(), 1u);  // not reached: still the reset list
  }
}

// Each section is read within its length. Sections of 2 bytes whose lists
// ran on into the following sections used to be read again from every one of
// them: 40,000 such sections (160 KB) took seconds, a megabyte minutes.
TEST(DataBase, SectionCannotReadPastItsLength) {
  TWriter w;
  w.WriteCountedString("LGMWOQBMHRM");
  for (int i = 0; i < 40000; ++i) w.WriteBytes(TBytes{23, 2, 1, 0});  // count 1, item ID 0
  w.WriteBytes(TBytes{0, 0});
  TLcfDataBase db;
  try {
    db.ParseDatabase(w.Data());
    FAIL();
  } catch (const EReadError& e) {
    // The first section's count (byte 14) cannot have an item in the one
    // byte left of its section.
    EXPECT_EQ(e.Offset(), 14u);
    EXPECT_NE(std::string(e.what()).find("section 23, Switch"), std::string::npos) << e.what();
  }
  EXPECT_EQ(db.Switch.Count(), 0u);

  // A list that ends inside its section still loads; the rest is skipped.
  db.ParseDatabase(DataBaseFile({{23, {1, 4, 1, 1, 'd', 0, 0xEE, 0xEE}}, {22, kSystem}}));
  EXPECT_EQ(db.Switch.ByID(4).Name, "d");
  EXPECT_EQ(db.System.SaveCount, 7);
}

TEST(DataBase, ListsUpToTheirLimitsLoad) {
  TLcfDataBase db;
  db.ParseDatabase(DataBaseFile({{17, EmptyEntries(9999)}, {23, EmptyEntries(10000)}}));
  EXPECT_EQ(db.Attrib.Count(), 9999u);
  EXPECT_EQ(db.Attrib.ItemAt(9998).ID, 9999);
  EXPECT_EQ(db.Switch.Count(), 10000u);  // name lists allow more
  EXPECT_THROW(db.ParseDatabase(DataBaseFile({{17, EmptyEntries(10000)}})), EReadError);
  EXPECT_THROW(db.ParseDatabase(DataBaseFile({{23, EmptyEntries(100000)}})), EReadError);
}

TEST(DataBase, UnchangedFileIsReadOverTheLoadedLists) {
  const auto dir = std::filesystem::temp_directory_path() / "quorin_database_stamp_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Quorin_RT.ldb").string();
  WriteFileBytes(path, DataBaseFile({{22, kSystem}}));
  TLcfDataBase db;
  db.LoadFile(path);
  db.Switch.SetCount(5);
  db.LoadFile(path);  // same size and time: no reset, absent sections stay
  EXPECT_EQ(db.Switch.Count(), 5u);
  WriteFileBytes(path, DataBaseFile({{22, kSystem}, {99, {}}}));  // another size
  db.LoadFile(path);
  EXPECT_EQ(db.Switch.Count(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(DataBase, MissingFileIsAnOpenError) {
  TLcfDataBase db;
  EXPECT_THROW(db.LoadFile("/nonexistent/Quorin_RT.ldb"), EFileOpenError);
}

}  // namespace
}  // namespace quorin
