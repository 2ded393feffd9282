/*
 * Maps both descriptors to numbered fields, sharing numbers for the values they have in common;
 * sound skips 2, which is the fade-in of music.
 */
#include "database/Music.h"

namespace quorin {

void TLcfMusic::DescribeField(TFieldTable& t) {
  t.String(1, FileName, EEmpty::Write, kSoundOff);
  t.Integer(2, FadeIn, 0);
  t.Integer(3, Volume, 100);
  t.Integer(4, Tempo, 100);
  t.Integer(5, Balance, 50);
}

void TLcfSound::DescribeField(TFieldTable& t) {
  t.String(1, FileName, EEmpty::Write, kSoundOff);
  t.Integer(3, Volume, 100);
  t.Integer(4, Tempo, 100);
  t.Integer(5, Balance, 50);
}

}  // namespace quorin
