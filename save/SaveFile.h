#pragma once
// The top level of a save file: the signature, then numbered sections, each
// a length and the bytes of one object's record. Splitting checks the whole
// frame before any section is read, so a cut or overwritten file is refused
// as a whole; joining writes the sections in the order given. Writing a slot
// goes through a temporary file and a rename, so a slot always holds either
// its old save or its new one.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/Stream.h"

namespace quorin {

// One section of a save file: its number and where its bytes lie.
struct TSaveSectionSpan {
  int32_t Id = 0;
  uint64_t Offset = 0;  // of the section's first data byte in the file
  uint64_t Length = 0;
};

// Checks the signature and that every section lies inside the file; raises
// EInvalidFileError for a wrong signature and EReadError (with the offset
// of the section's number) for a section cut off or a number that runs out.
std::vector<TSaveSectionSpan> SplitSaveFile(std::span<const uint8_t> bytes,
                                            const std::string& path);

// Builds save files: the signature, then one Section call per section.
class TSaveFileWriter {
 public:
  TSaveFileWriter();
  void Section(int32_t id, std::span<const uint8_t> record);
  TBytes Take() { return writer_.Take(); }

 private:
  TWriter writer_;
};

// Writes a slot's file (SlotPath) durably: a reader sees the old bytes or the
// new ones, never a mixture, and a failure leaves the old file untouched.
// Raises EQuorinError naming the file when the folder or the file cannot be
// written (no room, no permission, a read-only folder).
void WriteSlotFile(int slot, std::span<const uint8_t> bytes);

// The time of day as a save's time stamp: days since 30 December 1899 in
// local time, the time of day as the fraction.
double SaveTimeNow();
// The same for a point in time given as seconds since 1970 in UTC plus the
// local zone's offset from UTC in seconds.
double SaveTimeOf(int64_t unixSeconds, int64_t zoneOffsetSeconds);

}  // namespace quorin
