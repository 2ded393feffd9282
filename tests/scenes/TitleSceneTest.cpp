#include <gtest/gtest.h>

#include "save/SaveHeader.h"
#include "storage/FileData.h"
#include "storage/Stream.h"
#include "tests/support/SceneFixture.h"
#include "world/FieldSeams.h"

namespace quorin::testing {
namespace {

class TitleSceneTest : public TSceneTest {
 protected:
  void SetUp() override {
    TSceneTest::SetUp();
    Game.Vocabulary().NewGameCommand = "New Game";
    Game.Vocabulary().ContinueCommand = "Continue";
    Game.Vocabulary().QuitCommand = "Quit";
    OpenMap(1);
    Game.StartAt(1, 6, 7);
  }
  void ToTitle() {
    Load();
    System().SceneNumber = EScene::Title;
    Title.Reset();
  }
  // A save file that holds only a header with a save time.
  void WriteSave(int slot) {
    TLcfgSaveHeader header;
    header.SavedAt = 45000.5;
    const TBytes bytes = header.Encode();
    TWriter w;
    w.WriteCountedString(kSaveSignature);
    w.WriteVarInt(static_cast<uint32_t>(kHeaderSection));
    w.WriteVarInt(static_cast<uint32_t>(bytes.size()));
    w.WriteBytes(bytes);
    WriteFileBytes(Dir.File(SlotFileName(slot)), w.Data());
  }
};

TEST_F(TitleSceneTest, WaitsForTheDecisionKeyThenStartsANewGame) {
  ToTitle();
  Frames(30);
  EXPECT_EQ(System().SceneNumber, EScene::Title);  // nothing happens by itself
  ASSERT_NE(Title.CommandWindow(), nullptr);
  EXPECT_FALSE(Title.ContinueAvailable);
  const int w = TLcfTitleScene::WindowWidth();
  EXPECT_EQ(w, 6 * 8 + 16);  // "New Game" and "Continue" are 8 bytes
  EXPECT_EQ(Title.CommandWindow()->X, 160 - w / 2);
  EXPECT_EQ(Title.CommandWindow()->Y, 148);

  const uint64_t before = FramesShown();
  Tap(kReturn);
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  EXPECT_EQ(Hero().MapID, 1);
  EXPECT_EQ(Hero().X, 6);
  EXPECT_EQ(Hero().Y, 7);
  // Fade-out of 20 per cent a frame, 48 + 16 waiting frames, the field's
  // fade-in by 3 per cent a frame.
  EXPECT_GE(FramesShown() - before, 5u + 64u + 34u);
  EXPECT_EQ(H.draw->Board().Brightness(), 100);
}

TEST_F(TitleSceneTest, VocabularyWidthsGiveTheWindowSizeAndPlace) {
  Game.Vocabulary().NewGameCommand = "Begin a quest";  // 13 bytes
  Game.Vocabulary().ContinueCommand = "Load game";     // 9
  Game.Vocabulary().QuitCommand = "Leave";             // 5
  ToTitle();
  Frame();
  EXPECT_EQ(Title.CommandWindow()->Width, 94);
  EXPECT_EQ(Title.CommandWindow()->X, 113);
}

TEST_F(TitleSceneTest, ContinueNeedsASaveHeader) {
  ToTitle();
  Frame();
  Hold(kKeyDown);
  Frame();
  Hold(kKeyDown, false);
  Frame();
  ASSERT_EQ(Title.CommandWindow()->Index, 1);
  Tap(kReturn);  // no save: the buzzer, and the title stays
  EXPECT_EQ(System().SceneNumber, EScene::Title);

  WriteSave(4);
  Title.Reset();
  Frame();
  EXPECT_TRUE(Title.ContinueAvailable);
  EXPECT_TRUE(GameServices().Title.ContinueAvailable);
  Hold(kKeyDown);
  Frame();
  Hold(kKeyDown, false);
  Frame();
  Tap(kReturn);
  EXPECT_EQ(System().SceneNumber, EScene::SaveFile);
  EXPECT_TRUE(SceneRequests().Save.LoadMode);
  EXPECT_FALSE(Title.Fresh);
}

TEST_F(TitleSceneTest, AContinueRequestOpensTheLoadScreenWithoutAKey) {
  WriteSave(1);
  ToTitle();
  GameServices().Title.ContinueRequest = true;
  Frame();
  EXPECT_EQ(System().SceneNumber, EScene::SaveFile);
  EXPECT_FALSE(GameServices().Title.ContinueRequest);
}

TEST_F(TitleSceneTest, AHiddenTitleStartsANewGameAtOnce) {
  Globals().ShowTitle = false;
  ToTitle();
  Frame();
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  EXPECT_EQ(Hero().X, 6);
}

TEST_F(TitleSceneTest, QuitAsksTheWindowToClose) {
  ToTitle();
  Frame();
  for (int i = 0; i < 2; ++i) {
    Hold(kKeyDown);
    Frame();
    Hold(kKeyDown, false);
    Frame();
  }
  // The close request ends the frame loop at the next frame wait.
  EXPECT_THROW(Tap(kReturn), EKireloDrawAbort);
  EXPECT_TRUE(H.draw->Terminated());
  EXPECT_EQ(H.draw->Board().Brightness(), 0);
}

TEST_F(TitleSceneTest, GameOverFadesInWaitsForAKeyAndRestarts) {
  Load();
  System().SceneNumber = EScene::GameOver;
  GameOver.Reset();
  H.draw->Board().SetBrightness(0);
  Hold(kReturn);  // held through the fade-in: forgotten at its end
  const uint64_t before = FramesShown();
  Frame();
  EXPECT_GE(FramesShown() - before, 100u);
  EXPECT_EQ(H.draw->Board().Brightness(), 100);
  EXPECT_NO_THROW(Frames(3));
  Hold(kReturn, false);
  Frame();
  // Cancel works as well as decision; the restart unwinds the frame.
  EXPECT_THROW(Tap(kEscape), EKireloDrawReset);
  EXPECT_EQ(H.draw->Board().Brightness(), 0);
  EXPECT_FALSE(GameOver.Prepared());
}

}  // namespace
}  // namespace quorin::testing
