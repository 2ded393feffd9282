#pragma once
// Writes the whole demo game into a folder: database, map tree, maps,
// pictures, music, sounds and the settings file.
#include <string>

namespace quorin::demo {

void WriteDemoGame(const std::string& folder);

}  // namespace quorin::demo
