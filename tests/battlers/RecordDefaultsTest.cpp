// The Clear value of every saved chunk of a run-time actor: the reset from
// its database actor.
#include <gtest/gtest.h>

#include "battlers/Actor.h"
#include "tests/support/RecordDefaults.h"
#include "tests/support/StateFixture.h"

namespace quorin::testing {
namespace {

using ActorDefaults = TStateTest;

TEST_F(ActorDefaults, ResetFromTheDatabaseActor) {
  // Flat curves (max HP 100, max SP 50), starting at level 3 with the
  // default experience curve; skill 3 is learned at level 3, skill 4 only at
  // level 4; strong guard is copied from the database actor (and left out on
  // write when false). The skill list reaches chunks 51 and 52 when the
  // actor is written.
  TLcfPlayerItem& db = DataBase().Player.ByID(1);
  db.InitialLevel = 3;
  db.StrongGuard = 1;
  TLcfPlayerLearningItem& learned = db.Learning.Append();
  learned.LearnLevel = 3;
  learned.LearnSkill = 3;
  TLcfPlayerLearningItem& later = db.Learning.Append();
  later.LearnLevel = 4;
  later.LearnSkill = 4;
  Record(DataBase().Skill, 4);

  TLcfgPlayerItem actor;
  actor.SetID(1);
  ExpectClearValues(actor,
                    {
                        {1, "\x01", kWrittenEmpty},
                        {2, "\x01", kWrittenEmpty},
                        {11, ""},
                        {12, 0},
                        {13, 0},
                        {21, ""},
                        {22, 0},
                        {31, 3, kAlways},
                        // 2 x 300 + 300 x 3 x 2 / 2
                        {32, 1500, kAlways},
                        {33, 0, kAlways},
                        {34, 0, kAlways},
                        {41, 0},
                        {42, 0},
                        {43, 0},
                        {44, 0},
                        {51, 1, kAlways},
                        {52, Elements({3, 0})},
                        {61, Repeat(5, 0)},
                        {71, 100, kAlways},
                        {72, 50, kAlways},
                        {80, Repeat(7, 0xFFFFFFFF)},
                        {81, 0},
                        {82, Elements({})},
                        {83, 0},
                        {90, -1},
                        {91, 0},
                        {92, 0},
                        {93, 0},
                        {94, 0},
                        {95, 1, TOmit{0}},
                        {96, 0},
                    },
                    EAsWritten::Yes);
}

}  // namespace
}  // namespace quorin::testing
