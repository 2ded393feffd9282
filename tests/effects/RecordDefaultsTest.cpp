// The Clear value of every saved chunk of the screen effects and of a
// picture, from their save records.
#include <gtest/gtest.h>

#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "tests/support/RecordDefaults.h"

namespace quorin {
namespace {

using testing::ExpectClearValues;
using testing::TClearValue;

TEST(EffectDefaults, Screen) {
  // Pairs hold a chunk number and its value; a decimal point makes the value a double, its absence
  // an int.
  std::vector<TClearValue> want = {{11, 100.0}, {12, 100.0}, {13, 100.0}, {14, 100.0},
                                   {24, 0.0},   {46, 0},     {47, 0}};
  // These numbers follow 11 to 47, so the list is not in chunk order. With the next loop it holds
  // 7 + 4 + 19 = 30 pairs.
  for (int chunk = 1; chunk <= 4; ++chunk) want.push_back({chunk, 100});
  for (int chunk : {15, 20, 21, 22, 23, 25, 30, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45, 48, 49})
    want.push_back({chunk, 0});
  TLcfgScreen screen;
  ExpectClearValues(screen, want);
}

TEST(EffectDefaults, Picture) {
  TLcfgPictureItem picture;
  // Zero is not the general default here: chunks 7 and 11 to 14 clear to 100.0, chunks 33 and 41
  // to 44 to the integer 100.
  ExpectClearValues(picture,
                    {{1, ""},     {2, 0.0}, {3, 0.0},  {4, 0.0},    {5, 0.0},    {6, 0},
                     {7, 100.0},  {8, 0.0}, {9, 0},    {11, 100.0}, {12, 100.0}, {13, 100.0},
                     {14, 100.0}, {15, 0},  {16, 0.0}, {18, 0.0},   {31, 0.0},   {32, 0.0},
                     {33, 100},   {34, 0},  {35, 0},   {41, 100},   {42, 100},   {43, 100},
                     {44, 100},   {46, 0},  {51, 0},   {52, 0.0},   {53, 0}});
}

}  // namespace
}  // namespace quorin
