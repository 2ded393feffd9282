/*
 * Takes a save file apart into section spans, builds one in memory, stores it in a slot and makes
 * its time stamp. SplitSaveFile copies no section data, so its offsets are only useful with the
 * same bytes. TSaveFileWriter writes the layout that SplitSaveFile reads: number, length, data.
 */
#include "save/SaveFile.h"

#include <chrono>
#include <ctime>

#include "base/FileSystem.h"
#include "save/SaveHeader.h"

namespace quorin {

std::vector<TSaveSectionSpan> SplitSaveFile(std::span<const uint8_t> bytes,
                                            const std::string& path) {
  TReader reader(bytes, path);
  std::string signature;
  try {
    signature = reader.ReadCountedString();
  } catch (const EReadError&) {
    throw EInvalidFileError(path, 0, "not a save file (no signature)");
  }
  if (signature != kSaveSignature) throw EInvalidFileError(path, 0, "not a save file");
  std::vector<TSaveSectionSpan> sections;
  while (!reader.AtEnd()) {
    // Taken before the number is read, so the error points at the section's start and not at its
    // data.
    const uint64_t at = reader.Position();
    const uint32_t id = reader.ReadVarUInt();
    const uint32_t length = reader.ReadVarUInt();
    if (length > reader.Left())
      reader.FailAt(at, "section " + std::to_string(id) + " runs past the end of the file");
    sections.push_back({static_cast<int32_t>(id), reader.Position(), length});
    reader.Skip(length);
  }
  return sections;
}

TSaveFileWriter::TSaveFileWriter() {
  writer_.WriteCountedString(kSaveSignature);
}

void TSaveFileWriter::Section(int32_t id, std::span<const uint8_t> record) {
  writer_.WriteVarInt(id);
  writer_.WriteVarInt(static_cast<uint32_t>(record.size()));
  writer_.WriteBytes(record);
}

void WriteSlotFile(int slot, std::span<const uint8_t> bytes) {
  const std::string path = SlotPath(slot);
  FileSystem().WriteFileAtomic(path, bytes);
}

double SaveTimeOf(int64_t unixSeconds, int64_t zoneOffsetSeconds) {
  // 1 January 1970 is day 25569 after 30 December 1899.
  constexpr double kUnixEpochDay = 25569.0;
  // For example, 39600 seconds with an offset of 3600 make 43200, half a day, giving 25569.5.
  return kUnixEpochDay + static_cast<double>(unixSeconds + zoneOffsetSeconds) / 86400.0;
}

double SaveTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The zone offset belongs to this very moment, so daylight saving time is included; the
  // milliseconds are added as a fraction of a day.
  return SaveTimeOf(ms / 1000, local.tm_gmtoff) + static_cast<double>(ms % 1000) / 86400000.0;
}

}  // namespace quorin
