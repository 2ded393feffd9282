#pragma once
// The header of a save slot, where the save slots live and the quick
// reading of a slot's header for the title and the load and save screens.
// Reading a header touches nothing but the header object: every other
// section of the file is skipped unread, so listing the slots can never
// change the running game.
#include <array>
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

// The header of a save slot (section 100), shown by the load and save
// screens. The run-time state root fills it from the party before a save.
class TLcfgSaveHeader : public TCatalogBaseItem {
 public:
  double SavedAt = 0;  // days since 30 December 1899; 0: no save
  std::string LeaderName;
  int32_t LeaderLevel = 0;
  int32_t LeaderHP = 0;
  std::array<std::string, 4> FaceNames;
  std::array<int32_t, 4> FaceIndexes{};

  TLcfgSaveHeader() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // Members 0..3; empty text and 0 for other positions.
  std::string FaceName(int position) const;
  int32_t FaceIndex(int position) const;
};

inline constexpr int kFirstSaveSlot = 1;
inline constexpr int kLastSaveSlot = 15;
// The file's signature (a counted string at its start).
inline constexpr const char* kSaveSignature = "LcfSaveData";
// Section number of the header.
inline constexpr int kHeaderSection = 100;

// "Save03.lsd" for slot 3; slots outside 1..15 raise EQuorinError.
std::string SlotFileName(int slot);
// The folder of the save files, with a trailing '/': the game folder, or,
// when the game folder is read-only, the documents folder plus the game's
// folder name. The folder is created (with missing parents) on every call.
std::string SaveFolder();
// SaveFolder() + SlotFileName(slot).
std::string SlotPath(int slot);

// Clears the header, then reads section 100 of the slot's file into it.
// False for a missing or unreadable file, a wrong signature, a file without
// a header section and a slot outside 1..15; errors never leave this call.
bool LoadSlotHeader(int slot, TLcfgSaveHeader& header);

// True when some slot 1..15 holds a save (its header's save time above 0).
bool AnySlotSaved();

}  // namespace quorin
