// The Clear value of every saved chunk of the world's run-time records, one
// table per class, from their save chunk tables and reset rules.
#include <gtest/gtest.h>

#include "tests/support/RecordDefaults.h"
#include "tests/support/WorldTestSetup.h"
#include "world/Event.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/Teleport.h"
#include "world/Vehicle.h"

namespace quorin {
namespace {

using testing::Elements;
using testing::ExpectClearValues;
using testing::kAlways;
using testing::kCustom;
using testing::kNested;
using testing::kWrittenEmpty;
using testing::TClearValue;
using testing::TElements;

// Compares freshly built records with tables of expected chunk values. The globals are shared by
// the whole test program, so they are emptied before a test and again after it, and nothing leaks
// into the next one.
class WorldDefaults : public ::testing::Test {
 protected:
  // No database, map tree or map: nothing for a reset to copy from.
  void SetUp() override { testing::ResetWorldGlobals(); }
  void TearDown() override { testing::ResetWorldGlobals(); }
};

TEST_F(WorldDefaults, SystemState) {
  // Replacement slots hold an empty file name; slots 1 to 4 the music defaults.
  const std::vector<TClearValue> noMusic = {
      {1, "", kWrittenEmpty}, {2, 0}, {3, 100}, {4, 100}, {5, 50}};
  // A sound has the same rows as a music, except for row 2.
  const std::vector<TClearValue> noSound = {{1, "", kWrittenEmpty}, {3, 100}, {4, 100}, {5, 50}};
  // The chunks with values of their own come first; the loops below append the runs that share one
  // value. Chunks 31 and 33 count the entries of the lists in 32 and 34, so a fresh record has
  // zero counts beside empty lists.
  std::vector<TClearValue> want = {
      {1, 0},
      {11, 0},
      {21, ""},
      {22, 0},
      {23, 0},
      {31, 0},
      {32, Elements({})},
      {33, 0},
      {34, Elements({})},
      {41, 0},
      {42, 2},
      {43, 1},
      {44, 0},
      {51, ""},
      {52, 0},
      {53, 0},
      {54, 0},
      {55, 0},
      {61, 0},
      {125, ""},
      {131, 0},
      {132, 1},
      {140, 0},
  };
  // The replaceable music slots are not numbered in one run: chunks 75 to 78 lie between them and
  // are expected as nested records instead.
  for (int chunk : {71, 72, 73, 74, 79, 80, 81, 82}) want.push_back({chunk, noMusic});
  for (int chunk = 75; chunk <= 78; ++chunk) want.push_back({chunk, kNested});
  for (int chunk = 91; chunk <= 102; ++chunk) want.push_back({chunk, noSound});
  // 255 marks a transition that has no replacement and so follows the database; 0 would be a real
  // choice.
  for (int chunk = 111; chunk <= 116; ++chunk) want.push_back({chunk, 255});
  for (int chunk = 121; chunk <= 124; ++chunk) want.push_back({chunk, 1});
  TLcfgSystem system;
  ExpectClearValues(system, want);
}

TEST_F(WorldDefaults, Party) {
  TLcfgPartyInfo party;
  // Chunk 1 counts the members in 2, and chunk 11 counts the entries in the three item lists 12,
  // 13 and 14. The two counts carry the kAlways mark even though they are 0 here, while the empty
  // lists do not.
  std::vector<TClearValue> want = {
      {1, 0, kAlways},
      {2, Elements({})},
      {11, 0, kAlways},
      {12, Elements({})},
      {13, Elements({})},
      {14, Elements({})},
      {21, 0},
      {23, 0},
      {27, 0},
  };
  // These run-time counters and flags share the value 0, so a chunk added to the record with
  // another default needs a row of its own.
  for (int chunk : {24, 25, 26, 28, 29, 30}) want.push_back({chunk, 0});
  for (int chunk : {32, 33, 34, 35, 41, 42}) want.push_back({chunk, 0});
  ExpectClearValues(party, want);
}

TEST_F(WorldDefaults, MapState) {
  TElements identity;
  // Entry i holds i, from 0 to 143, so a fresh map replaces no index by another. Both lists,
  // chunks 21 and 22, start this way.
  for (uint32_t i = 0; i < 144; ++i) identity.Values.push_back(i);
  TLcfgMap map;
  ExpectClearValues(map, {{1, 0},
                          {2, 0},
                          {3, -1},
                          {5, 0},
                          {11, kCustom},
                          {21, identity},
                          {22, identity},
                          {32, ""},
                          {33, 0},
                          {34, 0},
                          {35, 0},
                          {36, 0},
                          {37, 0},
                          {38, 0}});
  TLcfgPanorama panorama;
  // The empty table states that a panorama has no chunk with a Clear value to check.
  ExpectClearValues(panorama, {});
}

// The rows of every character; the hero and the vehicles differ in a few.
std::vector<TClearValue> CharacterRows(int speed, int direction) {
  // The direction fills both 21 and 22, so a new character's two directions agree. The speed goes
  // to 37, which is marked kAlways because its default differs between the classes that share
  // these rows.
  return {
      {1, 1},          {11, 0, kAlways}, {12, 0, kAlways}, {13, 0, kAlways}, {21, direction},
      {22, direction}, {23, 1},          {24, 0},          {31, 0},          {32, 2},
      {33, 1},         {34, 0},          {35, 0},          {36, 0},          {37, speed, kAlways},
      {41, kNested},   {42, 0},          {43, 0},          {44, 0},          {46, 0},
      {47, 0},         {48, 0},          {51, 0},          {52, 0},          {53, 0},
      {54, 0},         {61, 0},          {62, 0},          {63, 0},          {71, 0},
      {72, 0},         {73, ""},         {74, 0},          {75, 0},          {81, 100},
      {82, 100},       {83, 100},        {84, 0.0},        {85, 0}};
}

// Lets a test write the shared rows plus those of its own class. The left table is taken by value,
// so appending changes a copy and not the caller's table.
std::vector<TClearValue> operator+(std::vector<TClearValue> a, const std::vector<TClearValue>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(WorldDefaults, Characters) {
  TLcfgPlainCharacter character;
  // A plain character adds nothing to the shared rows, which makes this the check of the shared
  // table itself.
  ExpectClearValues(character, CharacterRows(3, 2));

  // The hero walks at speed 4.
  TLcfgParty hero;
  // Only the speed argument differs from a plain character; the rows from 101 on belong to the
  // hero class.
  ExpectClearValues(hero, CharacterRows(4, 2) + std::vector<TClearValue>{{101, 0},
                                                                         {102, 0},
                                                                         {103, 0},
                                                                         {104, 0},
                                                                         {105, 4},
                                                                         {108, 0},
                                                                         {111, 1},
                                                                         {112, 2304},
                                                                         {113, 1792},
                                                                         {114, 2304},
                                                                         {115, 1792},
                                                                         {121, 16},
                                                                         {124, 0},
                                                                         {125, 0},
                                                                         {131, 0},
                                                                         {132, 0}});

  // Chunk 108, the parallel interpreter, is read and written by the event.
  TLcfgEventItem event;
  ExpectClearValues(event, CharacterRows(3, 2) + std::vector<TClearValue>{
                                                     {101, 0}, {102, 0}, {103, 0}, {108, kCustom}});
}

TEST_F(WorldDefaults, Vehicles) {
  // Parked facing left; boat and ship at speed 4, the airship at 5. The type
  // is fixed at creation and is left out on write at 0.
  for (auto [type, speed] : {std::pair{1, 4}, std::pair{2, 4}, std::pair{3, 5}}) {
    // The three vehicle types run through the same lines, so the trace tells which of them failed.
    SCOPED_TRACE("vehicle type " + std::to_string(type));
    TLcfgShip ship(type);
    // Chunk 101 is the case where the fresh value and the value left out on write differ: a ship
    // of type 2 starts at 2, but only 0 is omitted. The other rows need no such mark.
    ExpectClearValues(
        ship, CharacterRows(speed, 3) +
                  std::vector<TClearValue>{
                      {101, type, testing::TOmit{0}}, {106, 0}, {107, 0}, {111, ""}, {112, 0}});
  }
}

TEST_F(WorldDefaults, CommonEventAndTeleportTarget) {
  // The parallel interpreter is read and written by its owner.
  TLcfgCommonEventItem common;
  ExpectClearValues(common, {{1, kCustom}});
  // A fresh target has zeros throughout, so its map ID names no map.
  TLcfgTeleportItem target;
  ExpectClearValues(target, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
}

}  // namespace
}  // namespace quorin
