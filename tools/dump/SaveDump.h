#pragma once
// Save files, section by section, through the save-record classes' chunk
// tables. The dump walks the file's bytes with each class's table and never
// loads the objects themselves: loading runs hooks that reach the running
// game (map entry, actors from the database), which a dump must not touch,
// and the text shows exactly what the file holds.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "storage/Catalog.h"

namespace quorin {
class TLcfgSaveData;
}  // namespace quorin

namespace quorin::dump {

class TPrinter;

// The object that reads one section of a save file, from the save data
// holder's section table: a record or a catalog, or neither for a section
// without a class (the map interpreter while none is installed, IDs
// outside 100..114). Name is the holder's member.
struct TSaveSection {
  std::string Name;
  TCatalogBaseItem* Record = nullptr;
  TCatalog* Catalog = nullptr;
};

// A detached save data holder whose objects lend the dump their chunk
// tables; nothing is ever read into them.
class TSaveSections {
 public:
  TSaveSections();
  ~TSaveSections();
  TSaveSection Section(int32_t id);

 private:
  std::unique_ptr<TLcfgSaveData> state_;
};

// An item of the catalog that a record's custom chunk holds (the map
// state's events), freshly made; null for other chunks.
std::unique_ptr<TCatalogItem> CustomChunkItem(const TCatalogBaseItem& record, int32_t chunk);

// Prints the whole file to p, or raises the file's read error having
// printed nothing.
void DumpSave(std::span<const uint8_t> bytes, const std::string& path, TPrinter& p);

}  // namespace quorin::dump
