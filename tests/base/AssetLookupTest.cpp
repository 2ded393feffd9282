/*
 * Exercises asset lookup, settings and folder helpers against real files in a scratch folder.
 * SetUp points the program-wide state (globals, settings store, listing cache, code page) there,
 * and TearDown restores the store and clears globals and cache. A lookup test writes files with
 * Put, names a package folder with UsePackage if it needs one, then compares FindAsset's answer
 * with a full path, an empty string meaning not found. Listings are cached, so files added after a
 * lookup show up once InvalidateAssetCache has run. Several tests need a file system that tells
 * upper from lower case.
 */
#include "base/AssetLookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/ProgramGlobals.h"
#include "base/SettingsStore.h"
#include "tools/fixture/ScopedEnv.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\Mirathel\\Velquor";
constexpr const char* kValueName = "RuntimePackagePath";

// A scratch folder holding a game folder "game" and a package folder "rtp".
class AssetLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test runs in parallel out of each other's files.
    root_ = fs::temp_directory_path() /
            ("quorin-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left this folder behind; removing a missing folder does
    // nothing.
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "rtp");
    Globals().Reset();
    Globals().ProgramFolder = Game();
    // With a store in memory, tests neither read nor change the user's real settings. The old
    // store comes back as the return value and is owned here until TearDown.
    previousStore_ = SetSettingsStore(std::make_unique<TMemorySettingsStore>());
    InvalidateAssetCache();
    // TearDown does not put the code page back, so a test that changes it relies on this line to
    // undo that for the next one.
    SetNameCodePage(ECodePage::Cp932);
  }
  void TearDown() override {
    SetSettingsStore(std::move(previousStore_));
    Globals().Reset();
    InvalidateAssetCache();
    fs::remove_all(root_);
  }

  std::string Root() const { return root_.string() + "/"; }
  std::string Game() const { return Root() + "game/"; }
  std::string Package() const { return Root() + "rtp/"; }
  void UsePackage(const std::string& folder) {
    SettingsStore().WriteString(kKeyPath, kValueName, folder);
  }
  // Writes a file below the scratch folder (relative path, raw bytes).
  void Put(const std::string& relative, const std::string& bytes = "data") {
    fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the next line runs. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path root_;
  std::unique_ptr<ISettingsStore> previousStore_;
};

TEST_F(AssetLookupTest, FindsProjectFirstThenPackageInExtensionOrder) {
  Put("game/CharSet/Hero.png");
  Put("rtp/CharSet/Hero.bmp");
  Put("game/CharSet/Both.png");
  Put("game/CharSet/Both.bmp");
  Put("rtp/CharSet/Extra.xyz");
  Put("rtp/CharSet/Extra.png");
  Put("game/picture/sub/Deep.PNG");
  Put("game/Music/Theme.mp3");
  Put("game/Music/theme.WAV");
  // Both "picture" and "Picture" exist: each is searched in turn.
  Put("game/Picture/Dir.png/inside.png");  // a folder, not a file
  Put("rtp/Sound/Ding.wav");
  // The name asked for is Actor.png: an extension is added to it, not swapped, which gives
  // Actor.png.bmp.
  Put("game/CharSet/Actor.png.bmp");
  // Each kind's extensions in turn: a later one is found only without the
  // earlier ones, and another kind's extension is never tried.
  Put("game/Music/Song.mid");
  Put("game/Music/Song.wav");
  Put("game/Sound/Beep.mp3");
  Put("game/Sound/Beep.mid");
  Put("game/Movie/Intro.mpg");
  Put("game/Movie/Intro.avi");
  Put("game/Movie/Outro.mpg");
  Put("game/Picture/Map.xyz");
  Put("game/Picture/Map.wav");
  UsePackage(Package());

  struct Case {
    const char* name;
    const char* folder;
    TAssetKind kind;
    std::string expected;
  };
  // Names may differ in case from the disk, may use doubled separators and may climb with "..":
  // from Picture, ..\CharSet\Hero ends in game/CharSet. The last rows must find nothing: a folder
  // called Dir.png, a missing file, an image asked for as music, and an empty name.
  const Case cases[] = {
      {"Hero", "CharSet", TAssetKind::Image, Game() + "CharSet/Hero.png"},
      {"hERO", "charset", TAssetKind::Image, Game() + "CharSet/Hero.png"},
      {"Both", "CharSet", TAssetKind::Image, Game() + "CharSet/Both.bmp"},
      {"Extra", "CharSet", TAssetKind::Image, Package() + "CharSet/Extra.png"},
      {"sub\\deep", "Picture", TAssetKind::Image, Game() + "picture/sub/Deep.PNG"},
      {"sub\\\\deep", "Picture", TAssetKind::Image, Game() + "picture/sub/Deep.PNG"},
      {"Theme", "Music", TAssetKind::Music, Game() + "Music/theme.WAV"},
      {"Song", "Music", TAssetKind::Music, Game() + "Music/Song.mid"},
      {"Beep", "Sound", TAssetKind::Sound, ""},
      {"Intro", "Movie", TAssetKind::Movie, Game() + "Movie/Intro.avi"},
      {"Outro", "Movie", TAssetKind::Movie, Game() + "Movie/Outro.mpg"},
      {"Map", "Picture", TAssetKind::Image, Game() + "Picture/Map.xyz"},
      {"Ding", "Sound", TAssetKind::Sound, Package() + "Sound/Ding.wav"},
      {"Actor.png", "CharSet", TAssetKind::Image, Game() + "CharSet/Actor.png.bmp"},
      {"..\\CharSet\\Hero", "Picture", TAssetKind::Image, Game() + "CharSet/Hero.png"},
      {"Dir", "Picture", TAssetKind::Image, ""},
      {"Missing", "CharSet", TAssetKind::Image, ""},
      {"Hero", "CharSet", TAssetKind::Music, ""},
      {"", "CharSet", TAssetKind::Image, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindAsset(c.name, c.folder, c.kind), c.expected) << c.name;
  }
}

TEST_F(AssetLookupTest, ExactSpellingWinsOverOtherCase) {
  Put("game/Title/logo.png");
  // On a disk that ignores case this would overwrite logo.png and the test would fail. Logo fits
  // neither spelling exactly and gets LOGO, the first in byte order.
  Put("game/Title/LOGO.png");
  EXPECT_EQ(FindAsset("LOGO", "Title", TAssetKind::Image), Game() + "Title/LOGO.png");
  EXPECT_EQ(FindAsset("logo", "Title", TAssetKind::Image), Game() + "Title/logo.png");
  // No exact spelling: the choice does not depend on the listing order.
  EXPECT_EQ(FindAsset("Logo", "Title", TAssetKind::Image), Game() + "Title/LOGO.png");
}

TEST_F(AssetLookupTest, ShiftJisNamesMatchUtf8AndRawNamesOnDisk) {
  // U+30BD is 0x83 0x5C in Shift-JIS: its second byte is a backslash.
  Put("game/Picture/\xE3\x82\xBD.png");
  Put("game/Picture/\xE3\x82\xBD/pic.png");
  Put("game/Picture/\x83\x8C.png");  // stored without conversion
  // The literal is cut in two because the e after \xA9 would otherwise be read as another hex
  // digit.
  Put("game/FaceSet/\xC3\x89p\xC3\xA9"
      "e.png");  // "Epee" with accents, UTF-8
  const std::string sjisSo = "\x83\x5C";
  EXPECT_EQ(FindAsset(sjisSo, "Picture", TAssetKind::Image), Game() + "Picture/\xE3\x82\xBD.png");
  EXPECT_EQ(FindAsset(sjisSo + "\\pic", "Picture", TAssetKind::Image),
            Game() + "Picture/\xE3\x82\xBD/pic.png");
  EXPECT_EQ(FindAsset("\x83\x8C", "Picture", TAssetKind::Image), Game() + "Picture/\x83\x8C.png");
  // Windows-1252 bytes are tried as well.
  EXPECT_EQ(FindAsset("\xC9p\xE9"
                      "e",
                      "FaceSet", TAssetKind::Image),
            Game() +
                "FaceSet/\xC3\x89p\xC3\xA9"
                "e.png");
  // Valid UTF-8 names are split at every backslash.
  Put("game/Picture/\xE3\x82\xBD/x.png");
  // The folder was already listed by the pic lookup above, before x.png was added.
  InvalidateAssetCache();
  EXPECT_EQ(FindAsset("\xE3\x82\xBD\\x", "Picture", TAssetKind::Image),
            Game() + "Picture/\xE3\x82\xBD/x.png");
}

TEST_F(AssetLookupTest, WithWestern1252CodePageABackslashAfterAnAccentSplits) {
  SetNameCodePage(ECodePage::Windows1252);
  Put("game/Picture/\xC3\xA9/x.png");  // folder named e-acute
  EXPECT_EQ(FindAsset("\xE9\\x", "Picture", TAssetKind::Image), Game() + "Picture/\xC3\xA9/x.png");
  SetNameCodePage(ECodePage::Cp932);
  InvalidateAssetCache();
  // Read as Shift-JIS, 0xE9 0x5C is one character and there is no folder.
  EXPECT_EQ(FindAsset("\xE9\\x", "Picture", TAssetKind::Image), "");
}

TEST_F(AssetLookupTest, NamesNeverLeaveTheGameOrPackageFolder) {
  Put("Secret.png");
  Put("game/Secret.png");
  Put("rtp/Inner.png");
  UsePackage(Package());
  const std::string outside = Root() + "Secret";
  // The last name, taken from rtp/CharSet, climbs above rtp and comes back in to a file that
  // exists. It is refused too: a path may not leave its root even on the way.
  const char* names[] = {
      "..\\..\\Secret", "../../Secret", "..\\..\\game\\..\\..\\Secret", "\\Secret",
      "/Secret",        "C:\\Secret",   "..\\..\\rtp\\Inner",
  };
  for (const char* name : names) {
    EXPECT_EQ(FindAsset(name, "CharSet", TAssetKind::Image), "") << name;
  }
  EXPECT_EQ(FindAsset(outside, "CharSet", TAssetKind::Image), "");
  // The length is given because a plain literal would end at the zero byte.
  EXPECT_EQ(FindAsset(std::string("Sec\0ret", 7), "CharSet", TAssetKind::Image), "");
  // Climbing out of the asset folder but staying in the game folder is fine.
  EXPECT_EQ(FindAsset("..\\Secret", "CharSet", TAssetKind::Image), Game() + "Secret.png");
  EXPECT_FALSE(ResolveInFolder(Game(), "../Secret.png").has_value());
}

TEST_F(AssetLookupTest, EmptyPackageFolderIsNotProbedInTheCurrentDirectory) {
  Put("cwd/CharSet/Here.png");
  const fs::path previous = fs::current_path();
  fs::current_path(root_ / "cwd");
  // With no package folder set, an empty prefix would turn the path into CharSet/Here.png below
  // the current directory, where that file exists. The result is kept so that the process-wide
  // directory is restored before the checks.
  std::string found = FindAsset("Here", "CharSet", TAssetKind::Image);
  fs::current_path(previous);
  EXPECT_EQ(RuntimePackageFolder(), "");
  EXPECT_EQ(found, "");
}

TEST_F(AssetLookupTest, PackageFolderFromStoreOrRtpFolderWrittenBack) {
  // The fixture's rtp folder lies beside the game folder, not in it, so it is not picked up.
  EXPECT_EQ(RuntimePackageFolder(), "");

  fs::create_directories(root_ / "game" / "rtp");
  EXPECT_EQ(RuntimePackageFolder(), Game() + "rtp/");
  EXPECT_EQ(SettingsStore().ReadString(kKeyPath, kValueName), Game() + "rtp");

  // A stored folder wins over game/rtp and is returned although it does not exist.
  UsePackage(Root() + "elsewhere");
  EXPECT_EQ(RuntimePackageFolder(), Root() + "elsewhere/");
  UsePackage(Root() + "elsewhere/");
  EXPECT_EQ(RuntimePackageFolder(), Root() + "elsewhere/");
}

TEST_F(AssetLookupTest, ListingsAreCachedUntilInvalidated) {
  // The miss itself is remembered: the second lookup still fails with the file in place.
  EXPECT_EQ(FindAsset("New", "Picture", TAssetKind::Image), "");
  Put("game/Picture/New.png");
  EXPECT_EQ(FindAsset("New", "Picture", TAssetKind::Image), "");
  InvalidateAssetCache();
  EXPECT_EQ(FindAsset("New", "Picture", TAssetKind::Image), Game() + "Picture/New.png");
}

TEST_F(AssetLookupTest, FullPackageFlagReadsTheGameSettingsFile) {
  EXPECT_FALSE(FullPackageFlag());
  const std::pair<const char*, bool> cases[] = {
      {"[QUORIN_RT]\r\n  fullpackageflag = 1 \r\n", true},
      {"[Quorin_RT]\nFullPackageFlag=0\n", false},
      {"[Quorin_RT]\nFullPackageFlag=yes\n", false},
      {"[Other]\nFullPackageFlag=1\n", false},
  };
  for (auto [text, expected] : cases) {
    Put("game/quorin_rt.INI", text);
    InvalidateAssetCache();
    EXPECT_EQ(FullPackageFlag(), expected) << text;
  }
}

TEST_F(AssetLookupTest, EncodingSettingReadsTheGameSettingsFile) {
  EXPECT_EQ(EncodingSetting(), "");
  Put("game/Quorin_RT.ini", "[Quorin_RT]\nGameTitle=x\nencoding = cp1252 \n");
  InvalidateAssetCache();
  EXPECT_EQ(EncodingSetting(), "cp1252");
}

TEST_F(AssetLookupTest, GameFilePathMatchesCaseOrKeepsTheName) {
  Put("game/quorin_rt.LDB");
  EXPECT_EQ(GameFilePath("Quorin_RT.ldb"), Game() + "quorin_rt.LDB");
  // A file that is not there yet still gets a path, as a new save needs.
  EXPECT_EQ(GameFilePath("Save01.lsd"), Game() + "Save01.lsd");
}

TEST_F(AssetLookupTest, ReadFileBytesAndRiffCheck) {
  Put("game/a.avi", "RIFF\x10\0\0\0AVI ");
  // The length is given, as the bytes start with zero.
  Put("game/b.mpg", std::string("\0\0\1\xBA", 4));
  Put("game/short", "RIF");
  Put("game/x.wav", "RIFX");
  EXPECT_TRUE(IsRiffFile(Game() + "a.avi"));
  EXPECT_FALSE(IsRiffFile(Game() + "b.mpg"));
  EXPECT_FALSE(IsRiffFile(Game() + "short"));
  EXPECT_FALSE(IsRiffFile(Game() + "x.wav"));
  EXPECT_FALSE(IsRiffFile(Game() + "none"));
  EXPECT_FALSE(IsRiffFile(Game()));

  EXPECT_EQ(ReadFileBytes(Game() + "short"), (std::vector<uint8_t>{'R', 'I', 'F'}));
  try {
    ReadFileBytes(Game() + "none.bin");
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(Game() + "none.bin"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ReadFileBytes(Game()), EQuorinError);
}

TEST_F(AssetLookupTest, FolderHelpers) {
  EXPECT_FALSE(FolderExists(Game() + "a/b"));
  EXPECT_TRUE(MakeFolders(Game() + "a/b"));
  EXPECT_TRUE(FolderExists(Game() + "a/b/"));
  Put("game/file");
  EXPECT_FALSE(FolderExists(Game() + "file"));
  EXPECT_FALSE(MakeFolders(Game() + "file/sub"));
  EXPECT_EQ(ExeFolder(), Game());
}

using ScopedEnv = fixture::TScopedEnv;

TEST_F(AssetLookupTest, TempAndDocumentsFolders) {
  {
    ScopedEnv temp("TMPDIR", "/var/tmp");
    EXPECT_EQ(TempFolder(), "/var/tmp/");
  }
  {
    ScopedEnv temp("TMPDIR", nullptr);
    EXPECT_EQ(TempFolder(), "/tmp/");
  }
  const std::string home = Root() + "home";
  ScopedEnv homeEnv("HOME", home.c_str());
  // Keeps the user's own user-dirs.dirs out of the test.
  ScopedEnv config("XDG_CONFIG_HOME", (Root() + "config").c_str());
  fs::create_directories(home);
  EXPECT_EQ(DocumentsFolder(), home + "/");
  fs::create_directories(home + "/Documents");
  EXPECT_EQ(DocumentsFolder(), home + "/Documents/");
  Put("config/user-dirs.dirs",
      "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_EQ(DocumentsFolder(), home + "/Documents/");  // Docs does not exist
  fs::create_directories(home + "/Docs");
  EXPECT_EQ(DocumentsFolder(), home + "/Docs/");
}

TEST(AssetHelpersTest, ClampAndTrailingSeparator) {
  EXPECT_EQ(Clamp(5, 10, 20), 10);
  EXPECT_EQ(Clamp(25, 10, 20), 20);
  EXPECT_EQ(Clamp(15, 10, 20), 15);
  EXPECT_EQ(Clamp(10, 10, 20), 10);
  // Low above high: low is tested first.
  EXPECT_EQ(Clamp(5, 20, 10), 20);
  // 15 is below the low bound 20, so the high bound 10 is not looked at; 25 passes the first test
  // and is cut to 10.
  EXPECT_EQ(Clamp(15, 20, 10), 20);
  EXPECT_EQ(Clamp(25, 20, 10), 10);

  EXPECT_EQ(WithBackslash("a"), "a/");
  EXPECT_EQ(WithBackslash("a/"), "a/");
  EXPECT_EQ(WithBackslash("a\\"), "a\\");
  // A slash added to an empty name would turn it into the root folder.
  EXPECT_EQ(WithBackslash(""), "");
}

}  // namespace
}  // namespace quorin
