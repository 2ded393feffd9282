#include "maps/MapFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/AssetLookup.h"

namespace quorin {

std::string MapFileName(int32_t mapID) {
  char name[32];
  std::snprintf(name, sizeof name, "Map%.4d.lmu", mapID);
  return name;
}

std::string MapFilePath(int32_t mapID) {
  return GameFilePath(MapFileName(mapID));
}

std::string TemporaryMapFolder() {
  return WithBackslash(TempFolder()) + "Quorin_TEMP/";
}

std::string TemporaryMapPath(int32_t mapID) {
  return TemporaryMapFolder() + MapFileName(mapID);
}

void DeleteTemporaryMapCopy(int32_t mapID) {
  // Only a plain file (or a link, which is removed itself) is deleted, never
  // a folder that happens to carry the name.
  const std::string path = TemporaryMapPath(mapID);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || std::filesystem::is_directory(status)) return;
  std::filesystem::remove(path, ec);
}

}  // namespace quorin
