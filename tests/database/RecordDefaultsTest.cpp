// The Clear value of every chunk of every database record, one table per
// class, from the records' chunk tables.
#include <gtest/gtest.h>

#include "database/Actors.h"
#include "database/Animations.h"
#include "database/Attributes.h"
#include "database/BattleEventPage.h"
#include "database/BattleLayout.h"
#include "database/BattlerAnimations.h"
#include "database/CBAData.h"
#include "database/Classes.h"
#include "database/CommonEvent.h"
#include "database/EventPage.h"
#include "database/Items.h"
#include "database/Monsters.h"
#include "database/MoveRoute.h"
#include "database/Music.h"
#include "database/Skills.h"
#include "database/States.h"
#include "database/SwitchVariable.h"
#include "database/SystemRecord.h"
#include "database/Terrain.h"
#include "database/TileSets.h"
#include "database/Troops.h"
#include "database/Vocabulary.h"
#include "tests/support/RecordDefaults.h"

namespace quorin {
namespace {

using testing::Elements;
using testing::ExpectClearValues;
using testing::kEitherWay;
using testing::kNested;
using testing::kNeverOmitted;
using testing::kWrittenEmpty;
using testing::Repeat;
using testing::TAnyElements;
using testing::TClearValue;
using testing::TItems;
using testing::TOmit;

// The one-line empty command list: code 0, indent 0, no text, no parameters.
const testing::TElements kEmptyScript = Elements({0, 0, 0, 0});

TEST(DatabaseDefaults, MusicAndSound) {
  TLcfMusic music;
  // Each row gives a chunk number and the value a new record holds. kWrittenEmpty marks a text
  // that is written even when empty: if an emptied name were left out, reading would bring back
  // "(OFF)".
  ExpectClearValues(music, {{1, "(OFF)", kWrittenEmpty}, {2, 0}, {3, 100}, {4, 100}, {5, 50}});
  TLcfSound sound;
  // A sound has no chunk 2; the chunks it shares with music have the same Clear values.
  ExpectClearValues(sound, {{1, "(OFF)", kWrittenEmpty}, {3, 100}, {4, 100}, {5, 50}});
}

TEST(DatabaseDefaults, TestPlayer) {
  TLcfTestPlayerItem member;
  // Only chunks 1 and 2 start at 1; the chunks from 11 to 15 start at 0.
  ExpectClearValues(member, {{1, 1}, {2, 1}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}});
}

TEST(DatabaseDefaults, System) {
  TLcfSystem system;
  // The table is a vector and not an inline list because the music and sound rows are appended by
  // the loops below it.
  std::vector<TClearValue> want = {
      {10, 2000},
      {11, ""},
      {12, ""},
      {13, ""},
      {14, 0},
      {15, 0},
      {16, 0},
      {17, ""},
      {18, ""},
      {19, ""},
      {20, ""},
      {21, 1},
      {22, Elements({1, 0})},  // actor 1, 16 bits little-endian
      {26, 1},
      {27, Elements({0, 0})},  // code 0
      {61, 0},
      {62, 0},
      {63, 0},
      {64, 0},
      {65, 0},
      {66, 0},
      {71, 0},
      {72, 0},
      {81, 1},
      {82, 1},
      {84, ""},
      {85, TItems{0}},
      {91, 0},
      {94, 1},
      {95, 0},
      {96, 0},
      {98, 0},
      {97, 0},
      {99, 0},
      {100, ""},
      {101, 0},
  };
  // kNested rows carry no value of their own; what a new music or sound record holds is pinned in
  // MusicAndSound. This loop adds eight rows, the next one twelve.
  for (int chunk = 31; chunk <= 38; ++chunk) want.push_back({chunk, kNested});  // music
  for (int chunk = 41; chunk <= 52; ++chunk) want.push_back({chunk, kNested});  // sounds
  ExpectClearValues(system, want);
}

TEST(DatabaseDefaults, Vocabulary) {
  // Every text is empty and written even when empty.
  std::vector<TClearValue> want;
  // Both ends of a range are included, so a single chunk such as 95 is given as a pair of equal
  // numbers. Numbers between the ranges, such as 3 and 40, get no row. The list expands to 125
  // rows.
  const std::vector<std::pair<int, int>> ranges = {
      {2, 2},     {4, 10},    {11, 35},   {36, 39},   {41, 51},   {54, 64},   {67, 77},
      {80, 84},   {85, 89},   {92, 93},   {95, 95},   {101, 103}, {104, 105}, {106, 108},
      {110, 110}, {112, 112}, {114, 115}, {117, 140}, {146, 148}, {151, 153}};
  // Every row has the same shape, so a new text needs only its number added to a range.
  for (auto [first, last] : ranges)
    for (int chunk = first; chunk <= last; ++chunk) want.push_back({chunk, "", kWrittenEmpty});
  TLcfVocabulary vocabulary;
  ExpectClearValues(vocabulary, want);
}

TEST(DatabaseDefaults, SwitchAndVariableNames) {
  // Switch and variable names are separate record types, so each gets its own check although both
  // have just chunk 1.
  TLcfSwitchItem switchName;
  ExpectClearValues(switchName, {{1, ""}});
  TLcfVariableItem variableName;
  ExpectClearValues(variableName, {{1, ""}});
}

TEST(DatabaseDefaults, CommonEvent) {
  TLcfCommonEventItem event;
  // Chunk 21 is the script size and starts at 4, the length of the empty command line in chunk 22.
  // TOmit{0} says it is left out only at 0, so a new record still writes it; the size and the
  // script default must change together.
  ExpectClearValues(event,
                    {{1, ""}, {11, 5}, {12, 0}, {13, 1}, {21, 4, TOmit{0}}, {22, kEmptyScript}});
}

TEST(DatabaseDefaults, Item) {
  TLcfItemItem item;
  // The byte sets in chunks 62, 64, 66 and 73 start empty, and the numbers in the chunks just
  // before them start at 0. Chunk 70 is a list that starts with one entry, and chunk 69 starts at
  // -1, so a 0 there is a value of its own.
  ExpectClearValues(item, {{1, ""},
                           {2, ""},
                           {3, 0},
                           {5, 0},
                           {6, 1},
                           {11, 0},
                           {12, 0},
                           {13, 0},
                           {14, 0},
                           {15, 0},
                           {16, 0},
                           {17, 90},
                           {18, 0},
                           {20, 1},
                           {21, 0},
                           {22, 0},
                           {23, 0},
                           {24, 0},
                           {25, 0},
                           {26, 0},
                           {27, 0},
                           {28, 0},
                           {29, 0},
                           {31, 0},
                           {32, 0},
                           {33, 0},
                           {34, 0},
                           {35, 0},
                           {37, 0},
                           {38, 0},
                           {41, 0},
                           {42, 0},
                           {43, 0},
                           {44, 0},
                           {45, 0},
                           {46, 0},
                           {51, 0},
                           {53, 1},
                           {55, 1},
                           {57, 1},
                           {58, 0},
                           {61, 0},
                           {62, Elements({})},
                           {63, 0},
                           {64, Elements({})},
                           {65, 0},
                           {66, Elements({})},
                           {67, 0},
                           {68, 0},
                           {69, -1},
                           {70, TItems{1}},
                           {71, 0},
                           {72, 0},
                           {73, Elements({})},
                           {75, 0},
                           {76, 0}});
}

TEST(DatabaseDefaults, Skill) {
  TLcfSkillItem skill;
  // Chunk 50 starts as an empty list, where the matching list of an item in chunk 70 starts with
  // one entry. Chunk 16 is a nested record, so its contents are not listed here. The byte sets in
  // 42 and 44 start empty.
  ExpectClearValues(skill, {{1, ""},        {2, ""},
                            {3, ""},        {4, ""},
                            {7, 0},         {8, 0},
                            {9, 0},         {10, 0},
                            {11, 0},        {12, 0},
                            {13, 1},        {14, 1},
                            {16, kNested},  {18, 1},
                            {19, 0},        {20, 0},
                            {21, 0},        {22, 3},
                            {23, 4},        {24, 0},
                            {25, 100},      {31, 0},
                            {32, 0},        {33, 0},
                            {34, 0},        {35, 0},
                            {36, 0},        {37, 0},
                            {38, 0},        {39, 0},
                            {41, 0},        {42, Elements({})},
                            {43, 0},        {44, Elements({})},
                            {45, 0},        {49, -1},
                            {50, TItems{0}}});
}

TEST(DatabaseDefaults, PerActorAnimation) {
  TLcfCBADataItem data;
  // All chunks start at 0 except 13 and 14, which start at 1 and 3, so a record whose 13 or 14 is
  // 0 differs from a new one.
  ExpectClearValues(
      data,
      {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {12, 0}, {13, 1}, {14, 3}});
}

TEST(DatabaseDefaults, Class) {
  TLcfJobItem job;
  // For chunk 31 only the number of elements is fixed, 6 curves * 99 levels = 594; the built-in
  // values themselves are not compared. The seven words of chunk 80 are all ones, which
  // BattleCommand reads as -1.
  ExpectClearValues(job, {{1, ""},
                          {2, ""},
                          {21, 0},
                          {22, 0},
                          {23, 0},
                          {24, 0},
                          {31, TAnyElements{6 * 99}},
                          {41, 300},
                          {42, 300},
                          {43, 0},
                          {62, 1},
                          {63, TItems{0}},
                          {71, 0},
                          {72, Elements({})},
                          {73, 0},
                          {74, Elements({})},
                          {80, Repeat(7, 0xFFFFFFFF)}});
  // The learning entries of classes and actors are two separate types; both are checked so that
  // their defaults stay equal.
  TLcfJobLearningItem learning;
  ExpectClearValues(learning, {{1, 1}, {2, 1}});
  TLcfPlayerLearningItem actorLearning;
  ExpectClearValues(actorLearning, {{1, 1}, {2, 1}});
}

TEST(DatabaseDefaults, Actor) {
  TLcfPlayerItem actor;
  // Chunks 31, 41 to 43, 62, 63, 71 to 74 and 80 have the same Clear values as in a class record.
  // Chunk 51 holds five zero entries for the initial equipment. Chunks 59 and 60 start at 220 and
  // 120, so a position of 0 is not a default and has to be written.
  ExpectClearValues(actor, {{1, ""},
                            {2, ""},
                            {3, ""},
                            {4, 0},
                            {5, 0},
                            {7, 1},
                            {8, 99},
                            {9, 1},
                            {10, 30},
                            {15, ""},
                            {16, 0},
                            {21, 0},
                            {22, 0},
                            {23, 0},
                            {24, 0},
                            {31, TAnyElements{6 * 99}},
                            {41, 300},
                            {42, 300},
                            {43, 0},
                            {51, Repeat(5, 0)},
                            {56, 1},
                            {57, 0},
                            {58, 0},
                            {59, 220},
                            {60, 120},
                            {62, 1},
                            {63, TItems{0}},
                            {64, 0},
                            {66, 0},
                            {67, ""},
                            {71, 0},
                            {72, Elements({})},
                            {73, 0},
                            {74, Elements({})},
                            {80, Repeat(7, 0xFFFFFFFF)}});
}

TEST(DatabaseDefaults, BattlerAnimationSet) {
  TLcfAnimation2Item set;
  // Both lists start with 32 entries, so a set read without chunks 10 and 11 still has every pose
  // and weapon image.
  ExpectClearValues(set, {{1, ""}, {2, 20}, {10, TItems{32}}, {11, TItems{32}}});
  // Pose names of the first twelve poses are the implementation's.
  TLcfBattleMyCharacterItem pose;
  // The default name depends on the ID: poses 1 to 12 have one and 13 is the first without. The ID
  // therefore has to be set before the values are compared.
  pose.SetID(13);
  ExpectClearValues(pose, {{1, "", kEitherWay}, {2, "", kEitherWay}, {3, 0}, {4, 0}, {5, 1}});
  TLcfCBAWeaponItem weapon;
  // A weapon image has no ID-dependent defaults in this table, so it is checked without setting an
  // ID.
  ExpectClearValues(weapon, {{1, ""}, {2, ""}, {3, 0}});
}

TEST(DatabaseDefaults, Monster) {
  TLcfMonsterItem monster;
  // Chunks 4 to 9 all start at 10. The byte sets in 32 and 34 start empty, and the list in chunk
  // 42 starts with one entry, not empty.
  ExpectClearValues(monster, {{1, ""},        {2, ""},
                              {3, 0},         {4, 10},
                              {5, 10},        {6, 10},
                              {7, 10},        {8, 10},
                              {9, 10},        {10, 0},
                              {11, 0},        {12, 0},
                              {13, 0},        {14, 100},
                              {21, 0},        {22, 30},
                              {26, 0},        {28, 0},
                              {31, 0},        {32, Elements({})},
                              {33, 0},        {34, Elements({})},
                              {42, TItems{1}}});
  TLcfMonsterActItem act;
  // Several chunks start at 1 and chunk 13 at 50, so for these a 0 is a changed value, not the
  // default.
  ExpectClearValues(act, {{1, 0},
                          {2, 0},
                          {3, 1},
                          {4, 1},
                          {5, 0},
                          {6, 0},
                          {7, 0},
                          {8, 1},
                          {9, 0},
                          {10, 1},
                          {11, 0},
                          {12, 1},
                          {13, 50}});
}

TEST(DatabaseDefaults, Troop) {
  TLcfMonGroupItem troop;
  // The list in chunk 2 starts empty, while the one in chunk 11 starts with one entry. Code that
  // walks a new troop must cope with both.
  ExpectClearValues(
      troop, {{1, ""}, {2, TItems{0}}, {3, 0}, {4, 0}, {5, Elements({})}, {6, 0}, {11, TItems{1}}});
  TLcfMonGroupMonsterItem member;
  // Chunk 1 starts at 1 and the others at 0.
  ExpectClearValues(member, {{1, 1}, {2, 0}, {3, 0}, {4, 0}});
}

TEST(DatabaseDefaults, Terrain) {
  TLcfGroundItem terrain;
  // The values from chunk 41 on are mostly not 0, up to 16000 in chunk 48, so a new terrain is not
  // an all-zero record. Chunk 15 is a nested record and shows no value here.
  ExpectClearValues(
      terrain,
      {{1, ""},  {2, 0},        {3, 100}, {4, ""}, {5, 0},   {6, 0},    {7, 1},    {9, 1},
       {11, 0},  {15, kNested}, {16, 0},  {17, 0}, {21, ""}, {22, 0},   {23, 0},   {24, 0},
       {25, 0},  {30, 0},       {31, ""}, {32, 0}, {33, 0},  {34, 0},   {35, 0},   {40, 0},
       {41, 15}, {42, 10},      {43, 10}, {44, 5}, {45, 0},  {46, 120}, {47, 392}, {48, 16000}});
}

TEST(DatabaseDefaults, Attribute) {
  TLcfAttribItem attribute;
  // Chunks 11 to 15 fall from 300 to 0 in the order 300, 200, 100, 50, 0; swapping two of them
  // would still give a readable record, and this table is what would show it.
  ExpectClearValues(attribute,
                    {{1, ""}, {2, 0}, {11, 300}, {12, 200}, {13, 100}, {14, 50}, {15, 0}});
}

// The rows every state shares; the knocked-out state differs in 2 to 5.
std::vector<TClearValue> StateRows(bool knockedOut) {
  // Chunks 2 and 5 are 1 for the knocked-out state and 0 for the others. They need no special
  // mark, unlike 3 and 4 below.
  std::vector<TClearValue> want = {{1, ""}, {2, knockedOut ? 1 : 0}, {5, knockedOut ? 1 : 0}};
  if (knockedOut) {
    // Left out at 6 and 50, they would read back as 5 and 100: always written.
    want.insert(want.end(), {{3, 5, kNeverOmitted}, {4, 100, kNeverOmitted}});
  } else {
    // For all other states 6 and 50 are both the Clear value and the value that is left out, so
    // plain rows are enough.
    want.insert(want.end(), {{3, 6}, {4, 50}});
  }
  // These rows do not depend on the argument; anything that differs for the knocked-out state
  // belongs in the branch above.
  want.insert(want.end(),
              {{11, 100}, {12, 80}, {13, 60}, {14, 30}, {15, 0}, {21, 0},   {22, 0}, {23, 0},
               {30, 0},   {31, 0},  {32, 0},  {33, 0},  {34, 0}, {35, 100}, {36, 0}, {37, 0},
               {38, 0},   {39, 6},  {41, 0},  {42, 0},  {43, 0}, {44, 0},   {45, 0}, {46, 0},
               {51, ""},  {52, ""}, {53, ""}, {54, ""}, {55, ""}});
  // Adds eight rows of 0, which brings the table to 5 + 29 + 8 = 42 rows.
  for (int chunk = 61; chunk <= 68; ++chunk) want.push_back({chunk, 0});
  return want;
}

TEST(DatabaseDefaults, State) {
  TLcfStatusItem state;
  // ID 2 stands for the ordinary states. The ID is set first because the defaults of a state
  // depend on it.
  state.SetID(2);
  ExpectClearValues(state, StateRows(false));
  TLcfStatusItem knockedOut;
  // ID 1 is the knocked-out state: setting it must switch chunks 2 to 5 to their special values,
  // 1, 5, 100 and 1.
  knockedOut.SetID(1);
  ExpectClearValues(knockedOut, StateRows(true));
}

TEST(DatabaseDefaults, BattleAnimation) {
  TLcfAnimationItem animation;
  // Chunk 12 starts with 20 entries, while the list in chunk 6 starts empty.
  ExpectClearValues(animation,
                    {{1, ""}, {2, ""}, {3, 0}, {6, TItems{0}}, {9, 0}, {10, 2}, {12, TItems{20}}});
  TLcfAnimationTimingItem timing;
  // Chunks 4 to 7 start at 31, not 0. Chunk 2 is a nested record whose contents are not compared
  // in this table.
  ExpectClearValues(timing,
                    {{1, 0}, {2, kNested}, {3, 0}, {4, 31}, {5, 31}, {6, 31}, {7, 31}, {8, 0}});
  TLcfAnimationPatternItem frame;
  // A frame holds nothing but a list, and that starts empty.
  ExpectClearValues(frame, {{1, TItems{0}}});
  TLcfAnimationCellItem cell;
  // Chunks 5 to 9 start at 100 and chunk 1 at 1, so an all-zero cell is not the same as a new one.
  ExpectClearValues(
      cell,
      {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 100}, {10, 0}});
}

TEST(DatabaseDefaults, TileSet) {
  TLcfChipSetItem tiles;
  // The plus joins two runs: chunk 5 is one element of 31 followed by 143 of 15, which makes 144.
  // Chunks 3 and 4 have 162 elements each, so the three tables cannot share one length.
  ExpectClearValues(tiles, {{1, ""},
                            {2, ""},
                            {3, Repeat(162, 1)},
                            {4, Repeat(162, 15)},
                            {5, Elements({31}) + Repeat(143, 15)},
                            {11, 0},
                            {12, 0}});
}

TEST(DatabaseDefaults, BattleLayout) {
  TLcfBattle layout;
  // Chunk 10 is a list that starts with one entry, so a new layout is never without one. Chunks 9,
  // 16 and 26 start at 1 and the remaining numbers at 0.
  ExpectClearValues(layout, {{2, 0},
                             {4, 0},
                             {6, 0},
                             {7, 0},
                             {9, 1},
                             {10, TItems{1}},
                             {15, 0},
                             {16, 1},
                             {20, 0},
                             {24, 0},
                             {25, 0},
                             {26, 1},
                             {27, 0},
                             {28, 0},
                             {29, 0}});
  TLcfBattleCMDItem command;
  // The text in chunk 1 is written even when empty, unlike the names in most of the tables above.
  ExpectClearValues(command, {{1, "", kWrittenEmpty}, {2, 0}});
}

TEST(DatabaseDefaults, MoveRoute) {
  TLcfMoveRoute route;
  // A new route has size 0 and no data at all. This differs from a script, whose empty form is
  // still one line of four bytes. Chunk 21 starts at 1, so a route with 0 there has to write the
  // chunk.
  ExpectClearValues(route, {{11, 0}, {12, Elements({})}, {21, 1}, {22, 0}});
}

TEST(DatabaseDefaults, EventPageAndCondition) {
  TLcfEventCondition condition;
  // Chunk 7 starts at 1 but is left out only at 0, so a new condition writes it. That is why the
  // bytes 7, 1, 1 appear when an untouched condition is encoded.
  ExpectClearValues(
      condition,
      {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {6, 1}, {7, 1, TOmit{0}}, {8, 0}, {9, 0}, {10, 1}});
  TLcfEventPageItem page;
  // Chunks 51 and 52 are the script size and the script, with the same pairing of 4 and one empty
  // line as in a common event. Chunks 2 and 41 are nested records; the condition and the move
  // route have tables of their own.
  ExpectClearValues(page, {{2, kNested},
                           {21, ""},
                           {22, 0},
                           {23, 2},
                           {24, 1},
                           {25, 0},
                           {31, 0},
                           {32, 3},
                           {33, 0},
                           {34, 0},
                           {35, 0},
                           {36, 0},
                           {37, 3},
                           {41, kNested},
                           {51, 4, TOmit{0}},
                           {52, kEmptyScript}});
  TLcfEventItem event;
  // The list in chunk 5 starts with one entry, in line with a new event having the single page
  // with ID 1.
  ExpectClearValues(event, {{1, ""}, {2, 0}, {3, 0}, {5, TItems{1}}});
}

TEST(DatabaseDefaults, BattleEventPageAndTrigger) {
  TLcfBattleEventTrigger trigger;
  // Most chunks start at 0, but 9, 12 and 15 start at 100 and seven others at 1, so a zeroed
  // trigger is not equal to a new one.
  ExpectClearValues(trigger,
                    {{1, 0},   {2, 1},  {3, 1},  {4, 1},    {5, 0},  {6, 0},  {7, 0},    {8, 0},
                     {9, 100}, {10, 0}, {11, 0}, {12, 100}, {13, 1}, {14, 0}, {15, 100}, {16, 0},
                     {17, 0},  {18, 0}, {19, 1}, {20, 0},   {21, 0}, {22, 1}, {23, 1}});
  TLcfBattleEventPageItem page;
  // The script sits in chunks 11 and 12 here, against 51 and 52 in an event page and 21 and 22 in
  // a common event; the size and omission rule are the same in all three.
  ExpectClearValues(page, {{2, kNested}, {11, 4, TOmit{0}}, {12, kEmptyScript}});
}

}  // namespace
}  // namespace quorin
