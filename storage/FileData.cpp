/*
 * Stamps, reads and replaces whole files, testing the head of a record file before loading the
 * rest.
 */
#include "storage/FileData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/FileSystem.h"

namespace quorin {

TFileStamp FileStampOf(const std::string& path) {
  std::error_code ec;
  TFileStamp stamp;
  const auto size = std::filesystem::file_size(path, ec);
  // Without a size the stamp stays 0 and 0, so two missing files compare equal; a failed time
  // query below keeps the size with time 0.
  if (ec) return stamp;
  stamp.Size = size;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (!ec) stamp.Time = static_cast<int64_t>(time.time_since_epoch().count());
  return stamp;
}

TBytes ReadRecordFile(const std::string& path, std::string_view signature,
                      std::string_view notThisKind, uint64_t maxBytes) {
  // The signature's length takes one byte: every signature is short.
  const auto head = FileSystem().ReadFileStart(path, 1 + signature.size());
  if (!head) throw EFileError("Cannot open file \"" + path + "\"");
  // The size test comes first so that a short or empty head is never indexed. A 3-byte signature
  // needs a 4-byte head: 3, then the signature.
  const bool signed_ = head->size() == 1 + signature.size() && (*head)[0] == signature.size() &&
                       std::equal(signature.begin(), signature.end(), head->begin() + 1);
  if (!signed_) throw EInvalidFileError(path, 0, std::string(notThisKind));
  return ReadFileBytes(path, maxBytes);
}

void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  // Opening with trunc discards the old contents before the first byte is written.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EFileError("Cannot write file \"" + path + "\"");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EFileError("Cannot write file \"" + path + "\"");
}

}  // namespace quorin
