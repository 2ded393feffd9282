#pragma once
// File stamps and whole-file writes for the project files.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/AssetLookup.h"
#include "storage/Stream.h"

namespace quorin {

// A file that cannot be opened, read or written (the one file error of the
// program; reading goes through ReadFileBytes of the asset lookup).
using EFileOpenError = EFileError;

// Size and modification time of a file, to tell whether it changed.
struct TFileStamp {
  uint64_t Size = 0;
  int64_t Time = 0;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp FileStampOf(const std::string& path);

// A record file (database, map tree, map) read whole, once its head shows
// the signature (a counted string) and its size is at most maxBytes. Either
// check fails before the rest is read: another signature raises
// EInvalidFileError with notThisKind, a larger file EFileError.
TBytes ReadRecordFile(const std::string& path, std::string_view signature,
                      std::string_view notThisKind, uint64_t maxBytes);
// Writes the bytes to the file, replacing it; raises EFileOpenError on failure.
void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace quorin
