// The services and seams the program hands over at start-up: a missing one
// is named, never answered with a default.
#include <gtest/gtest.h>

#include <string>

#include "battlers/BattlerLinks.h"
#include "tests/support/HeadlessServices.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin::testing {
namespace {

TEST(Services, AServiceNeverHandedOverIsNamedWhenUsedAndAtStartUp) {
  // These registries are shared by the whole test program, so anything an earlier test installed
  // is dropped first.
  GameServices().Reset();
  WorldLinks().Reset();
  BattlerLinks().Reset();
  EXPECT_EQ(GameServices().Missing(), "audio, display and keyboard, message pool, movie player");
  EXPECT_EQ(WorldLinks().MissingSeams(),
            "map interpreter, message window, field sequences, map layer generator");
  EXPECT_EQ(BattlerLinks().Missing(), "party, troop, screen effects, run-time state");
  try {
    // The exception must come from using the empty slot; the failure line is reached only when
    // nothing was thrown.
    GameServices().Audio->StopSounds();
    ADD_FAILURE() << "no error";
  } catch (const EMissingService& e) {
    EXPECT_STREQ(e.what(), "The program was started without its audio");
  }
  EXPECT_THROW((void)WorldLinks().IsScriptRunning(), EMissingService);

  THeadlessServices headless;
  headless.Install();
  EXPECT_EQ(GameServices().Missing(), "");
  EXPECT_EQ(WorldLinks().MissingSeams(), "");
  GameServices().Audio->StopSounds();
  EXPECT_EQ(headless.Audio.Calls, (std::vector<std::string>{"stop sounds"}));
  // The headless services are locals, so the registries must let go of them before the test ends.
  GameServices().Reset();
  WorldLinks().Reset();
}

}  // namespace
}  // namespace quorin::testing
