#include <gtest/gtest.h>

#include <filesystem>

#include "database/DataBase.h"
#include "shell/ProgramGlobals.h"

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

TEST(DataBase, MissingFileIsAnOpenError) {
  TLcfDataBase db;
  EXPECT_THROW(db.LoadFile("/nonexistent/Quorin_RT.ldb"), EFileOpenError);
}

}  // namespace
}  // namespace quorin
