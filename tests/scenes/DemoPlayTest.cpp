// Plays the bundled demo game headless: the title, a new game, a scripted
// walk among the demo's moving events, a talk with a villager.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SceneFixture.h"
#include "tools/demo/DemoGame.h"

namespace quorin::testing {
namespace {

class DemoPlayTest : public TSceneTest {
 protected:
  // The demo game from its title to the field of a new game.
  void StartDemo() {
    demo::WriteDemoGame(Dir.Path());
    Load(Dir.Path());
    System().SceneNumber = EScene::Title;
    Title.Reset();
    Frames(20);
    ASSERT_EQ(System().SceneNumber, EScene::Title);
    Tap(kReturn);
    ASSERT_EQ(System().SceneNumber, EScene::Field);
  }
};

TEST_F(DemoPlayTest, TheHeroWalksOnTheStartMapAmongMovingEvents) {
  ASSERT_NO_FATAL_FAILURE(StartDemo());
  ASSERT_EQ(Hero().MapID, Tree.StartPosition.StartMap(0));
  const int32_t startX = Hero().X, startY = Hero().Y;

  std::vector<std::pair<int32_t, int32_t>> eventsAtStart;
  for (size_t i = 0; i < World->Events.Count(); ++i)
    eventsAtStart.emplace_back(World->Events.ByIndex(i).X, World->Events.ByIndex(i).Y);
  ASSERT_FALSE(eventsAtStart.empty());

  struct TLeg {
    uint32_t key;
    int frames;
  };
  for (const TLeg& leg : {TLeg{kKeyRight, 60}, TLeg{kKeyDown, 40}, TLeg{kKeyLeft, 60},
                          TLeg{kKeyUp, 60}, TLeg{kKeyRight, 80}}) {
    Hold(leg.key);
    Frames(leg.frames);
    Hold(leg.key, false);
  }
  Frames(60);
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  EXPECT_TRUE(Hero().X != startX || Hero().Y != startY);
  int moved = 0;
  for (size_t i = 0; i < World->Events.Count(); ++i) {
    const auto& e = World->Events.ByIndex(i);
    if (std::pair(e.X, e.Y) != eventsAtStart[i]) ++moved;
  }
  EXPECT_GT(moved, 0);
}

TEST_F(DemoPlayTest, TheElderSaysHisLines) {
  UseMessageWindow();
  ASSERT_NO_FATAL_FAILURE(StartDemo());
  Frames(20);
  // From the start (17, 33) to the square below the elder (16, 30).
  for (uint32_t key : {kKeyUp, kKeyUp, kKeyLeft, kKeyUp}) {
    Tap(key);
    Frames(20);
  }
  ASSERT_EQ(std::pair(Hero().X, Hero().Y), std::pair(16, 31));
  Tap(kReturn);
  ASSERT_TRUE(MessageWindow.IsShown());
  EXPECT_EQ(MessageWindow.Lines,
            (std::vector<std::string>{"Welcome to Lantern Shore, traveller.",
                                      "The lighthouse keeps our boats safe."}));
  Frames(60);
  Tap(kReturn);
  Frames(10);
  EXPECT_FALSE(MessageWindow.IsShown());
}

}  // namespace
}  // namespace quorin::testing
