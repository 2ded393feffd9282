/*
 * Checks how save slots are named, found and read for their header. The fixture assembles save
 * files in a temporary folder that doubles as the program folder, so the slot functions look
 * there. File frames the sections, Header encodes a valid record and Write stores the bytes under
 * the slot's name. The last test redirects the save folder through the globals and HOME instead.
 */
#include "save/SaveHeader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"
#include "game/GameState.h"
#include "storage/FileData.h"
#include "storage/Stream.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

class SaveHeaderTest : public ::testing::Test {
 protected:
  // The globals outlive a test, so they are reset on both sides of it; the folder is set after the
  // reset, which could otherwise undo it.
  void SetUp() override {
    Globals().Reset();
    Globals().ProgramFolder = Dir.Path();
  }
  void TearDown() override { Globals().Reset(); }

  // A save file: the signature, then the given sections as they stand.
  static TBytes File(std::string_view signature,
                     std::initializer_list<std::pair<uint32_t, TBytes>> sections) {
    TWriter w;
    w.WriteCountedString(signature);
    // The length before the bytes lets a reader step over a section it does not understand.
    for (const auto& [id, bytes] : sections) {
      w.WriteVarInt(id);
      w.WriteVarInt(static_cast<uint32_t>(bytes.size()));
      w.WriteBytes(bytes);
    }
    return w.Take();
  }
  static TBytes Header(double savedAt, const std::string& leader) {
    TLcfgSaveHeader h;
    h.SavedAt = savedAt;
    h.LeaderName = leader;
    h.LeaderLevel = 12;
    h.FaceNames[0] = "Hero";
    return h.Encode();
  }
  void Write(int slot, const TBytes& bytes) { WriteFileBytes(Dir.File(SlotFileName(slot)), bytes); }

  fixture::TTempDir Dir;
};

TEST_F(SaveHeaderTest, SlotFileNames) {
  EXPECT_EQ(SlotFileName(1), "Save01.lsd");
  EXPECT_EQ(SlotFileName(3), "Save03.lsd");
  EXPECT_EQ(SlotFileName(15), "Save15.lsd");
  EXPECT_THROW(SlotFileName(0), EQuorinError);
  EXPECT_THROW(SlotFileName(16), EQuorinError);
  EXPECT_EQ(SlotPath(4), Dir.Path() + "Save04.lsd");
}

TEST_F(SaveHeaderTest, ReadsTheHeaderAndSkipsEveryOtherSection) {
  // Sections that would not even parse as records lie around the header.
  const TBytes junk = {0xFF, 0xFF, 0xFF};
  // The header is section 100, placed second so that it must be found by its id and not by its
  // position.
  Write(2, File(kSaveSignature, {{99, junk}, {100, Header(45000.25, "Alex")}, {101, junk}}));
  TLcfgSaveHeader header;
  ASSERT_TRUE(LoadSlotHeader(2, header));
  EXPECT_DOUBLE_EQ(header.SavedAt, 45000.25);
  EXPECT_EQ(header.LeaderName, "Alex");
  EXPECT_EQ(header.LeaderLevel, 12);
  EXPECT_EQ(header.FaceName(0), "Hero");
  EXPECT_EQ(header.FaceName(1), "");
}

TEST_F(SaveHeaderTest, UnreadableSlotsShowAsEmpty) {
  Write(1, File("LcfSaveDatX", {{100, Header(1.0, "A")}}));  // wrong signature
  Write(2, File(kSaveSignature, {{101, {1, 2, 3}}}));        // no header section
  TBytes cut = File(kSaveSignature, {{100, Header(1.0, "A")}});
  // The section still declares its full length, now four bytes more than the file holds.
  cut.resize(cut.size() - 4);  // the header runs past the end
  Write(3, cut);
  Write(4, {});
  for (int slot : {1, 2, 3, 4, 5}) {
    TLcfgSaveHeader header;
    // Stale values show that a failed load clears the header; slot 5 has no file at all.
    header.SavedAt = 9;
    header.LeaderName = "stale";
    EXPECT_FALSE(LoadSlotHeader(slot, header)) << "slot " << slot;
    EXPECT_EQ(header.SavedAt, 0) << "slot " << slot;
    EXPECT_EQ(header.LeaderName, "") << "slot " << slot;
  }
  TLcfgSaveHeader header;
  // Slot numbers that make SlotFileName throw only give false here.
  EXPECT_FALSE(LoadSlotHeader(0, header));
  EXPECT_FALSE(LoadSlotHeader(16, header));
  EXPECT_FALSE(AnySlotSaved());
}

TEST_F(SaveHeaderTest, AnySlotSavedNeedsASaveTime) {
  // A well-formed header with a save time of 0 does not count as a save.
  Write(6, File(kSaveSignature, {{100, Header(0.0, "Nobody")}}));
  EXPECT_FALSE(AnySlotSaved());
  Write(15, File(kSaveSignature, {{100, Header(44000.5, "Alex")}}));
  EXPECT_TRUE(AnySlotSaved());
}

TEST_F(SaveHeaderTest, AReadOnlyGameSavesUnderTheDocumentsFolder) {
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> home =
      oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
  std::string newHome = Dir.Path();
  newHome.pop_back();  // without the trailing '/'
  setenv("HOME", newHome.c_str(), 1);
  FileSystem().MakeFolders(Dir.File("Documents"));
  Globals().ExeReadOnly = true;
  Globals().GameFolderName = "MyGame";
  const std::string folder = SaveFolder();
  // HOME is put back before the checks, and removed again if it was not set before.
  if (home)
    setenv("HOME", home->c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_EQ(folder, Dir.Path() + "Documents/MyGame/");
  // Only Documents was made above, so SaveFolder itself must have created MyGame.
  EXPECT_EQ(FileSystem().Kind(folder), TFileKind::Folder);
}

}  // namespace
}  // namespace quorin
