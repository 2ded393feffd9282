/*
 * Turns game files into indented text and checks whole game folders. DumpFile reads the bytes,
 * decides their kind and parses them into objects, which TPrinter walks: a record lists its
 * fields, each field becomes a row, and nested records and catalogs recurse one level deeper.
 * Object and Generic work without classes and infer the structure from the tagged bytes alone.
 * CheckGame loads files without printing their contents and turns each exception into a line; it
 * needs the map tree before the maps, since the tree says which maps to load and where the party
 * and vehicles start.
 */
#include "tools/dump/Dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/AssetLookup.h"
#include "database/BaseEventPage.h"
#include "database/DataBase.h"
#include "database/MoveRoute.h"
#include "maps/Map.h"
#include "maps/MapFiles.h"
#include "maps/MapTree.h"
#include "save/SaveHeader.h"
#include "storage/FileData.h"
#include "tools/dump/FieldNames.h"
#include "tools/dump/Printer.h"
#include "tools/dump/SaveDump.h"
#include "tools/dump/Text.h"

namespace quorin::dump {

std::string HexBytes(std::span<const uint8_t> bytes) {
  std::string out;
  // Room for a space, two hex digits and the terminating zero.
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i == 0 ? "%02X" : " %02X", bytes[i]);
    out += buf;
  }
  return out;
}

namespace {

// The data of each top-level chunk of an encoded record.
std::map<int32_t, TBytes> SplitChunks(std::span<const uint8_t> bytes) {
  std::map<int32_t, TBytes> chunks;
  TReader r(bytes);
  for (;;) {
    const uint32_t id = r.ReadVarUInt();
    // A record is a run of id, length and data, closed by id 0. Anything after that 0 is not
    // looked at.
    if (id == 0) break;
    const uint32_t length = r.ReadVarUInt();
    const auto data = r.ReadSpan(length);
    // The data is copied, so the map does not depend on the encoded buffer staying alive. If an id
    // occurs twice, the later data replaces the earlier.
    chunks[static_cast<int32_t>(id)] = TBytes(data.begin(), data.end());
  }
  return chunks;
}

}  // namespace

void TPrinter::Record(TCatalogBaseItem& record, int depth) {
  std::vector<TCatalogVarData> rows;
  TFieldTable table(TFieldTable::EMode::Write, &rows);
  // The rows hold pointers into this record, through which Row reads the values, so the record
  // must stay alive and unchanged while they are printed.
  record.DescribeField(table);
  // Output follows chunk numbers whatever the order of the table; the stable sort keeps rows with
  // the same number in their declared order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.Chunk < b.Chunk; });
  const std::string cls = ClassName(typeid(record));
  std::map<int32_t, TBytes> custom;
  bool customSplit = false;
  for (const TCatalogVarData& row : rows) {
    // Custom rows are mostly shown by their encoded bytes, so the record is encoded here, once at
    // most, and not at all when it has no such row.
    if (row.Kind == EVarKind::Custom && !customSplit) {
      custom = SplitChunks(record.Encode());
      customSplit = true;
    }
    Row(record, cls, row, &custom, depth);
  }
  // These lists follow all the rows, because the row of the matching raw buffer only says that it
  // is decoded below.
  if (auto* page = dynamic_cast<TLcfBaseEventPageItem*>(&record)) Commands(page->Commands, depth);
  if (auto* route = dynamic_cast<TLcfMoveRoute*>(&record)) RouteItems(route->Items, depth);
}

void TPrinter::Row(TCatalogBaseItem& record, const std::string& cls, const TCatalogVarData& row,
                   std::map<int32_t, TBytes>* custom, int depth) {
  // A field without a listed name still prints, as "chunk[N]", so a gap in the names does not hide
  // data.
  const std::string* found = FieldName(cls, row.Chunk);
  const std::string name = found ? *found : "chunk";
  std::ostream& out = Line(depth) << name << '[' << row.Chunk << ']';
  switch (row.Kind) {
    case EVarKind::Integer:
      out << " = " << LoadStoredInt(row.Pointer, row.Storage) << '\n';
      return;
    case EVarKind::Boolean:
      out << " = " << static_cast<int>(*static_cast<const uint8_t*>(row.Pointer)) << '\n';
      return;
    case EVarKind::Double:
      out << " = " << *static_cast<const double*>(row.Pointer) << '\n';
      return;
    case EVarKind::String:
      out << " = " << Text(*static_cast<const std::string*>(row.Pointer)) << '\n';
      return;
    case EVarKind::Fixed: {
      // Size is in bytes, so the number of elements depends on their width: 8 bytes of U16 storage
      // are 4 values. Storage other than U16 and U32 is read byte by byte.
      const size_t width = row.Storage == EStorage::U16 ? 2 : row.Storage == EStorage::U32 ? 4 : 1;
      const size_t count = row.Size / width;
      out << " =";
      for (size_t i = 0; i < count; ++i) {
        const auto* base = static_cast<const uint8_t*>(row.Pointer) + i * width;
        uint32_t v = 0;
        if (width == 1) v = *base;
        if (width == 2) v = *reinterpret_cast<const uint16_t*>(base);
        if (width == 4) v = *reinterpret_cast<const uint32_t*>(base);
        // Four-byte elements are shown signed, narrower ones unsigned: 0xFFFFFFFF prints as -1,
        // but a two-byte 0xFFFF prints as 65535. The wider type also makes a byte print as a
        // number, not a character.
        out << ' ' << (width == 4 ? static_cast<int64_t>(static_cast<int32_t>(v)) : v);
      }
      out << '\n';
      return;
    }
    case EVarKind::Buffer: {
      const auto& bytes = *static_cast<const TBytes*>(row.Pointer);
      auto* page = dynamic_cast<TLcfBaseEventPageItem*>(&record);
      auto* route = dynamic_cast<TLcfMoveRoute*>(&record);
      // Compares addresses, not contents: only the very buffer that Commands or RouteItems will
      // print is left out here, while another buffer with equal bytes still gets its hex lines.
      if ((page && &page->Script == &bytes) || (route && &route->RouteData == &bytes)) {
        out << " = " << bytes.size() << " bytes, decoded below\n";
        return;
      }
      out << " = " << bytes.size() << " bytes";
      // The line is left open on purpose, as HexLines starts by writing a newline.
      HexLines(bytes, depth + 1);
      return;
    }
    case EVarKind::Object:
    case EVarKind::ObjectAlt:
      // The pointer is untyped, so this flag alone tells which of the two casts is valid.
      if (row.IsCatalog) {
        out << ":\n";
        Catalog(*static_cast<TCatalog*>(row.Pointer), depth + 1);
      } else {
        out << ":\n";
        Record(*static_cast<TCatalogBaseItem*>(row.Pointer), depth + 1);
      }
      return;
    case EVarKind::Custom: {
      // The two tile layers of a map, 71 for the lower and 72 for the upper, are printed as a grid
      // of cells instead of hex.
      if (auto* map = dynamic_cast<TLcfMap*>(&record);
          map && (row.Chunk == 71 || row.Chunk == 72)) {
        out << ":\n";
        Layer(row.Chunk == 71 ? map->Lower : map->Upper, depth + 1);
        return;
      }
      const auto found = custom->find(row.Chunk);
      // The encoded record has no such chunk, which is reported apart from a chunk that is there
      // with 0 bytes.
      if (found == custom->end()) {
        out << " = (not written)\n";
      } else {
        out << " = " << found->second.size() << " bytes " << HexBytes(found->second) << '\n';
      }
      return;
    }
    case EVarKind::None:
      out << '\n';
      return;
  }
}

void TPrinter::HexLines(std::span<const uint8_t> bytes, int depth) {
  // The last line takes what is left: 70 bytes give lines of 32, 32 and 6. Each newline comes
  // before its line and one more closes the block, so empty input just ends the caller's line.
  for (size_t at = 0; at < bytes.size(); at += 32) {
    out_ << '\n';
    Line(depth) << HexBytes(bytes.subspan(at, std::min<size_t>(32, bytes.size() - at)));
  }
  out_ << '\n';
}

void TPrinter::Catalog(TCatalog& catalog, int depth) {
  Line(depth) << catalog.Count() << (catalog.Count() == 1 ? " item\n" : " items\n");
  for (size_t i = 0; i < catalog.Count(); ++i) {
    TCatalogItem& item = catalog.ItemAt(i);
    Line(depth) << catalog.Noun() << ' ' << item.ID << ":\n";
    Record(item, depth + 1);
  }
}

void TPrinter::Layer(const TLcfMapLayer& layer, int depth) {
  Line(depth) << layer.Width() << " x " << layer.Height() << '\n';
  for (int32_t y = 0; y < layer.Height(); ++y) {
    std::ostream& out = Line(depth);
    for (int32_t x = 0; x < layer.Width(); ++x) out << (x ? " " : "") << layer.CellAt(x, y);
    out << '\n';
  }
}

void TPrinter::Commands(const TLcfEventScriptList& list, int depth) {
  Line(depth) << "Commands: " << list.Count() << " lines\n";
  for (const TLcfEventScriptLine& line : list) {
    // The command's own nesting level is added to the depth, so the bodies of branches and loops
    // stand indented under their heads.
    std::ostream& out = Line(depth + 1 + line.Indent) << line.Code;
    if (!line.Text.empty()) out << ' ' << Text(line.Text);
    if (!line.Params.empty()) {
      out << " (";
      for (size_t i = 0; i < line.Params.size(); ++i) out << (i ? ", " : "") << line.Params[i];
      out << ')';
    }
    out << '\n';
  }
}

void TPrinter::RouteItems(const std::vector<TLcfMoveRouteItem>& items, int depth) {
  Line(depth) << "Route: " << items.size() << " commands\n";
  for (const TLcfMoveRouteItem& item : items) {
    std::ostream& out = Line(depth + 1) << item.Code;
    // Only these codes carry operands worth printing; the rest show as the bare number.
    if (item.Code == 32 || item.Code == 33) out << " switch " << item.Param;
    if (item.Code == 34) out << ' ' << Text(item.Text) << " cell " << item.Param;
    if (item.Code == 35)
      out << ' ' << Text(item.Text) << " volume " << item.Volume << " tempo " << item.Tempo
          << " balance " << item.Balance;
    out << '\n';
  }
}

// Tests whether the bytes fit the record layout exactly. Id 1, length 1, one data byte and id 0
// pass; one byte more after the 0 fails, and so does a length reaching past the end, which the
// reader reports by throwing. A lone 0 passes as an empty record.
bool TPrinter::IsRecord(std::span<const uint8_t> bytes) {
  try {
    TReader r(bytes);
    for (;;) {
      const uint32_t id = r.ReadVarUInt();
      if (id == 0) return r.AtEnd();
      // The inner call reads the length, the outer one steps over that many bytes; the data itself
      // is not needed.
      r.ReadSpan(r.ReadVarUInt());
    }
  } catch (const EReadError&) {
    return false;
  }
}

bool TPrinter::IsCatalog(std::span<const uint8_t> bytes) {
  try {
    TReader r(bytes);
    // A catalog is a count followed by that many items, each an ID and then a record closed by id
    // 0.
    const uint32_t count = r.ReadCount(2);
    for (uint32_t i = 0; i < count; ++i) {
      r.ReadVarUInt();
      for (;;) {
        const uint32_t id = r.ReadVarUInt();
        if (id == 0) break;
        r.ReadSpan(r.ReadVarUInt());
      }
    }
    // A count of 0 is refused, since it would carry no evidence that the bytes are a catalog.
    return r.AtEnd() && count > 0;
  } catch (const EReadError&) {
    return false;
  }
}

void TPrinter::Object(std::span<const uint8_t> data, int depth) {
  // Bytes that fit both layouts are printed as a record. Whatever is not a record is read as a
  // catalog without another test, so other data makes the reader throw here.
  if (IsRecord(data)) {
    Generic(data, depth);
    return;
  }
  TReader c(data);
  const uint32_t count = c.ReadVarUInt();
  Line(depth) << count << (count == 1 ? " item\n" : " items\n");
  for (uint32_t i = 0; i < count; ++i) {
    Line(depth) << "item " << static_cast<int32_t>(c.ReadVarUInt()) << ":\n";
    // Marks where the item's record begins, after its ID. The loop then finds its end, and the
    // slice handed to Generic includes the closing 0 that Generic needs to stop.
    const uint64_t start = c.Position();
    for (;;) {
      const uint32_t id = c.ReadVarUInt();
      if (id == 0) break;
      c.ReadSpan(c.ReadVarUInt());
    }
    Generic(data.subspan(start, c.Position() - start), depth + 1);
  }
}

void TPrinter::Generic(std::span<const uint8_t> bytes, int depth) {
  TReader r(bytes);
  for (;;) {
    const uint32_t id = r.ReadVarUInt();
    if (id == 0) break;
    const uint32_t length = r.ReadVarUInt();
    const auto data = r.ReadSpan(length);
    std::ostream& out = Line(depth) << "chunk[" << id << "]";
    // A one-byte chunk holding 0 would pass as an empty record, so nesting takes at least 2 bytes.
    // The depth limit bounds the recursion, however deeply the data is nested; beyond it chunks
    // print as a number or as bytes.
    if (depth < 16 && data.size() >= 2 && (IsRecord(data) || IsCatalog(data))) {
      out << ":\n";
      Object(data, depth + 1);
      continue;
    }
    TReader v(data);
    bool isInt = false;
    int32_t value = 0;
    // Short chunks are tried as one integer, which counts only if it uses up every byte. A failed
    // read is no error: the chunk then falls through to the hex form.
    if (!data.empty() && data.size() <= 5) {
      try {
        value = v.ReadVarInt();
        isInt = v.AtEnd();
      } catch (const EReadError&) {
      }
    }
    if (isInt) {
      out << " = " << value << '\n';
    } else {
      // Nothing says what such a chunk means, so it appears both as hex and as decoded text.
      out << " = " << data.size() << " bytes " << HexBytes(data) << " "
          << Text(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))
          << '\n';
    }
  }
}

namespace {

void DumpDataBase(std::span<const uint8_t> bytes, const std::string& path, TPrinter& p) {
  auto db = std::make_unique<TLcfDataBase>();
  // Parsing comes before the first output, so an error raised by it leaves no half-printed dump.
  // The map tree and the map are handled in the same order.
  db->ParseDatabase(bytes, path);
  p.Line(0) << "database " << path << '\n';
  for (const TLcfDataBase::TSection& s : db->Sections()) {
    p.Line(0) << "section " << s.ID << ' ' << s.Name << ":\n";
    if (s.Catalog) p.Catalog(*s.Catalog, 1);
    if (s.Record) p.Record(*s.Record, 1);
  }
}

void DumpMapTree(std::span<const uint8_t> bytes, const std::string& path, TPrinter& p) {
  TLcfMapTree tree;
  tree.Parse(bytes, path);
  p.Line(0) << "map tree " << path << '\n';
  p.Line(0) << "entries:\n";
  p.Catalog(tree, 1);
  std::ostream& order = p.Line(0) << "tree order:";
  for (int32_t id : tree.TreeOrder) order << ' ' << id;
  order << '\n';
  p.Line(0) << "selected map: " << tree.SelectedMap << '\n';
  p.Line(0) << "start positions:\n";
  p.Record(tree.StartPosition, 1);
}

void DumpMap(std::span<const uint8_t> bytes, const std::string& path, TPrinter& p) {
  auto map = std::make_unique<TLcfMap>();
  map->Parse(bytes, path);
  p.Line(0) << "map " << path << '\n';
  p.Record(*map, 1);
}

// One load of one file for the check; returns the problem line or "".
template <class Load>
std::string Problem(const std::string& path, Load load) {
  // Runs the load and turns whatever standard exception it raises into one line. Handlers are
  // tried in order, so std::exception must stay last or the offset and size details would be lost.
  try {
    load();
    return {};
  } catch (const EReadError& e) {
    return path + ": byte " + std::to_string(e.Offset()) + ": " + e.Reason();
  } catch (const EMapNotFoundError& e) {
    // The message names the tree and the byte itself; the line names them once.
    std::string reason = e.what();
    const size_t where = reason.find(" (tree order of ");
    // Cuts the message at the phrase: "R (tree order of T...)" becomes "R in the tree order". A
    // message without the phrase is kept whole.
    if (where != std::string::npos) reason = reason.substr(0, where) + " in the tree order";
    return path + ": byte " + std::to_string(e.Offset()) + ": " + reason;
  } catch (const EFileTooLargeError& e) {
    return path + ": " + std::to_string(e.Size()) + " bytes, more than a file of its kind can hold";
  } catch (const EFileOpenError&) {
    return path + ": cannot be opened";
  } catch (const std::exception& e) {
    return path + ": " + e.what();
  }
}

// Characters placed outside their map (which no editor does): one line for
// each, naming where the placement is kept.
std::vector<std::string> PlacementProblems(const TLcfMap& map, const std::string& mapPath,
                                           const TLcfMapTree* tree, const std::string& treePath) {
  const auto inside = [&](int32_t x, int32_t y) {
    // Coordinates count from 0, so on a map 20 wide x = 19 is inside and x = 20 is not.
    return x >= 0 && y >= 0 && x < map.Width && y < map.Height;
  };
  const auto at = [](int32_t x, int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  };
  const std::string size = std::to_string(map.Width) + " x " + std::to_string(map.Height);
  std::vector<std::string> lines;
  for (const TLcfEventItem& event : map.Events) {
    if (inside(event.X, event.Y)) continue;
    lines.push_back(mapPath + ": event " + std::to_string(event.ID) + " at " +
                    at(event.X, event.Y) + " lies outside the " + size + " map");
  }
  static constexpr const char* kWho[] = {"the party", "the boat", "the ship", "the airship"};
  // The index picks both the name and the start position, so the two orders must agree. Without a
  // tree the loop does not run.
  for (int i = 0; tree && i < 4; ++i) {
    const TLcfMapStartPosition& start = tree->StartPosition;
    // Starts on other maps are passed over here; they are tested when their own map is checked.
    if (start.StartMap(i) != map.ID || inside(start.StartX(i), start.StartY(i))) continue;
    lines.push_back(treePath + ": " + kWho[i] + " starts at " +
                    at(start.StartX(i), start.StartY(i)) + ", outside the " + size + " map " +
                    std::to_string(map.ID));
  }
  return lines;
}
}  // namespace

EFileType DetectFileType(std::span<const uint8_t> bytes, const std::string& path) {
  std::string signature;
  try {
    TReader r(bytes);
    // Data too short to hold a signature, empty data included, makes the reader throw and counts
    // as unknown.
    signature = r.ReadCountedString();
  } catch (const EReadError&) {
    return EFileType::Unknown;
  }
  if (signature == kDataBaseSignature) return EFileType::DataBase;
  if (signature == kSaveSignature) return EFileType::Save;
  if (signature != kMapSignature) return EFileType::Unknown;
  std::string ext = std::filesystem::path(path).extension().string();
  // The extension is compared in lower case. The cast to unsigned char is needed because
  // std::tolower is undefined for negative values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".lmt") return EFileType::MapTree;
  if (ext == ".lmu") return EFileType::Map;
  // Same signature, no telling extension: a tree is more than one record.
  try {
    TLcfMapTree tree;
    // Tries the bytes as a tree and takes any reading error of the program to mean a map. A
    // damaged tree without its extension is therefore handled as a map.
    tree.Parse(bytes, path);
    return EFileType::MapTree;
  } catch (const EQuorinError&) {
    return EFileType::Map;
  }
}

void DumpFile(const std::string& path, std::ostream& out, const TDumpOptions& options) {
  // The kind is not known until the bytes are read, so the larger of the two size limits applies.
  const TBytes bytes = ReadFileBytes(path, std::max(kMaxDataBaseFileBytes, kMaxMapFileBytes));
  TPrinter p(out, options);
  switch (DetectFileType(bytes, path)) {
    case EFileType::DataBase:
      DumpDataBase(bytes, path, p);
      return;
    case EFileType::MapTree:
      DumpMapTree(bytes, path, p);
      return;
    case EFileType::Map:
      DumpMap(bytes, path, p);
      return;
    case EFileType::Save:
      DumpSave(bytes, path, p);
      return;
    case EFileType::Unknown:
      break;
  }
  throw EInvalidFileError(path, 0, "not a database, map tree, map or save file");
}

int CheckGame(const std::string& folder, std::ostream& out) {
  const std::string dir = WithBackslash(folder);
  int problems = 0;
  int files = 0;
  // Placement lines use this directly, while report also counts a file. A map with three misplaced
  // events thus adds one file and three problems.
  auto problem = [&](const std::string& line) {
    ++problems;
    out << line << '\n';
  };
  auto report = [&](const std::string& line) {
    ++files;
    if (!line.empty()) problem(line);
  };
  auto locate = [&](const std::string& name) {
    auto found = ResolveInFolder(dir, name);
    // A file that is not found still gets a path, so the load that follows fails with a name to
    // report.
    return found ? *found : dir + name;
  };

  const std::string dbPath = locate(std::string(kDataBaseFileName));
  report(Problem(dbPath, [&] {
    auto db = std::make_unique<TLcfDataBase>();
    db->LoadFile(dbPath);
  }));

  TLcfMapTree tree;
  const std::string treePath = locate(kMapTreeFileName);
  // An empty text means the tree loaded. That decides below where the list of maps comes from and
  // whether start positions can be checked.
  const std::string treeProblem = Problem(treePath, [&] { tree.LoadFile(treePath); });
  report(treeProblem);

  std::vector<std::pair<int32_t, std::string>> mapPaths;
  if (treeProblem.empty()) {
    for (const TLcfMapTreeItem& entry : tree)
      if (!entry.IsArea() && entry.ID > 0)
        mapPaths.emplace_back(entry.ID, locate(MapFileName(entry.ID)));
  } else {
    // Without a tree, every map file of the folder.
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
      std::string name = f.path().filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.starts_with("map") && lower.ends_with(".lmu"))
        mapPaths.emplace_back(0, f.path().string());
    }
    // Directory order is unspecified. All IDs are 0 here, so this sorts by path and keeps the
    // report stable.
    std::sort(mapPaths.begin(), mapPaths.end());
  }
  for (const auto& [mapId, path] : mapPaths) {
    auto map = std::make_unique<TLcfMap>();
    const std::string loadProblem = Problem(path, [&] { map->LoadFromFile(path); });
    report(loadProblem);
    // A map that failed to load may be half filled, and its size and events would give misleading
    // placement lines.
    if (!loadProblem.empty()) continue;
    // Start positions are matched by map ID, so it must be set before the placement check.
    map->SetID(mapId);
    for (const std::string& line :
         PlacementProblems(*map, path, treeProblem.empty() ? &tree : nullptr, treePath))
      problem(line);
  }
  out << files << " files checked, " << problems << (problems == 1 ? " problem\n" : " problems\n");
  return problems;
}

}  // namespace quorin::dump
