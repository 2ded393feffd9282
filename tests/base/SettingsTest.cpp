/*
 * Checks the ini reader and writer, the settings stores addressed by key and value name, and the
 * in-memory file system. TIniFile is tested on text alone; TIniSettingsStore works on real files
 * in a scratch folder, and the tests read those files back raw to see what was written. The
 * program-wide store is shared by the whole process, so the test that swaps it hands the old one
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "base/FileSystem.h"
#include "base/IniFile.h"
#include "base/SettingsStore.h"
#include "tools/fixture/ScopedEnv.h"

namespace quorin::platform {
namespace {

namespace fs = std::filesystem;

TEST(IniFileTest, ReadsLikeThePrivateProfileFunctions) {
  // Names ignore case and outer spaces, so [ quorin_rt ] is the section asked for. The first key
  // of a name wins: GameTitle gives My Game, not Second one. One matching pair of quotes is taken
  // off and the spaces inside it stay; an unmatched pair stays as text.
  const TIniFile ini(
      "\xEF\xBB\xBF; leading comment\r\n"
      "Stray=before any section\r\n"
      "[Other]\r\n"
      "GameTitle=Wrong section\r\n"
      "[ quorin_rt ]\r\n"
      "  gametitle  =   My Game  \r\n"
      "GameTitle=Second one\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Mismatch=\"x'\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      "Equation=a=b\r\n"
      "Number= 12 \r\n"
      "Negative=-3\r\n"
      "Hex=0x1F\r\n"
      "Dollar=$10\r\n"
      "AllBits=$FFFFFFFF\r\n"
      "Fraction=1.5\r\n"
      "Huge=99999999999\r\n"
      "Word=yes\r\n"
      "[Quorin_RT]\r\n"
      "Later=1\r\n");
  struct Case {
    const char* key;
    // No value means the key is absent; an empty string means it is there with nothing after the
    // equals sign.
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"GameTitle", "My Game"},
      {"GAMETITLE", "My Game"},
      {"Quoted", "  spaced  "},
      {"Single", "x"},
      {"Mismatch", "\"x'"},
      {"Empty", ""},
      {"NoEquals", std::nullopt},
      {"Equation", "a=b"},
      {"Stray", std::nullopt},
      {"Later", std::nullopt},  // only the first section of a name is read
      {"Missing", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.Find("Quorin_RT", c.key), c.value) << c.key;
  }
  // The default is used for a missing key and comes back byte for byte; a key with an empty value
  // does not fall back to it.
  EXPECT_EQ(ini.ReadString("Quorin_RT", "Missing", "Sin t\xEDtulo"), "Sin t\xEDtulo");
  EXPECT_EQ(ini.ReadString("Quorin_RT", "Empty", "fallback"), "");
  EXPECT_EQ(ini.ReadString("OTHER", "gametitle", ""), "Wrong section");

  // 0x and $ both start a hex number. $FFFFFFFF fills 32 bits and reads as -1, while 99999999999
  // does not fit and gives the default 7, as do 1.5, yes and an empty value: the whole text must
  // be a number.
  const std::pair<const char*, int32_t> numbers[] = {
      {"Number", 12},  {"Negative", -3}, {"Hex", 31}, {"Dollar", 16}, {"AllBits", -1},
      {"Fraction", 7}, {"Huge", 7},      {"Word", 7}, {"Missing", 7}, {"Empty", 7},
  };
  for (auto [key, expected] : numbers) {
    EXPECT_EQ(ini.ReadInteger("Quorin_RT", key, 7), expected) << key;
  }
  // 12 is not zero, so it counts as true; a word is no number and gives the default.
  EXPECT_TRUE(ini.ReadBool("Quorin_RT", "Number", false));
  EXPECT_FALSE(ini.ReadBool("Quorin_RT", "Word", false));
  EXPECT_TRUE(ini.ReadBool("Quorin_RT", "Word", true));
}

TEST(IniFileTest, WritingKeepsTheRestOfTheFile) {
  TIniFile ini(
      "; keep me\n"
      "[A]\n"
      "Key = old\n"
      "Other=1\n"
      "\n"
      "[B]\n"
      "X=2\n");
  // A replaced line is rewritten without the spaces around the equals sign.
  ini.WriteString("a", "KEY", "new");      // the stored spelling stays
  ini.WriteString("A", "Added", "3");      // after the section's last key
  ini.WriteString("C\\D", "Path", "/x/");  // a new section at the end
  EXPECT_EQ(ini.Text(),
            "; keep me\n"
            "[A]\n"
            "Key=new\n"
            "Other=1\n"
            "Added=3\n"
            "\n"
            "[B]\n"
            "X=2\n"
            "\n"
            "[C\\D]\n"
            "Path=/x/\n");
  EXPECT_EQ(TIniFile(ini.Text()).ReadString("C\\D", "path", ""), "/x/");
}

// A scratch folder removed at the end of the test.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quorin-settings-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  // Goes round the store under test, so a mistake in its reader cannot hide one in its writer.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
};

using IniSettingsStoreTest = ScratchFolder;

TEST_F(IniSettingsStoreTest, WritesAtomicallyIntoANewFolderAndReadsBack) {
  TIniSettingsStore store(Path("config/quorin/settings.ini"));
  EXPECT_EQ(store.ReadString("Software\\Mirathel\\Velquor", "RuntimePackagePath"), "");
  ASSERT_TRUE(store.WriteString("Software\\Mirathel\\Velquor", "RuntimePackagePath", "/opt/rtp/"));
  ASSERT_TRUE(store.WriteString("Software\\Mirathel\\Velquor", "Other", "1"));
  // Other case, same entry: the value changes in place and no second key appears.
  ASSERT_TRUE(store.WriteString("software\\mirathel\\velquor", "runtimepackagepath", "/srv/rtp/"));
  EXPECT_EQ(Slurp(Path("config/quorin/settings.ini")),
            "[Software\\Mirathel\\Velquor]\nRuntimePackagePath=/srv/rtp/\nOther=1\n");
  // A new store object has nothing in memory from the writes, so the value must come from the
  // file.
  EXPECT_EQ(TIniSettingsStore(Path("config/quorin/settings.ini"))
                .ReadString("Software\\Mirathel\\Velquor", "RuntimePackagePath"),
            "/srv/rtp/");
  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path("config/quorin"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

TEST_F(IniSettingsStoreTest, FailedWritesReportFalseAndKeepTheOldFile) {
  std::ofstream(Path("blocker")) << "a file where a folder should be";
  TIniSettingsStore blocked(Path("blocker/settings.ini"));
  // A folder cannot be made where a file stands; the store reports that and does not throw.
  EXPECT_FALSE(blocked.WriteString("K", "V", "x"));

  TIniSettingsStore store(Path("settings.ini"));
  ASSERT_TRUE(store.WriteString("K", "V", "safe"));
  // A line break would let a value write keys of its own.
  EXPECT_FALSE(store.WriteString("K", "V", "x\n[Evil]\nV=1"));
  EXPECT_EQ(Slurp(Path("settings.ini")), "[K]\nV=safe\n");
}

TEST(SettingsStoreTest, MemoryStoreAndProgramWideSwap) {
  // Null is accepted: SettingsStore() still gives a working store afterwards.
  auto previous = SetSettingsStore(nullptr);
  SettingsStore().WriteString("A\\B", "Value", "1");
  EXPECT_EQ(SettingsStore().ReadString("a\\b", "VALUE"), "1");
  EXPECT_EQ(SettingsStore().ReadString("a\\b", "Missing"), "");
  SetSettingsStore(std::move(previous));
}

using ScopedEnv = fixture::TScopedEnv;

TEST(SettingsStoreTest, UserSettingsPathFollowsXdgConfigHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(UserSettingsPath(), "/cfg/quorin/settings.ini");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserSettingsPath(), "/home/player/.config/quorin/settings.ini");
  }
  {
    // A relative path is treated as if the variable were not set.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(UserSettingsPath(), "/home/player/.config/quorin/settings.ini");
  }
}

TEST(MemoryFileSystemTest, ListsReadsAndWritesLikeTheDisk) {
  TMemoryFileSystem memory;
  memory.AddFile("/game/CharSet/Hero.png", "png");
  memory.AddFile("/game/Quorin_RT.ldb", "db");
  EXPECT_EQ(memory.Kind("/game/CharSet/"), TFileKind::Folder);
  EXPECT_EQ(memory.Kind("/game//CharSet/Hero.png"), TFileKind::File);
  EXPECT_EQ(memory.Kind("/game/None"), TFileKind::None);
  // A set, so the test does not depend on the order of the listing.
  std::set<std::pair<std::string, TFileKind>> entries;
  for (const auto& entry : memory.ListFolder("/game")) entries.insert({entry.Name, entry.Kind});
  EXPECT_EQ(entries, (std::set<std::pair<std::string, TFileKind>>{
                         {"CharSet", TFileKind::Folder}, {"Quorin_RT.ldb", TFileKind::File}}));
  EXPECT_EQ(memory.ReadFileStart("/game/Quorin_RT.ldb", 1), (std::vector<uint8_t>{'d'}));
  EXPECT_FALSE(memory.ReadFile("/game/CharSet").has_value());
  const uint8_t bytes[] = {1, 2};
  // Writing does not create the parent folder.
  EXPECT_THROW(memory.WriteFileAtomic("/nowhere/x", bytes), std::exception);
  memory.WriteFileAtomic("/game/Save01.lsd", bytes);
  EXPECT_EQ(memory.ReadFile("/game/Save01.lsd"), (std::vector<uint8_t>{1, 2}));
  EXPECT_FALSE(memory.MakeFolders("/game/Quorin_RT.ldb/sub"));
  // A failed MakeFolders leaves nothing behind.
  EXPECT_EQ(memory.Kind("/game/Quorin_RT.ldb/sub"), TFileKind::None);
  EXPECT_TRUE(memory.RemoveFile("/game/Save01.lsd"));
  EXPECT_FALSE(memory.RemoveFile("/game/Save01.lsd"));
}

}  // namespace
}  // namespace quorin::platform
