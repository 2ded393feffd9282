#pragma once
// quorin-dump: readable, stable text of the game's files, and a check of a
// whole game folder.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace quorin::dump {

enum class EFileType { Unknown, DataBase, MapTree, Map, Save };

// By signature, and by extension for the two kinds that share one.
EFileType DetectFileType(std::span<const uint8_t> bytes, const std::string& path);

struct TDumpOptions {
  // Texts are raw bytes, shown decoded from this iconv encoding.
  std::string Encoding = "CP932";
};

// Prints the file record by record; raises the reading errors of the file.
void DumpFile(const std::string& path, std::ostream& out, const TDumpOptions& options = {});

// Loads the database, the map tree and every map the tree lists (every
// Map*.lmu file of the folder when the tree cannot be read). One line per
// problem ("FILE: byte N: reason", or a map event or start position outside
// its map), then a summary line. Returns the number of problems.
int CheckGame(const std::string& folder, std::ostream& out);

}  // namespace quorin::dump
