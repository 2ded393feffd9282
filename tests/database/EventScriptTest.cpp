/*
 * Pins the byte form of event scripts, event pages, battle pages and move routes against
 * hand-written byte strings, then reads the bytes back. A page keeps its script twice: Commands is
 * the editable list, and Encode renders it into Script and ScriptSize, which become chunks. Move
 * routes pair Items with RouteData and RouteSize in the same way. Input that stops inside a line
 * or command must raise EReadError.
 */
#include <gtest/gtest.h>

#include "database/BattleEventPage.h"
#include "database/CommonEvent.h"
#include "database/EventPage.h"
#include "database/MoveRoute.h"

namespace quorin {
namespace {

TEST(EventScript, EncodesLinesExactly) {
  // A line is stored as code, indent, text length, text, parameter count, parameters. Numbers are
  // base 128 with the high group first, and each byte but the last has its top bit set.
  TLcfEventScriptList list;
  // A message line with Shift-JIS text and a line with a negative parameter.
  list.Add(TLcfEventScriptLine(10110, 0, "\x82\xa0\x82\xa2"));
  // The -1 is written as the unsigned 32-bit value 0xFFFFFFFF, which needs five bytes (8F FF FF FF
  // 7F); 128 becomes 81 00.
  list.Add(TLcfEventScriptLine(10220, 1, "", {3, -1, 128}));
  list.Add(TLcfEventScriptLine());
  const TBytes expected = {
      0xCE, 0x7E, 0,    4,    0x82, 0xa0, 0x82, 0xa2, 0,  // 10110 = 78 * 128 + 126
      0xCF, 0x6C, 1,    0,    3,    3,    0x8F, 0xFF, 0xFF,
      0xFF, 0x7F, 0x81, 0x00,  // 10220 = 79 * 128 + 108
      0,    0,    0,    0,
  };
  EXPECT_EQ(list.Encode(), expected);
  TLcfEventScriptList back;
  back.Decode(expected);
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.LineAt(1).Param(1), -1);
}

TEST(EventScript, ParamAccessOutsideTheLine) {
  TLcfEventScriptLine line(1, 0, "", {7, 8, 9});
  EXPECT_EQ(line.Param(5), 0);
  EXPECT_EQ(line.Param(-1), 0);
  // Writing past the last parameter is ignored and does not grow the line; only SetParamCount
  // does, filling with zeros.
  line.SetParam(5, 9);
  EXPECT_EQ(line.Params, (std::vector<int32_t>{7, 8, 9}));
  line.SetParam(2, 4);
  EXPECT_EQ(line.Param(2), 4);
  line.SetParamCount(5);
  EXPECT_EQ(line.Param(4), 0);
  EXPECT_EQ(line.ParamCount(), 5);
}

TEST(EventScript, ListsCutInsideALineAreReadErrors) {
  const TBytes cases[] = {
      {0x81},                                      // code cut off
      {1, 0},                                      // no text
      {1, 0, 5, 'a'},                              // text runs past the end
      {1, 0, 0, 3, 1, 2},                          // two of three parameters
      {1, 0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1},  // 4 billion parameters
  };
  for (const auto& data : cases) {
    TLcfEventScriptList list;
    // The list starts with one line so that the zero count below shows that a failed Decode drops
    // the old content too.
    list.Add(TLcfEventScriptLine());
    EXPECT_THROW(list.Decode(data), EReadError) << ::testing::PrintToString(data);
    EXPECT_EQ(list.Count(), 0u);
  }
}

TEST(EventPage, PageWithoutScriptChunksHasTheEmptyList) {
  TLcfEventPageItem page;
  // A lone 0 is the end mark of a record, so every field keeps its Clear value.
  page.Decode(TBytes{0});
  ASSERT_EQ(page.Commands.Count(), 1u);
  EXPECT_EQ(page.Commands.LineAt(0), TLcfEventScriptLine());
  EXPECT_EQ(page.Script, (TBytes{0, 0, 0, 0}));
  EXPECT_EQ(page.ScriptSize, 4);
  EXPECT_EQ(page.Direction, 2);
  EXPECT_EQ(page.MoveRoute.RouteRepeat, 1);
}

TEST(EventPage, ScriptRoundTripThroughThePage) {
  TLcfEventPageItem page;
  page.Commands.Clear();
  page.Commands.Add(TLcfEventScriptLine(12010, 0, "", {0, 1, 1, 0}));
  page.Commands.Add(TLcfEventScriptLine(10110, 1, "\x83\x65\x83\x58\x83\x67"));
  page.Commands.Add(TLcfEventScriptLine(0, 1));
  page.Commands.Add(TLcfEventScriptLine(0, 0));
  page.Condition.ConditionFlags = TLcfEventCondition::kSwitchA;
  page.Condition.SwitchA = 12;
  page.CharsetName = "Hero";
  const TBytes bytes = page.Encode();
  // Encode has refreshed both fields from Commands: the lines take 9 + 11 + 4 + 4 = 28 bytes.
  EXPECT_EQ(page.ScriptSize, static_cast<int32_t>(page.Script.size()));

  TLcfEventPageItem back;
  back.Decode(bytes);
  EXPECT_EQ(back.Commands, page.Commands);
  EXPECT_EQ(back.Condition.SwitchA, 12);
  EXPECT_EQ(back.CharsetName, "Hero");
  EXPECT_EQ(back.Encode(), bytes);
}

TEST(EventPage, AssignCopiesEditedCommands) {
  TLcfEventPageItem source;
  // The new line goes in front of the empty one, so the code 0 line stays last. No Encode runs
  // before Assign, so the edited list itself must be carried over.
  source.Commands.Lines().insert(source.Commands.Lines().begin(),
                                 TLcfEventScriptLine(11410, 0, "", {30}));
  TLcfEventPageItem copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Commands, source.Commands);
  TLcfEventScriptList list;
  list.CopyFrom(source.Commands);
  EXPECT_EQ(list, source.Commands);
}

TEST(EventPage, ScriptWithoutTerminatorGetsOne) {
  // A common event whose script is one line (code 10, no terminator).
  TLcfCommonEventItem ev;
  // Chunk 21 gives the size 4, chunk 22 holds the four script bytes, and the last 0 ends the
  // record.
  ev.Decode(TBytes{21, 1, 4, 22, 4, 10, 0, 0, 0, 0});
  ASSERT_EQ(ev.Commands.Count(), 2u);
  EXPECT_EQ(ev.Commands.LineAt(0).Code, 10);
  EXPECT_EQ(ev.Commands.LineAt(1).Code, 0);
  // An empty script chunk too.
  ev.Decode(TBytes{22, 0, 0});
  ASSERT_EQ(ev.Commands.Count(), 1u);
  EXPECT_EQ(ev.Commands.LineAt(0).Code, 0);
}

TEST(EventPage, BrokenScriptNamesTheFileOffset) {
  // Battle page with script chunk 12 at record offset 0: data starts at 2.
  const TBytes bytes = {12, 3, 1, 0, 9, 0};
  TLcfBattleEventPageItem page;
  try {
    // The reported offset counts from the start of the record data, not of the script: 2 bytes of
    // chunk header plus code and indent give 4.
    page.Decode(bytes, "Quorin_RT.ldb");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Source(), "Quorin_RT.ldb");
    EXPECT_EQ(e.Offset(), 4u);  // the text length 9 at byte 4
  }
}

TEST(EventPage, ConditionOmissionDefaults) {
  TLcfEventCondition c;
  // Flags always written; ConditionActorID 1 differs from its omission default 0.
  EXPECT_EQ(c.Encode(), (TBytes{1, 1, 0, 7, 1, 1, 0}));
  c.ConditionActorID = 0;
  EXPECT_EQ(c.Encode(), (TBytes{1, 1, 0, 0}));
  // Reading starts from the Clear value 1, not from the omission default 0, so an absent chunk 7
  // yields 1.
  c.Decode(TBytes{0});
  EXPECT_EQ(c.ConditionActorID, 1);
}

TEST(EventPage, EventHasOnePageAfterClear) {
  TLcfEventItem ev;
  ASSERT_EQ(ev.Pages.Count(), 1u);
  EXPECT_EQ(ev.Pages.PageAt(0).ID, 1);
  EXPECT_THROW(ev.Pages.PageByID(2), ENotFoundError);
  TLcfEvent events;
  EXPECT_THROW(events.EventByID(1), ENotFoundError);
}

TEST(MoveRoute, RoundTripOfEveryCommandShape) {
  TLcfMoveRoute route;
  route.Items = {
      {1, 0, "", 0, 0, 0},          {32, 300, "", 0, 0, 0}, {34, 5, "\x8e\xe5\x90\x6c", 0, 0, 0},
      {35, 0, "Step", 80, 100, 50}, {33, -1, "", 0, 0, 0},
  };
  route.RouteRepeat = 0;
  const TBytes bytes = route.Encode();
  // Code 1 stands alone, 32 and 33 carry a number, 34 a text and then a number, 35 a text and
  // three numbers. 300 is 2 * 128 + 44, hence 82 2C.
  EXPECT_EQ(route.RouteData,
            (TBytes{1,   32,  0x82, 0x2C, 34,   4,    0x8e, 0xe5, 0x90, 0x6c, 5,    35,   4,
                    'S', 't', 'e',  'p',  0x50, 0x64, 0x32, 33,   0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(route.RouteSize, 26);
  TLcfMoveRoute back;
  back.Decode(bytes);
  EXPECT_EQ(back.Items, route.Items);
  EXPECT_EQ(back.RouteRepeat, 0);
}

TEST(MoveRoute, CutOffCommandIsAReadError) {
  TLcfMoveRoute route;
  // Code 1 is complete, but 32 lacks its number; the next case has two of the three numbers of
  // code 35.
  EXPECT_THROW(route.SetRouteData(TBytes{1, 32}), EReadError);
  EXPECT_THROW(route.SetRouteData(TBytes{35, 1, 'a', 1, 2}), EReadError);
  // Through the record: chunk 12 holds a code 34 without its text.
  EXPECT_THROW(route.Decode(TBytes{12, 1, 34, 0}), EReadError);
}

TEST(MoveRoute, SameRouteComparesCodesOnly) {
  TLcfMoveRoute a, b;
  // The bytes parse as code 32 with number 1, then code 2. A different number still matches; a
  // different code or a shorter route does not.
  a.SetRouteData(TBytes{32, 1, 2});
  b.SetRouteData(TBytes{32, 9, 2});
  EXPECT_TRUE(a.SameRoute(b));
  b.SetRouteData(TBytes{32, 9, 3});
  EXPECT_FALSE(a.SameRoute(b));
  b.SetRouteData(TBytes{32, 1});
  EXPECT_FALSE(a.SameRoute(b));
}

}  // namespace
}  // namespace quorin
