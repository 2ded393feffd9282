/*
 * Finds the save slots on disk and reads just their headers. A slot number becomes a name, then a
 * path in the save folder, and LoadSlotHeader walks the sections of that file until it meets the
 * header. The helpers below it may throw; LoadSlotHeader turns that into false, which lets
 * AnySlotSaved go through the slots without handling errors.
 */
#include "save/SaveHeader.h"

#include <cstdio>
#include <exception>

#include "base/AssetLookup.h"
#include "base/Errors.h"
#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"
#include "storage/Stream.h"

namespace quorin {

void TLcfgSaveHeader::DescribeField(TFieldTable& t) {
  t.Double(1, SavedAt, 0.0);
  t.String(11, LeaderName);
  t.Integer(12, LeaderLevel, 0);
  t.Integer(13, LeaderHP, 0);
  // Each face takes a pair of field numbers, the name odd and the index even: position 0 uses 21
  // and 22, position 3 uses 27 and 28.
  for (int i = 0; i < 4; ++i) {
    t.String(21 + 2 * i, FaceNames[static_cast<size_t>(i)]);
    t.Integer(22 + 2 * i, FaceIndexes[static_cast<size_t>(i)], 0);
  }
}

std::string TLcfgSaveHeader::FaceName(int position) const {
  return position >= 0 && position < 4 ? FaceNames[static_cast<size_t>(position)] : std::string();
}

int32_t TLcfgSaveHeader::FaceIndex(int position) const {
  return position >= 0 && position < 4 ? FaceIndexes[static_cast<size_t>(position)] : 0;
}

std::string SlotFileName(int slot) {
  if (slot < kFirstSaveSlot || slot > kLastSaveSlot)
    throw EQuorinError("Save slot " + std::to_string(slot) + " does not exist");
  char name[16];
  // Two digits at least, so slot 3 gives "Save03.lsd" and slot 12 "Save12.lsd".
  std::snprintf(name, sizeof name, "Save%.2d.lsd", slot);
  return name;
}

std::string SaveFolder() {
  const TProgramGlobals& g = Globals();
  const std::string folder =
      g.ExeReadOnly ? WithBackslash(WithBackslash(DocumentsFolder()) + g.GameFolderName)
                    : WithBackslash(g.ProgramFolder);
  FileSystem().MakeFolders(folder);
  return folder;
}

std::string SlotPath(int slot) {
  // The name comes first so that a bad slot number throws before SaveFolder creates anything.
  const std::string name = SlotFileName(slot);
  return SaveFolder() + name;
}

namespace {

// Reads the header section out of a whole save file; false when there is
// none. Raises on malformed data.
bool ReadHeaderSection(const std::vector<uint8_t>& bytes, const std::string& path,
                       TLcfgSaveHeader& header) {
  TReader reader(bytes, path);
  if (reader.ReadCountedString() != kSaveSignature) return false;
  while (!reader.AtEnd()) {
    const uint32_t section = reader.ReadVarUInt();
    const uint32_t length = reader.ReadVarUInt();
    if (length > reader.Left()) reader.Fail("section runs past the end of the file");
    if (section == kHeaderSection) {
      // The header gets a reader limited to its own section. Sections after it are not looked at,
      // so damage there does not hide the header.
      TReader part = reader.Sub(reader.Position(), length);
      header.LoadFromStream(part);
      return true;
    }
    reader.Skip(length);
  }
  return false;
}

}  // namespace

bool LoadSlotHeader(int slot, TLcfgSaveHeader& header) {
  header.Clear();
  try {
    // Inside the try block because SlotPath throws for a slot out of range and may fail over the
    // folder.
    const std::string path = SlotPath(slot);
    const auto bytes = FileSystem().ReadFile(path);
    if (!bytes) return false;
    if (ReadHeaderSection(*bytes, path, header)) return true;
  } catch (const std::exception&) {
    // An unreadable slot shows as empty.
  }
  // A read that failed halfway may have filled some fields, so they are cleared again.
  header.Clear();
  return false;
}

bool AnySlotSaved() {
  TLcfgSaveHeader header;
  for (int slot = kFirstSaveSlot; slot <= kLastSaveSlot; ++slot) {
    // One header object serves all slots, since LoadSlotHeader clears it on each call.
    if (LoadSlotHeader(slot, header) && header.SavedAt > 0) return true;
  }
  return false;
}

}  // namespace quorin
