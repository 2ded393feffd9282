#include "storage/FileData.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace quorin {

TFileStamp FileStampOf(const std::string& path) {
  std::error_code ec;
  TFileStamp stamp;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return stamp;
  stamp.Size = size;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (!ec) stamp.Time = static_cast<int64_t>(time.time_since_epoch().count());
  return stamp;
}

void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EFileError("Cannot write file \"" + path + "\"");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EFileError("Cannot write file \"" + path + "\"");
}

}  // namespace quorin
