/*
 * Prints a save file as indented text by walking its tagged bytes beside the field tables of the
 * save classes. DumpSave checks the signature, then asks TSaveSections for the record or catalog
 * that describes each section. TSaveWalker::Record matches chunk IDs to table rows and hands known
 * chunks to Chunk, which goes back into Record for nested data or prints a value. The reader then
 * moves to the end that the stored length gives, so a partly read chunk does not upset the next.
 */
#include "tools/dump/SaveDump.h"

#include <cstring>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "database/MoveRoute.h"
#include "game/GameState.h"
#include "game/SaveGame.h"
#include "game/SaveSections.h"
#include "save/SaveHeader.h"
#include "storage/Stream.h"
#include "tools/dump/FieldNames.h"
#include "tools/dump/Printer.h"

namespace quorin::dump {

namespace {

// Chunk 11 of the map state: the map's events.
constexpr int32_t kMapEventsChunk = 11;

// Walks tagged bytes with the chunk tables of the classes that read them.
class TSaveWalker {
 public:
  explicit TSaveWalker(TPrinter& p) : p_(p) {}

  // Chunks up to and including the end marker.
  void Record(TCatalogBaseItem& record, TReader& r, int depth);
  void Catalog(TCatalog& catalog, TReader& r, int depth);
  // A count, then per item its ID and record, read with item's table.
  void Items(TCatalogItem& item, const std::string& noun, TReader& r, int depth);

 private:
  void Chunk(TCatalogBaseItem& record, const std::string& cls, const TCatalogVarData& row,
             TReader& r, uint32_t length, int depth);
  void Scalar(const TCatalogVarData& row, std::span<const uint8_t> data, std::ostream& out);
  void Ignored(std::span<const uint8_t> data, const std::string& why, std::ostream& out);

  TPrinter& p_;
};

// Narrows a decoded number to its field's type: 200 stored as I8 gives -56, while as U8 it stays
// 200. U32 is shown signed too, so 4294967295 prints as -1.
int32_t Stored(uint32_t value, EStorage storage) {
  switch (storage) {
    case EStorage::I8:
      return static_cast<int8_t>(value);
    case EStorage::U8:
      return static_cast<uint8_t>(value);
    case EStorage::I16:
      return static_cast<int16_t>(value);
    case EStorage::U16:
      return static_cast<uint16_t>(value);
    case EStorage::I32:
    case EStorage::U32:
      return static_cast<int32_t>(value);
  }
  return 0;
}

size_t Width(EStorage storage) {
  return storage == EStorage::U16 ? 2 : storage == EStorage::U32 ? 4 : 1;
}

// The first item lends its table to the whole catalog. An empty catalog is given one item to ask,
// which later calls then find.
TCatalogItem& Prototype(TCatalog& catalog) {
  return catalog.Count() > 0 ? catalog.ItemAt(0) : catalog.Append();
}

// DescribeField fills rows with pointers to this object's nested records and catalogs, so the
// object must stay alive through the walk.
void TSaveWalker::Record(TCatalogBaseItem& record, TReader& r, int depth) {
  std::vector<TCatalogVarData> rows;
  TFieldTable table(TFieldTable::EMode::Read, &rows);
  record.DescribeField(table);
  const std::string cls = ClassName(typeid(record));
  for (;;) {
    const uint32_t id = r.ReadVarUInt();
    // The end marker is a bare 0 with no length after it, so the test comes before the length is
    // read.
    if (id == 0) break;
    const uint32_t length = r.ReadVarUInt();
    const uint64_t position = r.Position();
    // Checked before the bound is set, so position + length cannot point past the data.
    if (length > r.Left()) r.FailAt(position, "chunk longer than the data left");
    const TCatalogVarData* row = nullptr;
    for (const TCatalogVarData& d : rows)
      if (static_cast<uint32_t>(d.Chunk) == id) row = &d;
    {
      const TReader::TBound bound(r, position + length);
      if (row) {
        Chunk(record, cls, *row, r, length, depth);
      } else {
        std::ostream& out = p_.Line(depth) << "chunk[" << id << "]";
        Ignored(r.ReadSpan(length), "not in the table", out);
      }
    }
    // Chunk may leave bytes unread, as it does for route data, so the next ID is found from the
    // length and not from where reading stopped.
    r.Seek(position + length);
  }
}

void TSaveWalker::Catalog(TCatalog& catalog, TReader& r, int depth) {
  Items(Prototype(catalog), catalog.Noun(), r, depth);
}

void TSaveWalker::Items(TCatalogItem& item, const std::string& noun, TReader& r, int depth) {
  const uint32_t count = r.ReadCount(2);
  p_.Line(depth) << count << (count == 1 ? " item\n" : " items\n");
  for (uint32_t i = 0; i < count; ++i) {
    p_.Line(depth) << noun << ' ' << r.ReadVarInt() << ":\n";
    Record(item, r, depth + 1);
  }
}

void TSaveWalker::Chunk(TCatalogBaseItem& record, const std::string& cls,
                        const TCatalogVarData& row, TReader& r, uint32_t length, int depth) {
  const std::string* name = FieldName(cls, row.Chunk);
  std::ostream& out = p_.Line(depth) << (name ? *name : "chunk") << '[' << row.Chunk << ']';
  // Kept from before the nested walk, which moves the reader, because a move route is read a
  // second time from its start.
  const uint64_t position = r.Position();
  switch (row.Kind) {
    case EVarKind::Object:
    case EVarKind::ObjectAlt:
      out << ":\n";
      if (row.IsCatalog) {
        Catalog(*static_cast<TCatalog*>(row.Pointer), r, depth + 1);
        return;
      }
      Record(*static_cast<TCatalogBaseItem*>(row.Pointer), r, depth + 1);
      // Record has already listed the route's chunks. The whole chunk is then read again into a
      // separate route, so the object that lends its table stays unchanged.
      if (dynamic_cast<TLcfMoveRoute*>(static_cast<TCatalogBaseItem*>(row.Pointer))) {
        // The route's commands, decoded as the player decodes them.
        TLcfMoveRoute route;
        TReader part = r.Sub(position, length);
        route.LoadFromStream(part);
        p_.RouteItems(route.Items, depth + 1);
      }
      return;
    case EVarKind::Custom:
      if (auto item = CustomChunkItem(record, row.Chunk)) {
        out << ":\n";
        Items(*item, "Map event", r, depth + 1);
        return;
      }
      Ignored(r.ReadSpan(length), "kept by the class itself", out);
      return;
    case EVarKind::Buffer:
      if (auto* route = dynamic_cast<TLcfMoveRoute*>(&record);
          route && row.Pointer == &route->RouteData) {
        // Nothing is read here: Record seeks past the bytes, and the Object case above prints the
        // commands once this record is done.
        out << " = " << length << " bytes, decoded below\n";
        return;
      }
      out << " = " << length << " bytes";
      p_.HexLines(r.ReadSpan(length), depth + 1);
      return;
    default:
      Scalar(row, r.ReadSpan(length), out);
      return;
  }
}

void TSaveWalker::Scalar(const TCatalogVarData& row, std::span<const uint8_t> data,
                         std::ostream& out) {
  switch (row.Kind) {
    case EVarKind::Integer: {
      uint32_t value = 0;
      // Seven bits a byte, highest group first, the top bit set on each byte but the last: 0x81
      // 0x48 gives 1 * 128 + 72 = 200. Empty data, or data whose last byte still has the top bit
      // set, falls through to Ignored.
      for (uint8_t b : data) {
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) {
          out << " = " << Stored(value, row.Storage) << '\n';
          return;
        }
      }
      Ignored(data, "not a whole number", out);
      return;
    }
    case EVarKind::Boolean:
      if (data.size() != 1) return Ignored(data, "not one byte", out);
      out << " = " << static_cast<int>(data[0]) << '\n';
      return;
    case EVarKind::Double: {
      if (data.size() != 8) return Ignored(data, "not eight bytes", out);
      uint64_t bits = 0;
      // Bytes are stored lowest first, so they are gathered from the eighth down, whatever the
      // byte order of the host.
      for (int i = 7; i >= 0; --i) bits = (bits << 8) | data[static_cast<size_t>(i)];
      double value;
      std::memcpy(&value, &bits, 8);
      out << " = " << value << '\n';
      return;
    }
    case EVarKind::String:
      out << " = "
          << p_.Text(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))
          << '\n';
      return;
    case EVarKind::Fixed: {
      if (data.size() != row.Size)
        return Ignored(data, "not " + std::to_string(row.Size) + " bytes", out);
      const size_t width = Width(row.Storage);
      out << " =";
      for (size_t at = 0; at + width <= data.size(); at += width) {
        uint32_t v = 0;
        // Elements are stored lowest byte first: 0x34 0x12 with a width of 2 gives 4660. Only
        // four-byte elements are shown signed, so FF FF FF FF prints as -1 but FF FF as 65535.
        for (size_t k = width; k-- > 0;) v = (v << 8) | data[at + k];
        out << ' ' << (width == 4 ? static_cast<int64_t>(static_cast<int32_t>(v)) : v);
      }
      out << '\n';
      return;
    }
    default:
      Ignored(data, "no value", out);
      return;
  }
}

void TSaveWalker::Ignored(std::span<const uint8_t> data, const std::string& why,
                          std::ostream& out) {
  out << " = " << data.size() << " bytes " << HexBytes(data) << " (" << why << ")\n";
}

}  // namespace

TSaveSections::TSaveSections() {
  const TDetachedLinks detached;
  state_ = std::make_unique<TLcfgSaveData>(TDetachedState{});
}

// Defined here because the header only declares TLcfgSaveData, and deleting it needs the full
// type.
TSaveSections::~TSaveSections() = default;

// The pointers lead into state_, so they are valid only while this TSaveSections lives. An ID
// without a row gives an empty section, which DumpSave prints by structure alone.
TSaveSection TSaveSections::Section(int32_t id) {
  const TSaveSectionRow* row = FindSaveSection(id);
  if (!row) return {};
  const TSaveSectionObject object = row->Object(*state_);
  return {row->Name, object.Record, object.Catalog};
}

std::unique_ptr<TCatalogItem> CustomChunkItem(const TCatalogBaseItem& record, int32_t chunk) {
  if (dynamic_cast<const TLcfgMap*>(&record) && chunk == kMapEventsChunk)
    return std::make_unique<TLcfgEventItem>();
  return nullptr;
}

void DumpSave(std::span<const uint8_t> bytes, const std::string& path, TPrinter& p) {
  TReader r(bytes, path);
  if (r.ReadCountedString() != kSaveSignature) throw EInvalidFileError(path, 0, "not a save file");
  // Printed only when the whole file reads: a broken file gives its error alone.
  std::ostringstream text;
  TPrinter out(text, p.Options());
  TSaveWalker walker(out);
  TSaveSections sections;
  out.Line(0) << "save file " << path << '\n';
  while (!r.AtEnd()) {
    const uint64_t at = r.Position();
    const uint32_t id = r.ReadVarUInt();
    const uint32_t length = r.ReadVarUInt();
    if (length > r.Left())
      r.FailAt(at, "section " + std::to_string(id) + " runs past the end of the file");
    const uint64_t start = r.Position();
    const TSaveSection section = sections.Section(static_cast<int32_t>(id));
    std::ostream& head = out.Line(0) << "section " << id;
    if (!section.Name.empty()) head << ' ' << section.Name;
    head << ":\n";
    {
      const TReader::TBound bound(r, start + length);
      if (section.Record) {
        walker.Record(*section.Record, r, 1);
      } else if (section.Catalog) {
        walker.Catalog(*section.Catalog, r, 1);
      } else {
        // No class reads this section: its tagged structure only.
        TReader part = r.Sub(start, length);
        try {
          out.Object(part.Data(), 1);
        } catch (const EReadError& e) {
          // The inner offset counts from the section's start: an error at 12 in a section starting
          // at 500 is reported at 512.
          throw EReadError(path, start + e.Offset(), e.Reason());
        }
        // The section was printed from a separate reader; without this seek the check below would
        // count it as unread.
        r.Seek(start + length);
      }
      if (r.Position() < start + length)
        out.Line(1) << "(" << start + length - r.Position()
                    << " bytes after the record, not read)\n";
    }
    r.Seek(start + length);
  }
  p.Line(0) << text.str();
}

}  // namespace quorin::dump
