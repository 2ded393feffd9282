/*
 * Defines the small value records for music and sound effects that other records embed. Both start
 * from Clear and compare by their own fields; a sound is the same set without the fade-in.
 */
#pragma once
// Music and sound-effect descriptors, nested in many records.
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

// "(OFF)" as a file name means silence.
inline constexpr const char* kSoundOff = "(OFF)";

class TLcfMusic : public TCatalogBaseItem {
 public:
  std::string FileName;
  int32_t FadeIn = 0;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;

  TLcfMusic() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // File names are compared literally, so "(OFF)" and an empty name count as different even when
  // the other values agree.
  bool operator==(const TLcfMusic& o) const {
    return FileName == o.FileName && FadeIn == o.FadeIn && Volume == o.Volume && Tempo == o.Tempo &&
           Balance == o.Balance;
  }
};

class TLcfSound : public TCatalogBaseItem {
 public:
  std::string FileName;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;

  TLcfSound() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  bool operator==(const TLcfSound& o) const {
    return FileName == o.FileName && Volume == o.Volume && Tempo == o.Tempo && Balance == o.Balance;
  }
};

}  // namespace quorin
