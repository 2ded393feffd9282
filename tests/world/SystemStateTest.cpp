/*
 * Checks the system record reached through System(): switches and variables, the services that run
 * when certain variables are written, music and sound, replacements for database settings, face
 * and system graphics, and saving. SetVariable does more than store: writes to variables 1, 3, 4
 * and 7 can start an action whose result is read back from the variables. Replacement slots stay
 * empty while they equal the database, and the getters then fall back to it. Headless services
 * record what the record asks of the platform. Tests that install local audio, fonts or folders
 * must undo this before those locals go away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "audio/AudioFacade.h"
#include "audio/GameAudio.h"
#include "base/AssetLookup.h"
#include "base/SettingsStore.h"
#include "graphics/SystemGraphic.h"
#include "graphics/images/Png.h"
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/FontSource.h"
#include "storage/FileData.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/StateFixture.h"
#include "tools/fixture/TempDir.h"
#include "world/SystemState.h"

namespace quorin::testing {
namespace {

using SystemStateTest = TStateTest;

TEST_F(SystemStateTest, SwitchesGrowOnDemandAndIgnoreBadIndexes) {
  TLcfgSystem& s = System();
  EXPECT_FALSE(s.GetSwitch(0));
  EXPECT_FALSE(s.GetSwitch(-5));
  EXPECT_FALSE(s.GetSwitch(3));
  s.SetSwitch(0, true);
  s.SetSwitch(-2, true);
  EXPECT_EQ(s.SwitchCount(), 0);
  // Setting switch 5 in an empty store grows it to five entries, with 1 to 4 off.
  s.SetSwitch(5, true);
  EXPECT_EQ(s.SwitchCount(), 5);
  EXPECT_TRUE(s.GetSwitch(5));
  EXPECT_FALSE(s.GetSwitch(4));
  EXPECT_FALSE(s.GetSwitch(6));
  s.SetSwitch(2, true);
  // Turning off the last switch does not shrink the store.
  s.SetSwitch(5, false);
  EXPECT_EQ(s.SwitchCount(), 5);
  EXPECT_TRUE(s.GetSwitch(2));
  EXPECT_FALSE(s.GetSwitch(5));
  // Far beyond the cap: ignored, nothing allocated.
  s.SetSwitch(int64_t{TLcfgSystem::kStoreLimit} + 1, true);
  s.SetSwitch(std::numeric_limits<int64_t>::max(), true);
  EXPECT_EQ(s.SwitchCount(), 5);
  s.SetSwitch(TLcfgSystem::kStoreLimit, true);
  EXPECT_EQ(s.SwitchCount(), TLcfgSystem::kStoreLimit);
}

TEST_F(SystemStateTest, VariablesGrowAndSaveFourBytesEach) {
  TLcfgSystem& s = System();
  s.SetVariable(1000, 7);
  EXPECT_EQ(s.VariableCount(), 1000);
  EXPECT_EQ(s.GetVariable(1000), 7);
  EXPECT_EQ(s.GetVariable(1), 0);  // the continue flag: no title shown yet
  for (int i = 2; i < 1000; ++i) ASSERT_EQ(s.GetVariable(i), 0) << i;
  EXPECT_EQ(s.GetVariable(1001), 0);
  EXPECT_EQ(s.GetVariable(0), 0);
  EXPECT_EQ(s.GetVariable(-1), 0);
  // 1000 variables of four bytes each.
  EXPECT_EQ(ChunkLength(s.Encode(), 34), 4000);
  // An index of 0 or one past the limit is ignored and leaves the count alone.
  s.SetVariable(0, 5);
  s.SetVariable(int64_t{TLcfgSystem::kStoreLimit} + 1, 5);
  EXPECT_EQ(s.VariableCount(), 1000);
  // No clamping here: the full 32-bit range is stored.
  s.SetVariable(20, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.GetVariable(20), std::numeric_limits<int32_t>::min());
}

// One write to variable 1: the title flags before it, the value written, and what must follow. A
// low byte of 254 asks to quit and keeps the value. A low byte of 255 asks for the title, except
// when the title was shown and there is nothing to load. In the other rows the value becomes 1 if
// a save can be continued and 0 if not.
struct TFirstVariableCase {
  bool titleShown;
  bool continueAvailable;
  int32_t written;
  int32_t expectVariable1;
  bool expectTitleReset;
  bool expectQuit;
};

TEST_F(SystemStateTest, FirstVariableReservedCodes) {
  const TFirstVariableCase cases[] = {
      {false, false, 5, 0, false, false},  // normalised to "no save"
      {true, true, 5, 1, false, false},    // normalised to "a save exists"
      {true, false, 5, 0, false, false},
      {false, false, 254, 254, false, true},      // quits, nothing else
      {false, false, 0x1FE, 0x1FE, false, true},  // only the low byte counts
      {false, false, 255, 0, true, false},        // never shown: back to the title
      {true, true, 255, 1, true, false},          // a save exists: back to the title
      {true, false, 255, 0, false, false},        // shown, nothing to load: stays
      {true, true, -1, 1, true, false},           // low byte 255
  };
  for (const TFirstVariableCase& c : cases) {
    SCOPED_TRACE(c.written);
    // The flags, the quit request and the platform's counter would carry over from one row to the
    // next, so they are reset for every row.
    SaveData().ResetAll();
    Globals().Reset();
    Headless.Platform.TitleReturns = 0;
    TTitleFlags& title = GameServices().Title;
    title = TTitleFlags{};
    title.Shown = c.titleShown;
    title.ContinueAvailable = c.continueAvailable;
    System().SetVariable(1, c.written);
    EXPECT_EQ(System().GetVariable(1), c.expectVariable1);
    EXPECT_EQ(Headless.Platform.TitleReturns, c.expectTitleReset ? 1 : 0);
    EXPECT_EQ(title.ContinueRequest, c.expectTitleReset);
    EXPECT_EQ(Globals().QuitRequest, c.expectQuit);
  }
}

TEST_F(SystemStateTest, AnyWriteNormalisesTheFirstVariable) {
  GameServices().Title.Shown = true;
  GameServices().Title.ContinueAvailable = true;
  System().SetVariable(1, 0);
  EXPECT_EQ(System().GetVariable(1), 1);
  GameServices().Title.ContinueAvailable = false;
  // Variable 12 has nothing to do with the title, yet writing it brings variable 1 up to date with
  // the changed flag.
  System().SetVariable(12, 3);
  EXPECT_EQ(System().GetVariable(1), 0);
}

TEST_F(SystemStateTest, MouseServiceFillsTwoAndThreeOnce) {
  // A reference, so later checks see the current number of reads.
  const int& calls = Headless.Platform.MouseReads;
  std::optional<TMouseInWindow>& mouse = Headless.Platform.Mouse;
  // Position 400, -5 in a window of 640 by 480. The position is limited, not scaled: -5 becomes 0,
  // and 400 becomes 320 although the window is wider than that.
  mouse = TMouseInWindow{400, -5, 640, 480};
  System().SetVariable(3, 77);
  EXPECT_EQ(calls, 1);  // writing variables 2 and 3 does not run the service again
  EXPECT_EQ(System().GetVariable(2), 320);
  EXPECT_EQ(System().GetVariable(3), 0);
  mouse = TMouseInWindow{900, 100, 300, 200};  // outside the window: its edge
  // Writing variable 3 is the request, whatever the value. Here 900 is limited to the window width
  // of 300, and 100 is kept.
  System().SetVariable(3, 0);
  EXPECT_EQ(System().GetVariable(2), 300);
  EXPECT_EQ(System().GetVariable(3), 100);
  // Writing variable 2 is no request.
  System().SetVariable(2, 9);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(System().GetVariable(2), 9);
  // Without a mouse the written value stays.
  mouse = std::nullopt;
  System().SetVariable(3, 55);
  EXPECT_EQ(System().GetVariable(3), 55);
}

TEST_F(SystemStateTest, KeyServiceReadsTheKeyState) {
  platform::TKeyState& keys = Headless.Platform.Keys;
  // A has code 0x41 and Space 0x20. With both held, writing 0 finds Space, the lower code. Writing
  // a code from 1 to 255 asks about that key alone and gives the code back if it is held, or 0 if
  // not.
  keys.SetKey(platform::vk::KeyA, true);
  keys.SetKey(platform::vk::Space, true);
  const struct {
    int32_t written, expect;
  } cases[] = {
      {0, 0x20},     // the lowest key held
      {0x41, 0x41},  // 'A' is held
      {0x42, 0},     // 'B' is not
      {300, 300},    // above 255: nothing changes
      {-3, -3},
  };
  for (const auto& c : cases) {
    System().SetVariable(4, c.written);
    EXPECT_EQ(System().GetVariable(4), c.expect) << c.written;
  }
  keys.ReleaseAll();
  System().SetVariable(4, 0);
  EXPECT_EQ(System().GetVariable(4), 0);
}

TEST_F(SystemStateTest, ArithmeticService) {
  // Fractions are given in millionths. Operation 1 puts the cosine and sine of v5 degrees into
  // variables 5 and 6: 180 gives -1000000 and 0. Operation 2 puts the tangent into 6 and keeps 5.
  // Operation 3 splits the square root into whole part and fraction: 2 gives 1 and 414214,
  // rounded. Operation 4 splits the quotient v5 / v6 the same way, cut towards zero, so -7 / 2
  // gives -3 and -500000.
  const struct {
    int32_t op, v5, v6, expect5, expect6;
  } cases[] = {
      {1, 90, 3, 0, 1000000},
      {1, 0, 3, 1000000, 0},
      {1, 180, 3, -1000000, 0},
      {2, 45, 3, 45, 1000000},
      {2, 90, 3, 90, std::numeric_limits<int32_t>::max()},  // limited to 32 bits
      {3, 2, 0, 1, 414214},
      {3, 49, 0, 7, 0},
      {3, -4, 9, -4, 9},  // no real root: unchanged
      {4, 7, 2, 3, 500000},
      {4, -7, 2, -3, -500000},
      {4, 1, 3, 0, 333333},
      {4, 5, 0, 5, 0},      // division by zero: unchanged
      {5, 11, 12, 11, 12},  // no such operation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.op << " " << c.v5 << " " << c.v6);
    // The operands go in first, because writing variable 7 is what starts the calculation.
    // Variable 7 itself keeps the operation number.
    System().SetVariable(5, c.v5);
    System().SetVariable(6, c.v6);
    System().SetVariable(7, c.op);
    EXPECT_EQ(System().GetVariable(5), c.expect5);
    EXPECT_EQ(System().GetVariable(6), c.expect6);
    EXPECT_EQ(System().GetVariable(7), c.op);
  }
}

TEST_F(SystemStateTest, ReplacementSlotsClearWhenTheyEqualTheDatabase) {
  TLcfSystem& db = DataBase().System;
  db.BattleMusic.FileName = "Battle1";
  db.BattleMusic.Volume = 80;
  db.DecisionSound.FileName = "Decide";
  db.BattleStartEraseTransition = 7;
  TLcfgSystem& s = System();

  // The slot is still empty, so the getter answers from the database.
  EXPECT_EQ(s.SystemMusic(1).FileName, "Battle1");
  TLcfMusic other;
  other.Assign(db.BattleMusic);
  // One differing field is enough to keep the replacement, and the slot then holds the whole
  // music, file name included.
  other.Volume = 90;
  s.SetSystemMusic(1, other);
  EXPECT_EQ(s.SystemMusic(1).Volume, 90);
  EXPECT_EQ(s.Music[TLcfgSystem::kFirstSystemMusic + 1].FileName, "Battle1");
  s.SetSystemMusic(1, db.BattleMusic);
  EXPECT_EQ(s.Music[TLcfgSystem::kFirstSystemMusic + 1].FileName, "");
  EXPECT_EQ(s.SystemMusic(1).Volume, 80);
  // The cleared slot is saved with an empty name, and follows the database.
  TLcfgSystem read;
  read.Decode(s.Encode());
  EXPECT_EQ(read.Music[TLcfgSystem::kFirstSystemMusic + 1].FileName, "");
  EXPECT_GT(ChunkLength(s.Encode(), 72), 0);
  // An empty slot holds no copy of the old value, so a change in the database shows at once.
  db.BattleMusic.FileName = "Battle2";
  EXPECT_EQ(s.SystemMusic(1).FileName, "Battle2");
  // The title music has no setter.
  s.SetSystemMusic(0, other);
  EXPECT_EQ(s.Music[TLcfgSystem::kFirstSystemMusic].FileName, "");

  TLcfSound sound;
  sound.Assign(db.DecisionSound);
  sound.Tempo = 120;
  s.SetSystemSound(2, sound);
  EXPECT_EQ(s.SystemSound(2).Tempo, 120);
  s.SetSystemSound(2, db.DecisionSound);
  // System sounds are numbered from 1 but stored from 0, so sound 2 is Sounds[1].
  EXPECT_EQ(s.Sounds[1].FileName, "");
  EXPECT_EQ(s.SystemSound(2).FileName, "Decide");
  EXPECT_EQ(s.SystemSound(2).Tempo, 100);

  EXPECT_EQ(s.Transition(2), 7);
  s.SetTransition(2, 4);
  EXPECT_EQ(s.Transition(2), 4);
  // Setting the database's own value stores 255, the mark for no replacement, rather than 7.
  s.SetTransition(2, 7);
  EXPECT_EQ(s.Transitions[2], 255);
  EXPECT_EQ(s.Transition(2), 7);
}

TEST_F(SystemStateTest, PlayMusicRestartsOnlyWhenNeeded) {
  UseGameFiles({"Music/Town.mid"});
  const std::string play = "play /game/Music/Town.mid";
  auto audio = InstallAudio();
  const int& timingResets = Headless.Platform.TimingResets;
  TLcfgSystem& s = System();
  TLcfMusic town;
  town.FileName = "Town";
  town.FadeIn = 500;
  s.PlayMusic(town);
  // A new music is opened first, with its fade-in, and then given volume, tempo and balance.
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{play, "fadein 500", "volume 100", "tempo 100",
                                                    "balance 50"}));
  EXPECT_EQ(s.Music[TLcfgSystem::kCurrentMusic].FileName, "Town");
  audio->Calls.clear();
  town.Volume = 60;
  s.PlayMusic(town);  // the same music: only its settings change
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"volume 60", "tempo 100", "balance 50"}));
  audio->Calls.clear();
  s.FadeOutMusic(1000);
  // MusicStopped is already set by the first fade, and a second fade-out must not restart the
  // running one.
  s.FadeOutMusic(1000);  // already fading: nothing
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"fadeout 1000"}));
  EXPECT_TRUE(s.MusicStopped);
  audio->Calls.clear();
  s.PlayMusic(town);  // after a fade the same music starts again
  EXPECT_EQ(audio->Calls.front(), play);
  EXPECT_FALSE(s.MusicStopped);
  audio->Calls.clear();
  // The name and settings are unchanged, so without the second argument this would only set
  // volume, tempo and balance.
  s.PlayMusic(town, true);  // forced
  EXPECT_EQ(audio->Calls.front(), play);
  audio->Calls.clear();
  TLcfMusic off;  // "(OFF)"
  s.PlayMusic(off);
  EXPECT_EQ(audio->Calls.front(), "stop");
  // One reset for each of the five PlayMusic calls so far, including the one that only changed
  // settings. The fade-outs add none.
  EXPECT_EQ(timingResets, 5);
  audio->Calls.clear();
  s.StopMusic();
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"stop"}));
  EXPECT_TRUE(s.MusicStopped);
}

TEST_F(SystemStateTest, MusicTheGameFolderLacksIsNotOpenedElsewhere) {
  // Songs in the current directory and at an absolute path: the game
  // folder holds neither, so neither plays, whichever way it is named.
  namespace fs = std::filesystem;
  fixture::TTempDir root;
  fs::create_directories(root.File("game/Music"));
  fs::create_directories(root.File("cwd"));
  const TBytes song = MidiFile(480, {TTrack{}.Event(0, {0x90, 60, 100}).End(480)});
  // The same playable song lies in the game folder and, with and without its extension, in the
  // folder that becomes the current directory. A lookup that strayed there would find something to
  // play.
  for (const char* file : {"game/Music/Field.mid", "cwd/Theme", "cwd/Theme.mid"})
    WriteFileBytes(root.File(file), song);
  // Returns the store that was in use, which is put back at the end.
  auto store = SetSettingsStore(std::make_unique<TMemorySettingsStore>());
  Globals().ProgramFolder = root.File("game/");
  // File lookups are cached, so a new program folder needs a fresh cache.
  InvalidateAssetCache();
  // The current directory belongs to the whole process, so it is kept here and restored at the
  // end.
  const fs::path previousDir = fs::current_path();
  fs::current_path(root.File("cwd"));
  platform::TVirtualClock clock;
  TAudioSonvira facade(platform::HeadlessAudioSystem(clock));
  ASSERT_TRUE(facade.InitMidi());
  const std::unique_ptr<IGameAudio> audio = FacadeAudio(facade);
  GameServices().Audio.Set(*audio);
  TLcfMusic music;
  for (const std::string& name :
       {std::string("Theme"), std::string("Theme.mid"), root.File("cwd/Theme.mid")}) {
    music.FileName = name;
    // Forced, so that every name leads to a real attempt to open the file.
    System().PlayMusic(music, true);
    EXPECT_FALSE(facade.IsMusicPlaying()) << name;
  }
  // The song inside the game folder does play, which shows that the silence above comes from the
  // lookup and not from a dead audio set-up.
  music.FileName = "Field";
  System().PlayMusic(music, true);
  EXPECT_TRUE(facade.IsMusicPlaying());
  // The service refers to the local audio object, so it is pointed back at the headless one before
  // that object is destroyed.
  GameServices().Audio.Set(Headless.Audio);
  fs::current_path(previousDir);
  SetSettingsStore(std::move(store));
}

TEST_F(SystemStateTest, PlaySoundSkipsOff) {
  UseGameFiles({"Sound/Door.wav", "Sound/Cancel.wav"});
  auto audio = InstallAudio();
  TLcfSound sound;  // "(OFF)"
  System().PlaySound(sound);
  EXPECT_TRUE(audio->Calls.empty());
  sound.FileName = "Door";
  sound.Volume = 70;
  sound.Balance = 20;
  System().PlaySound(sound);
  // The numbers are volume, tempo and balance; tempo was left at its default of 100.
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"sound /game/Sound/Door.wav 70 100 20"}));
  // System sounds come from the database unless replaced.
  DataBase().System.CancelSound.FileName = "Cancel";
  audio->Calls.clear();
  System().PlaySystemSound(3);
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"sound /game/Sound/Cancel.wav 100 100 50"}));
}

TEST_F(SystemStateTest, SystemGraphicOverrideKeptOnlyWhenItDiffers) {
  DataBase().System.SystemGraphic = "Blue";
  DataBase().System.WallpaperMode = 1;
  TLcfgSystem& s = System();
  s.ChangeSystemGraphic("Red", 1, 0);
  EXPECT_EQ(s.SystemGraphicName(), "Red");
  // The name equals the database's, but mode 0 differs from 1. The name and the mode are kept or
  // cleared together, so the override stores Blue again.
  s.ChangeSystemGraphic("Blue", 0, 0);  // the wallpaper differs
  EXPECT_EQ(s.SystemGraphicOverride, "Blue");
  EXPECT_EQ(s.CurrentWallpaperMode(), 0);
  s.ChangeSystemGraphic("Blue", 1, 0);  // all as the database: cleared
  EXPECT_EQ(s.SystemGraphicOverride, "");
  EXPECT_EQ(s.CurrentWallpaperMode(), 1);
  EXPECT_EQ(s.SystemGraphicName(), "Blue");
}

// Saves a bitmap as a PNG and drops the cached lookups so that the new file is found. A failed
// open ends only this helper, not the test that called it.
void WritePngFile(const std::string& path, const TKireloBitmap& bitmap) {
  const std::vector<uint8_t> png = WritePng(bitmap);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  InvalidateAssetCache();
}

TEST_F(SystemStateTest, SystemGraphicFollowsTheOverride) {
  EXPECT_EQ(System().SystemGraphic(), nullptr);  // no fonts, no system graphic
  fixture::TTempDir dir;
  Globals().ProgramFolder = dir.Path();
  ASSERT_TRUE(MakeFolders(dir.Path() + "System"));
  TKireloBitmap skin;
  skin.Allocate(160, 80, 8);
  // A single pixel of index 7 in the corner identifies this sheet in the checks below.
  skin.Row(0)[0] = 7;
  WritePngFile(dir.Path() + "System/Red.png", skin);
  platform::THeadlessFontSource fonts;
  GameServices().Fonts = &fonts;
  // Rebuilds the graphic now that fonts are available. Without a named sheet there is still a
  // graphic object, only with nothing of the game's own in it.
  System().Clear();  // the database names no system graphic
  ASSERT_NE(System().SystemGraphic(), nullptr);
  EXPECT_FALSE(System().SystemGraphic()->TiledWallpaper);
  // The first 1 selects the tiled wallpaper and the second 1 the second font.
  System().ChangeSystemGraphic("Red", 1, 1);
  EXPECT_EQ(System().SystemGraphic()->SystemSheet.Pixel(0, 0), 7);
  EXPECT_TRUE(System().SystemGraphic()->TiledWallpaper);
  EXPECT_TRUE(System().SystemGraphic()->SecondFont());
  // A load reloads it from the saved override.
  TLcfgSystem read;
  // Only the override's name and settings are in the record; decoding must load the picture again
  // from the file.
  read.Decode(System().Encode());
  ASSERT_NE(read.SystemGraphic(), nullptr);
  EXPECT_EQ(read.SystemGraphic()->SystemSheet.Pixel(0, 0), 7);
  // The font source is a local, so the global pointer to it is cleared before it goes away.
  GameServices().Fonts = nullptr;
  InvalidateAssetCache();
}

// A face set of 4 x 4 cells; the left half of cell n holds index n + 1 and
// the right half n + 17.
TEST_F(SystemStateTest, FaceCellAndMirror) {
  fixture::TTempDir dir;
  Globals().ProgramFolder = dir.Path();
  ASSERT_TRUE(MakeFolders(dir.Path() + "FaceSet"));
  TKireloBitmap faces;
  faces.Allocate(192, 192, 8);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) {
      // Cells are numbered row by row, four to a row: x 48, y 48 gives 1 * 4 + 1 = 5. Its halves
      // hold 6 and 22, so one pixel tells both the cell and whether it was mirrored.
      const int cell = (y / 48) * 4 + x / 48;
      faces.Row(y)[x] = static_cast<uint8_t>(cell + (x % 48 < 24 ? 1 : 17));
    }
  WritePngFile(dir.Path() + "FaceSet/Faces.png", faces);

  TLcfgSystem& s = System();
  s.SetFace("Faces", 5, false, false);
  // The sheet keeps just the chosen cell, 48 pixels wide, not the whole face set.
  EXPECT_EQ(s.FaceSheet.Width(), 48);
  EXPECT_EQ(s.FaceSheet.Pixel(0, 0), 6);  // cell 5 at x 48, y 48
  EXPECT_EQ(s.FaceSheet.Pixel(47, 47), 22);
  EXPECT_FALSE(s.FaceShown());
  // A chosen face counts as shown only while an event's message is up.
  s.EventMessageShown = 1;
  EXPECT_TRUE(s.FaceShown());
  s.SetFace("Faces", 5, true, true);
  EXPECT_EQ(s.FaceSheet.Pixel(0, 0), 22);
  // An empty name blanks the sheet and hides the face, although the message is still up.
  s.SetFace("", 0, false, false);
  EXPECT_EQ(s.FaceSheet.Pixel(0, 0), 0);
  EXPECT_FALSE(s.FaceShown());
  InvalidateAssetCache();
}

TEST_F(SystemStateTest, ResetRestoresDefaults) {
  TLcfgSystem& s = System();
  s.SceneNumber = EScene::Menu;
  s.SetSwitch(3, true);
  s.SetVariable(3, 4);
  s.TeleportAllowed = 0;
  s.LastSaveSlot = 9;
  s.Clear();
  EXPECT_EQ(s.SceneNumber, EScene::Field);
  EXPECT_EQ(s.SwitchCount(), 0);
  EXPECT_EQ(s.VariableCount(), 0);
  EXPECT_EQ(s.MessagePosition, 2);
  EXPECT_TRUE(s.MessageAutoPosition);
  EXPECT_TRUE(s.TeleportAllowed && s.EscapeAllowed && s.SaveAllowed && s.MenuAllowed);
  EXPECT_EQ(s.LastSaveSlot, 1);
  // The first four entries start as "(OFF)". The other eight are replacement slots, where an empty
  // name means that the database decides.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s.Music[i].FileName, kSoundOff);
  for (size_t i = 4; i < 12; ++i) EXPECT_EQ(s.Music[i].FileName, "");
  for (const TLcfSound& sound : s.Sounds) EXPECT_EQ(sound.FileName, "");
  for (uint8_t t : s.Transitions) EXPECT_EQ(t, 255);
}

TEST_F(SystemStateTest, SaveRecordRoundTrip) {
  TLcfgSystem& s = System();
  s.SceneNumber = EScene::Menu;
  s.FrameCount = 12345;
  s.SetSwitch(7, true);
  s.SetVariable(9, -123456);
  // This grows the store to 4000 entries, so the round trip also covers a long chunk that is
  // mostly zeros.
  s.SetVariable(4000, 1 << 30);
  s.MessagePosition = 0;
  s.MessageAutoPosition = 0;
  s.EventsRunDuringMessage = 1;
  s.FaceIndex = 3;
  s.SystemGraphicOverride = "Green";
  s.WallpaperOverride = 1;
  TLcfMusic music;
  music.FileName = "Cave";
  music.Tempo = 90;
  s.PlayMusic(music);
  s.Music[TLcfgSystem::kMemorizedMusic].Assign(music);
  s.SetSystemMusic(7, music);
  TLcfSound sound;
  sound.FileName = "Bell";
  s.SetSystemSound(12, sound);
  s.SetTransition(5, 3);
  s.SaveAllowed = 0;
  s.BattleBackground = "Grass";
  s.SaveCount = 4;
  s.LastSaveSlot = 15;
  s.BattleWaitMode = 1;
  const TBytes first = s.Encode();
  TLcfgSystem read;
  read.Decode(first);
  EXPECT_EQ(read.GetVariable(9), -123456);
  EXPECT_EQ(read.GetVariable(4000), 1 << 30);
  EXPECT_TRUE(read.GetSwitch(7));
  EXPECT_EQ(read.SystemSound(12).FileName, "Bell");
  EXPECT_EQ(read.Music[TLcfgSystem::kCurrentMusic].FileName, "Cave");
  EXPECT_EQ(read.Transition(5), 3);
  // The second encoding must match byte for byte, which also covers the fields set above but not
  // read back singly.
  EXPECT_EQ(read.Encode(), first);
}

TEST_F(SystemStateTest, SavedCountsLargerThanTheirBuffersAreLimited) {
  TWriter w;
  const auto chunk = [&](uint32_t id, std::initializer_list<uint8_t> data) {
    w.WriteVarInt(id);
    w.WriteVarInt(static_cast<uint32_t>(data.size()));
    for (uint8_t b : data) w.WriteByte(b);
  };
  chunk(31, {10});                                     // ten switches claimed
  chunk(32, {1, 0, 1});                                // three held
  chunk(33, {100});                                    // a hundred variables claimed
  // Nine bytes hold two whole four-byte values, low byte first: 5 and -1. The ninth byte is
  // dropped, and the claimed count of 100 gives way to 2.
  chunk(34, {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9});  // two and a stray byte
  w.WriteByte(0);
  TLcfgSystem read;
  read.Decode(w.Data());
  EXPECT_EQ(read.SwitchCount(), 3);
  EXPECT_TRUE(read.GetSwitch(3));
  EXPECT_EQ(read.VariableCount(), 2);
  // Loading stores the saved value as it is; it does not bring variable 1 to 0 or 1 as SetVariable
  // does.
  EXPECT_EQ(read.GetVariable(1), 5);
  EXPECT_EQ(read.GetVariable(2), -1);
}

}  // namespace
}  // namespace quorin::testing
