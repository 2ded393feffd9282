#pragma once
// File names of the maps and the folder of temporary map copies.
#include <cstdint>
#include <string>

namespace quorin {

// "Map%.4d.lmu": map 7 is "Map0007.lmu", map 12345 "Map12345.lmu".
std::string MapFileName(int32_t mapID);
// The map's file inside the game folder (matched case-insensitively).
std::string MapFilePath(int32_t mapID);

// TempFolder() + "Quorin_TEMP/".
std::string TemporaryMapFolder();
// TemporaryMapFolder() + MapFileName(mapID).
std::string TemporaryMapPath(int32_t mapID);
// Deletes the map's temporary copy; no error when there is none.
void DeleteTemporaryMapCopy(int32_t mapID);

}  // namespace quorin
