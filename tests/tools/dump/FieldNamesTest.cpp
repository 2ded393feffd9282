// The names list of the dump against the chunk tables: every chunk that a
// class the dump prints declares has a name, and every name belongs to such
// a chunk, so the list cannot fall behind the tables or keep stale entries.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "database/DataBase.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "tools/dump/FieldNames.h"
#include "tools/dump/SaveDump.h"

namespace quorin {
namespace {

class TDeclaredChunks {
 public:
  // The chunks of the record's table and of every record and catalog item
  // class reached through it, read from DescribeField in read mode.
  void Walk(TCatalogBaseItem& record) {
    const std::string cls = dump::ClassName(typeid(record));
    if (Chunks.count(cls)) return;
    std::set<int32_t>& chunks = Chunks[cls];
    std::vector<TCatalogVarData> rows;
    TFieldTable table(TFieldTable::EMode::Read, &rows);
    record.DescribeField(table);
    for (const TCatalogVarData& row : rows) {
      chunks.insert(row.Chunk);
      if (row.Kind == EVarKind::Object || row.Kind == EVarKind::ObjectAlt) {
        if (row.IsCatalog)
          WalkCatalog(*static_cast<TCatalog*>(row.Pointer));
        else
          Walk(*static_cast<TCatalogBaseItem*>(row.Pointer));
      }
      if (row.Kind == EVarKind::Custom) {
        if (auto item = dump::CustomChunkItem(record, row.Chunk)) {
          Walk(*item);
          Kept.push_back(std::move(item));
        }
      }
    }
  }
  void WalkCatalog(TCatalog& catalog) {
    Walk(catalog.Count() > 0 ? catalog.ItemAt(0) : catalog.Append());
  }

  std::map<std::string, std::set<int32_t>> Chunks;
  std::vector<std::unique_ptr<TCatalogItem>> Kept;
};

// Every class the dump prints: the database sections, the map tree, the map
// and every save section.
TDeclaredChunks AllPrintedClasses(TLcfDataBase& db, TLcfMapTree& tree, TLcfMap& map,
                                  dump::TSaveSections& saves) {
  TDeclaredChunks d;
  for (const TLcfDataBase::TSection& s : db.Sections()) {
    if (s.Catalog) d.WalkCatalog(*s.Catalog);
    if (s.Record) d.Walk(*s.Record);
  }
  d.WalkCatalog(tree);
  d.Walk(tree.StartPosition);
  d.Walk(map);
  for (int32_t id = 100; id <= 114; ++id) {
    const dump::TSaveSection section = saves.Section(id);
    if (section.Record) d.Walk(*section.Record);
    if (section.Catalog) d.WalkCatalog(*section.Catalog);
  }
  return d;
}

TEST(DumpFieldNames, ListAndTablesAgree) {
  auto db = std::make_unique<TLcfDataBase>();
  TLcfMapTree tree;
  auto map = std::make_unique<TLcfMap>();
  dump::TSaveSections saves;
  const TDeclaredChunks d = AllPrintedClasses(*db, tree, *map, saves);

  // Classes the walk must reach, from each kind of file.
  for (const char* cls : {"TLcfSystem", "TLcfEventPageItem", "TLcfMapTreeItem", "TLcfMoveRoute",
                          "TLcfgSaveHeader", "TLcfgPlayerItem", "TLcfgEventItem",
                          "TLcfgTeleportItem", "TLcfgCommonEventItem", "TLcfgPictureItem"})
    EXPECT_TRUE(d.Chunks.count(cls)) << cls;

  for (const auto& [cls, chunks] : d.Chunks)
    for (int32_t chunk : chunks)
      EXPECT_NE(dump::FieldName(cls, chunk), nullptr) << "no name for " << cls << " " << chunk;

  std::set<std::pair<std::string, int32_t>> seen;
  for (const dump::TFieldName& f : dump::AllFieldNames()) {
    EXPECT_TRUE(seen.insert({f.Class, f.Chunk}).second)
        << "named twice: " << f.Class << " " << f.Chunk;
    const auto it = d.Chunks.find(f.Class);
    EXPECT_TRUE(it != d.Chunks.end() && it->second.count(f.Chunk))
        << "name of no declared chunk: " << f.Class << " " << f.Chunk << " " << f.Name;
  }
}

}  // namespace
}  // namespace quorin
