#pragma once
// The sections of a save file and the objects that fill them: one table
// serves writing, reading and the printing of save files. A section joins
// the file with one row in kSaveSections (SaveSections.cpp), in ascending
// order of its number.
#include <cstdint>
#include <span>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfgSaveData;

inline constexpr int32_t kFirstSaveSection = 100;
inline constexpr int32_t kLastSaveSection = 114;
inline constexpr int32_t kHeroSection = 104;
inline constexpr int32_t kPicturesSection = 103;
inline constexpr int32_t kActorsSection = 108;
inline constexpr int32_t kMapScripterSection = 113;

// The object of one section in one holder: a record or a catalog, or
// neither when nothing fills the section (the map interpreter before one is
// installed, or in a detached holder).
struct TSaveSectionObject {
  TCatalogBaseItem* Record = nullptr;
  TCatalog* Catalog = nullptr;

  bool IsEmpty() const { return !Record && !Catalog; }
  // The object's encoding; an empty record (just its end marker) when there
  // is no object.
  TBytes Encode() const;
  // Reads the object from the reader (which is bounded to the section).
  void Load(TReader& reader) const;
};

struct TSaveSectionRow {
  int32_t Id = 0;
  // The holder's member, as the printed file names it.
  const char* Name = "";
  TSaveSectionObject (*Object)(TLcfgSaveData& state) = nullptr;
};

// Every section in file order.
std::span<const TSaveSectionRow> SaveSectionRows();
// The row of a section number; null for numbers the file does not use.
const TSaveSectionRow* FindSaveSection(int32_t id);

}  // namespace quorin
