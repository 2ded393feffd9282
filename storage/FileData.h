#pragma once
// Whole-file reads for the project files, which are parsed from memory.
#include <cstdint>
#include <string>

#include "storage/Stream.h"

namespace quorin {

// A file that cannot be opened or read.
class EFileOpenError : public EQuorinError {
 public:
  explicit EFileOpenError(const std::string& path);
  const std::string& Path() const { return Path_; }

 private:
  std::string Path_;
};

// Size and modification time of a file, to tell whether it changed.
struct TFileStamp {
  uint64_t Size = 0;
  int64_t Time = 0;
  bool operator==(const TFileStamp&) const = default;
};

TBytes ReadFileBytes(const std::string& path);
TFileStamp FileStampOf(const std::string& path);
// Writes the bytes to the file, replacing it; raises EFileOpenError on failure.
void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace quorin
