#pragma once
// Reading a save file without touching the running game. A slot's file is
// read whole into a fresh, detached state first; only a file that reads
// completely (every section, and a map that exists) becomes a TSaveImage,
// which TLcfgSaveData::LoadImage then puts in place of the running game.
// So a missing, cut or damaged file is refused before anything changes.
#include <optional>
#include <string>
#include <vector>

#include "save/SaveFile.h"
#include "save/SaveHeader.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace platform {
class IFontSource;
}  // namespace platform

// A save file found sound: its bytes, their sections and its header.
class TSaveImage {
 public:
  std::string Path;
  TBytes Bytes;
  std::vector<TSaveSectionSpan> Sections;
  TLcfgSaveHeader Header;
  // The map the hero stands on in the save.
  int32_t MapId = 0;
};

// Reads the bytes of a save file into a detached state. Raises EReadError
// (with the byte where the problem lies) for a file that does not read,
// and EQuorinError for a save whose hero stands on no map or on a map the
// game lacks (checked only while a map tree is linked).
TSaveImage ReadSaveImage(TBytes bytes, const std::string& path);

// The slot's file read by ReadSaveImage; nothing when the file is missing
// or does not read (errors never leave this call).
std::optional<TSaveImage> ReadSlotImage(int slot);

// What a slot holds, for the slot lists.
enum class ESlotState { Empty, Saved, Damaged };
// Reads the slot whole; the header is filled for a saved slot and cleared
// otherwise. A file that does not read, or holds no save time, is damaged.
ESlotState ReadSlotState(int slot, TLcfgSaveHeader& header);

// While it lives, the world links point at no object (the seams, the map
// tree and the input stay): the hooks that records run after reading find
// nothing to reach, so a detached state reads without touching the running
// game. The fonts are hidden too, so no window skin is built for it.
class TDetachedLinks {
 public:
  TDetachedLinks();
  ~TDetachedLinks();
  TDetachedLinks(const TDetachedLinks&) = delete;
  TDetachedLinks& operator=(const TDetachedLinks&) = delete;

 private:
  TWorldLinks saved_;
  platform::IFontSource* fonts_;
};

}  // namespace quorin
