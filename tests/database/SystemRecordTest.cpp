/*
 * Feeds hand-written chunk bytes to the system, music and vocabulary records and checks what their
 * accessors return. A chunk is a number, a length and that many data bytes; a 0 in place of a
 * number ends the record. The round-trip tests decode the encoded bytes into a fresh object, so a
 * changed value that arrives there must have been stored.
 */
#include <gtest/gtest.h>

#include "database/SystemRecord.h"
#include "database/Vocabulary.h"

namespace quorin {
namespace {

TEST(System, StartPartyDefaultsAndStoredCount) {
  TLcfSystem s;
  s.Decode(TBytes{0});
  EXPECT_EQ(s.StartPartyCount(), 1u);
  EXPECT_EQ(s.StartPartyAt(0), 1);
  EXPECT_EQ(s.StartPartyAt(1), 0);
  EXPECT_EQ(s.MenuCommandAt(0), 0);

  // Chunk 21 says 2, chunk 22 holds 3 entries (actors 4, 5, 6).
  s.Decode(TBytes{21, 1, 2, 22, 6, 4, 0, 5, 0, 6, 0, 0});
  // The size is in bytes, two for each actor with the low byte first: 4, 0 is actor 4.
  EXPECT_EQ(s.StartParty.size(), 6u);
  EXPECT_EQ(s.StartPartyCount(), 2u);
  EXPECT_EQ(s.StartPartyAt(1), 5);
  // Lookup goes by the stored entries, not by the count of 2, so index 2 still finds actor 6;
  // index 3 has no entry and gives 0.
  EXPECT_EQ(s.StartPartyAt(2), 6);
  EXPECT_EQ(s.StartPartyAt(3), 0);
}

TEST(System, MusicWithOnlyAFileName) {
  TLcfMusic m;
  m.Decode(TBytes{1, 4, 'S', 'o', 'n', 'g', 0});
  EXPECT_EQ(m.FileName, "Song");
  EXPECT_EQ(m.Volume, 100);
  EXPECT_EQ(m.Tempo, 100);
  EXPECT_EQ(m.Balance, 50);
  EXPECT_EQ(m.FadeIn, 0);
  TLcfMusic off;
  EXPECT_EQ(off.FileName, "(OFF)");
  EXPECT_FALSE(off == m);
  // The file name is written even when empty.
  off.FileName.clear();
  EXPECT_EQ(off.Encode(), (TBytes{1, 0, 0}));
}

TEST(System, WritingCountsTheSaveAndRoundTrips) {
  TLcfSystem s;
  s.SetStartParty({2, 3});
  s.SetMenuCommands({1, 2, 3, 4, 5});
  // The indexed accessors reach named fields: sound 2 is DecisionSound, music 7 GameOverMusic and
  // transition 5 BattleEndShowTransition.
  s.SoundAt(2).FileName = "Decide";
  s.MusicAt(7).Volume = 80;
  s.TransitionAt(5) = 9;
  s.BattleTestParty.Require(1).Equipment[4] = 300;
  s.BattlerFacingOption = 1;
  const TBytes bytes = s.Encode();
  // Encode itself raises SaveCount, and does so before writing it, since the decoded copy also
  // reads 1.
  EXPECT_EQ(s.SaveCount, 1);
  TLcfSystem back;
  back.Decode(bytes);
  EXPECT_EQ(back.SaveCount, 1);
  EXPECT_EQ(back.StartPartyCount(), 2u);
  EXPECT_EQ(back.StartPartyAt(1), 3);
  EXPECT_EQ(back.MenuCommandCountUsed(), 5u);
  EXPECT_EQ(back.DecisionSound.FileName, "Decide");
  EXPECT_EQ(back.GameOverMusic.Volume, 80);
  EXPECT_EQ(back.BattleEndShowTransition, 9);
  EXPECT_EQ(back.BattleTestParty.ByID(1).EquipmentAt(4), 300);
  EXPECT_EQ(back.BattleTestParty.ByID(1).EquipmentAt(5), 0);
  EXPECT_EQ(back.BattlerFacingOption, 1);
  EXPECT_EQ(back.Reserved10, 2000);
}

TEST(System, TransitionChunkOfWrongLengthIsSkipped) {
  TLcfSystem s;
  // Chunk 61 brings two bytes where a transition takes one. They are passed over by their length,
  // so the field keeps 0 and chunk 62 is still found.
  s.Decode(TBytes{61, 2, 3, 3, 62, 1, 4, 0});
  EXPECT_EQ(s.TeleportEraseTransition, 0);
  EXPECT_EQ(s.TeleportShowTransition, 4);
}

TEST(Vocabulary, TextsAreWrittenEvenWhenEmpty) {
  TLcfVocabulary v;
  v.Shops[1].SoldText = "Thanks";    // style 2, k = 10: chunk 64
  v.Inns[1].InnCancelChoice = "No";  // style 2, k = 4: chunk 89
  const TBytes bytes = v.Encode();
  TLcfVocabulary back;
  back.Decode(bytes);
  EXPECT_EQ(back.ShopTexts(1).SoldText, "Thanks");
  EXPECT_EQ(back.InnTexts(1).InnCancelChoice, "No");
  EXPECT_EQ(back.ShopTexts(7).SoldText, "");
  // Chunk 64 carries "Thanks".
  const TBytes chunk = {64, 6, 'T', 'h', 'a', 'n', 'k', 's'};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()), bytes.end());
  // Without chunk 95 money has no unit; an empty chunk 95 is still written.
  const TBytes empty95 = {95, 0, 101};
  // Searching for the following number 101 as well pins the zero length to chunk 95 and not to
  // some stray pair of bytes.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), empty95.begin(), empty95.end()), bytes.end());
}

}  // namespace
}  // namespace quorin
