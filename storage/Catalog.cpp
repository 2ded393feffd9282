/*
 * Turns records and ID-ordered item lists into chunked bytes and back. A record names its fields
 * in DescribeField, and the mode of the table passed in decides whether that call resets the
 * members or collects rows for reading or writing. Loading clears first, so a field whose chunk is
 * absent keeps its clear value; saving writes the rows in ascending chunk order and ends the
 * record with a zero byte. Nested records and catalogs go through the same calls recursively. A
 * catalog keeps items_ sorted by ID, which its binary searches depend on.
 */
#include "storage/Catalog.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "storage/DecodeBudget.h"

namespace quorin {

namespace {

// Row vectors reused across records: one per nesting depth, so reading a
// record allocates nothing once the program has warmed up.
class TRowLease {
 public:
  // Leases must end in reverse order of creation, as scoped locals do, because depth_ is the index
  // of the next free vector. A record being written holds pool_[0] while a record nested in it
  // holds pool_[1]. clear() keeps the capacity for the next user.
  TRowLease() {
    if (depth_ == pool_.size()) pool_.emplace_back();
    rows_ = &pool_[depth_++];
    rows_->clear();
  }
  ~TRowLease() { --depth_; }
  TRowLease(const TRowLease&) = delete;
  TRowLease& operator=(const TRowLease&) = delete;
  std::vector<TCatalogVarData>* Rows() { return rows_; }

 private:
  // A deque never moves its elements, so leases stay valid as it grows.
  static thread_local std::deque<std::vector<TCatalogVarData>> pool_;
  static thread_local size_t depth_;
  std::vector<TCatalogVarData>* rows_;
};

thread_local std::deque<std::vector<TCatalogVarData>> TRowLease::pool_;
thread_local size_t TRowLease::depth_ = 0;

void SortRows(std::vector<TCatalogVarData>& rows) {
  // Tables described in chunk order skip the sort. The stable sort leaves rows that share a chunk
  // number in the order they were described.
  if (!std::is_sorted(rows.begin(), rows.end(),
                      [](const auto& a, const auto& b) { return a.Chunk < b.Chunk; }))
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.Chunk < b.Chunk; });
}

// Narrow storage keeps only the low bits: 300 stored as U8 becomes 44.
void StoreInt(void* p, EStorage storage, uint32_t v) {
  switch (storage) {
    case EStorage::I8:
      *static_cast<int8_t*>(p) = static_cast<int8_t>(v);
      break;
    case EStorage::U8:
      *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v);
      break;
    case EStorage::I16:
      *static_cast<int16_t*>(p) = static_cast<int16_t>(v);
      break;
    case EStorage::U16:
      *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
      break;
    case EStorage::I32:
      *static_cast<int32_t*>(p) = static_cast<int32_t>(v);
      break;
    case EStorage::U32:
      *static_cast<uint32_t*>(p) = v;
      break;
  }
}

size_t ElementSize(EStorage storage) {
  switch (storage) {
    case EStorage::I8:
    case EStorage::U8:
      return 1;
    case EStorage::I16:
    case EStorage::U16:
      return 2;
    default:
      return 4;
  }
}

// The length precedes the payload, so callers must know the exact byte count before they write any
// of it.
void WriteChunkHeader(TWriter& w, int32_t chunk, uint64_t length) {
  w.WriteVarInt(static_cast<uint32_t>(chunk));
  w.WriteVarInt(static_cast<uint32_t>(length));
}

}  // namespace

int32_t LoadStoredInt(const void* p, EStorage storage) {
  switch (storage) {
    case EStorage::I8:
      return *static_cast<const int8_t*>(p);
    case EStorage::U8:
      return *static_cast<const uint8_t*>(p);
    case EStorage::I16:
      return *static_cast<const int16_t*>(p);
    case EStorage::U16:
      return *static_cast<const uint16_t*>(p);
    case EStorage::I32:
      return *static_cast<const int32_t*>(p);
    case EStorage::U32:
      // Values above the signed range come back negative with the same 32 bits: 3000000000 gives
      // -1294967296. A default compared with the result has to be in that signed form.
      return static_cast<int32_t>(*static_cast<const uint32_t*>(p));
  }
  return 0;
}

// ---- TFieldTable ----------------------------------------------------------

TCatalogVarData& TFieldTable::Add(int32_t chunk, EVarKind kind, void* pointer) {
  // The returned reference is good only until the next Add, which may reallocate the vector, so
  // callers fill in the remaining settings at once.
  TCatalogVarData& d = rows_->emplace_back();
  d.Chunk = chunk;
  d.Kind = kind;
  d.Pointer = pointer;
  return d;
}

// clear is the value a reset leaves, and so what a load without this chunk gives; omit is the
// value for which WriteRow writes no chunk. The two are set independently.
void TFieldTable::Boolean(int32_t chunk, uint8_t& member, bool clear, bool omit) {
  if (mode_ == EMode::Clear) {
    member = clear ? 1 : 0;
    return;
  }
  TCatalogVarData& d = Add(chunk, EVarKind::Boolean, &member);
  d.Size = 1;
  d.IntDefault = omit ? 1 : 0;
}

void TFieldTable::Double(int32_t chunk, double& member, double clear, double omit) {
  if (mode_ == EMode::Clear) {
    member = clear;
    return;
  }
  TCatalogVarData& d = Add(chunk, EVarKind::Double, &member);
  d.Size = 8;
  d.DoubleDefault = omit;
}

void TFieldTable::String(int32_t chunk, std::string& member, EEmpty empty, std::string_view clear) {
  if (mode_ == EMode::Clear) {
    member.assign(clear);
    return;
  }
  TCatalogVarData& d = Add(chunk, EVarKind::String, &member);
  // Without Omit, an empty string is still written, as a chunk of length 0.
  d.OmitWhenEmpty = empty == EEmpty::Omit;
}

void TFieldTable::Buffer(int32_t chunk, TBytes& member, std::initializer_list<uint8_t> clear,
                         uint64_t* originOut) {
  // Clearing does not touch *originOut; it is set only when a load meets this chunk.
  if (mode_ == EMode::Clear) {
    member.assign(clear.begin(), clear.end());
    return;
  }
  TCatalogVarData& d = Add(chunk, EVarKind::Buffer, &member);
  d.OriginOut = originOut;
}

void TFieldTable::Object(int32_t chunk, TCatalogBaseItem& member) {
  if (mode_ == EMode::Clear) {
    member.Clear();
    return;
  }
  Add(chunk, EVarKind::Object, &member);
}

void TFieldTable::Object(int32_t chunk, TCatalog& member, uint32_t clearCount) {
  if (mode_ == EMode::Clear) {
    // The clear state may hold items: clearCount of 3 gives fresh items 1 to 3. They remain after
    // a load only if the chunk is absent, since loading a catalog empties it first.
    member.SetCount(clearCount);
    return;
  }
  Add(chunk, EVarKind::Object, &member).IsCatalog = true;
}

void TFieldTable::Custom(int32_t chunk) {
  // A custom row has no member address, so there is nothing to reset here. A class that keeps data
  // behind such a chunk must reset it elsewhere, for example in AfterClear.
  if (mode_ == EMode::Clear) return;
  Add(chunk, EVarKind::Custom, nullptr);
}

// ---- TCatalogBaseItem -----------------------------------------------------

void TCatalogBaseItem::Clear() {
  // No row vector is needed, because in Clear mode the members are set directly and no row is
  // added.
  TFieldTable table(TFieldTable::EMode::Clear, nullptr);
  DescribeField(table);
  AfterClear();
}

void TCatalogBaseItem::Assign(const TCatalogBaseItem& source) {
  // Writing only reads the source's fields; BeforeSave refreshes encoded
  // copies (command lists) from the decoded data they mirror.
  auto& src = const_cast<TCatalogBaseItem&>(source);
  // Copies by encoding the source and decoding the bytes. The encoding is complete before
  // LoadFromStream clears this record, so source and target may be the same object. Chunks held
  // back by SkipOnWrite are not copied and end up with their clear values.
  TWriter writer;
  src.BeforeSave();
  src.WriteChunks(writer);
  TReader reader(writer.Data());
  LoadFromStream(reader);
}

// Clear has to come first, since ReadChunks touches only fields whose chunks are present, and
// AfterLoad last, so that it sees the finished fields. An exception midway leaves the record
// partly filled.
void TCatalogBaseItem::LoadFromStream(TReader& reader) {
  Clear();
  ReadChunks(reader);
  AfterLoad(reader);
}

void TCatalogBaseItem::SaveToStream(TWriter& writer) {
  // Must run before WriteChunks, which encodes the members as they stand at that moment.
  BeforeSave();
  WriteChunks(writer);
}

TBytes TCatalogBaseItem::Encode() {
  TWriter writer;
  SaveToStream(writer);
  return writer.Take();
}

void TCatalogBaseItem::Decode(std::span<const uint8_t> bytes, std::string_view source) {
  TReader reader(bytes, source);
  LoadFromStream(reader);
}

namespace {

// The reading layout of one record class: its rows with member addresses kept
// as offsets from the record, so a table is described once per class rather
// than once per record read.
struct TReadRow {
  // The addresses inside Row belong to the first record described and are stale for others.
  // ReadChunks tests them only for null and then puts in this record's address plus the offset.
  TCatalogVarData Row;
  std::ptrdiff_t PointerOffset;
  std::ptrdiff_t OriginOffset;
};

// The offset is valid for other records only if the member lies inside the record object itself;
// something reached through a pointer would sit at a different distance in each record.
std::ptrdiff_t OffsetOf(const void* member, const void* base) {
  return static_cast<std::ptrdiff_t>(reinterpret_cast<uintptr_t>(member) -
                                     reinterpret_cast<uintptr_t>(base));
}

void* AtOffset(void* base, std::ptrdiff_t offset) {
  return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(base) +
                                 static_cast<uintptr_t>(offset));
}

#if defined(__SANITIZE_ADDRESS__)
#define QUORIN_CHECK_READ_LAYOUT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORIN_CHECK_READ_LAYOUT 1
#endif
#endif

}  // namespace

void TCatalogBaseItem::ReadChunks(TReader& reader) {
  // Node-based: entries stay put while nested records add their own.
  thread_local std::unordered_map<const std::type_info*, std::vector<TReadRow>> layouts;
  // Keyed by the dynamic type, so each derived class gets its own layout. The map is per thread,
  // which makes locking unnecessary; each thread describes a class once.
  auto [it, added] = layouts.try_emplace(&typeid(*this));
  std::vector<TReadRow>& rows = it->second;
  if (added) {
    std::vector<TCatalogVarData> described;
    TFieldTable table(TFieldTable::EMode::Read, &described);
    DescribeField(table);
    SortRows(described);
    for (const TCatalogVarData& d : described)
      rows.push_back({d, d.Pointer ? OffsetOf(d.Pointer, this) : 0,
                      d.OriginOut ? OffsetOf(d.OriginOut, this) : 0});
  }
#ifdef QUORIN_CHECK_READ_LAYOUT
  {
    // Checked builds make sure the rows a class gives for reading do not
    // depend on the record's values, which the shared layout relies on.
    std::vector<TCatalogVarData> fresh;
    TFieldTable table(TFieldTable::EMode::Read, &fresh);
    DescribeField(table);
    SortRows(fresh);
    bool same = fresh.size() == rows.size();
    for (size_t i = 0; same && i < fresh.size(); ++i) {
      const TReadRow& r = rows[i];
      same = fresh[i].Chunk == r.Row.Chunk && fresh[i].Kind == r.Row.Kind &&
             fresh[i].Size == r.Row.Size &&
             fresh[i].Pointer == (r.Row.Pointer ? AtOffset(this, r.PointerOffset) : nullptr);
    }
    if (!same) throw std::logic_error("record table rows depend on the record's values");
  }
#endif

  size_t cursor = 0;
  for (;;) {
    const uint32_t id = reader.ReadVarUInt();
    // Zero is the end mark that WriteChunks puts after the last chunk, so no field can use chunk
    // number 0.
    if (id == 0) break;
    const uint32_t length = reader.ReadVarUInt();
    const uint64_t position = reader.Position();
    // A chunk that claims more bytes than are left is reported where it starts.
    if (length > reader.Left()) reader.FailAt(position, "chunk longer than the data left");
    // Chunks come in ascending order; anything else falls back to a search.
    const int64_t chunk = id;
    if (cursor < rows.size() && rows[cursor].Row.Chunk > chunk) cursor = 0;
    while (cursor < rows.size() && rows[cursor].Row.Chunk < chunk) ++cursor;
    // The cursor stays on a matched row, so a repeated chunk finds it again and is read over the
    // earlier value. A chunk number without a row is stepped over by the Seek below.
    if (cursor < rows.size() && rows[cursor].Row.Chunk == chunk) {
      const TReadRow& r = rows[cursor];
      // Patches a copy, because the layout is shared by all records of the class on this thread,
      // including one of the same class nested inside this one.
      TCatalogVarData row = r.Row;
      if (row.Pointer) row.Pointer = AtOffset(this, r.PointerOffset);
      if (row.OriginOut) row.OriginOut = static_cast<uint64_t*>(AtOffset(this, r.OriginOffset));
      const TReader::TBound bound(reader, position + length);
      ReadRow(row, reader, position, length);
    }
    // Moves to the declared end however much the row consumed, so unknown chunks, wrong lengths
    // and partly read payloads cannot put the following chunks out of step.
    reader.Seek(position + length);
  }
}

void TCatalogBaseItem::ReadRow(const TCatalogVarData& row, TReader& reader, uint64_t position,
                               uint32_t length) {
  switch (row.Kind) {
    case EVarKind::Integer: {
      // The number must end inside its chunk; otherwise the field keeps its
      // Clear value (as any chunk of the wrong length does).
      const auto data = reader.Data();
      const uint64_t end = std::min<uint64_t>(position + length, data.size());
      uint32_t value = 0;
      for (uint64_t p = position; p < end; ++p) {
        const uint8_t b = data[p];
        // Seven bits per byte, highest group first, with the top bit set while more follow: 0x81
        // 0x02 gives 1, then (1 << 7) | 2 = 130. Bits pushed beyond 32 are lost.
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) {
          StoreInt(row.Pointer, row.Storage, value);
          break;
        }
      }
      break;
    }
    case EVarKind::Fixed: {
      // Only the exact size is accepted; with any other length the whole array keeps its clear
      // values.
      if (length != row.Size) break;
      const auto bytes = reader.ReadSpan(length);
      const size_t width = ElementSize(row.Storage);
      if (width == 1) {
        std::memcpy(row.Pointer, bytes.data(), length);
      } else if (width == 2) {
        // Elements are built from single bytes, so the result does not depend on the machine's
        // byte order: 0x34 0x12 gives 0x1234.
        auto* out = static_cast<uint16_t*>(row.Pointer);
        for (size_t i = 0; i < length / 2; ++i)
          out[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      } else {
        auto* out = static_cast<uint32_t*>(row.Pointer);
        for (size_t i = 0; i < length / 4; ++i)
          out[i] = static_cast<uint32_t>(bytes[4 * i]) |
                   (static_cast<uint32_t>(bytes[4 * i + 1]) << 8) |
                   (static_cast<uint32_t>(bytes[4 * i + 2]) << 16) |
                   (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
      }
      break;
    }
    case EVarKind::Buffer:
      if (row.OriginOut) *row.OriginOut = reader.Origin() + position;
      reader.ReadBytes(length, *static_cast<TBytes*>(row.Pointer));
      break;
    case EVarKind::String:
      reader.ReadString(length, *static_cast<std::string*>(row.Pointer));
      break;
    case EVarKind::Object:
    case EVarKind::ObjectAlt:
      // The address was taken as a TCatalog or a TCatalogBaseItem before it became void*, and the
      // cast back must name that same type; IsCatalog tells which.
      if (row.IsCatalog)
        static_cast<TCatalog*>(row.Pointer)->LoadFromStream(reader);
      else
        static_cast<TCatalogBaseItem*>(row.Pointer)->LoadFromStream(reader);
      break;
    case EVarKind::Boolean:
      // The byte is kept as read, so a 2 stays 2 and is written back as 2.
      if (length == 1) *static_cast<uint8_t*>(row.Pointer) = reader.ReadByte();
      break;
    case EVarKind::Double:
      if (length == 8) {
        const auto bytes = reader.ReadSpan(8);
        uint64_t bits = 0;
        // Runs from the last byte down so that byte 0 ends up lowest. For 1.0 the bytes are six
        // zeros, 0xF0, 0x3F, giving 0x3FF0000000000000; memcpy then carries the bit pattern over
        // unchanged.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
        std::memcpy(row.Pointer, &bits, 8);
      }
      break;
    case EVarKind::Custom:
      ReadCustomChunk(row.Chunk, reader, length);
      break;
    case EVarKind::None:
      break;
  }
}

void TCatalogBaseItem::WriteChunks(TWriter& writer) {
  // Nested records call WriteChunks again while this loop is still walking its rows, so each level
  // needs a vector of its own.
  TRowLease lease;
  std::vector<TCatalogVarData>& rows = *lease.Rows();
  TFieldTable table(TFieldTable::EMode::Write, &rows);
  // Described afresh for each record written, unlike reading, so the rows hold this record's own
  // addresses and may depend on its values.
  DescribeField(table);
  SortRows(rows);
  for (const TCatalogVarData& row : rows) {
    if (SkipOnWrite(row.Chunk)) continue;
    WriteRow(row, writer);
  }
  writer.WriteByte(0);
}

void TCatalogBaseItem::WriteRow(const TCatalogVarData& row, TWriter& writer) {
  switch (row.Kind) {
    case EVarKind::Integer: {
      const int32_t value = LoadStoredInt(row.Pointer, row.Storage);
      // A value equal to the default leaves no chunk at all; on loading, the field then gets its
      // clear value.
      if (value == row.IntDefault) return;
      writer.WriteVarInt(static_cast<uint32_t>(row.Chunk));
      writer.WriteVarInt(value, true);
      return;
    }
    case EVarKind::Fixed: {
      // Fixed arrays have no default and are always written in full, with the size that ReadRow
      // insists on.
      WriteChunkHeader(writer, row.Chunk, row.Size);
      const size_t width = ElementSize(row.Storage);
      if (width == 1) {
        writer.WriteBytes(std::span(static_cast<const uint8_t*>(row.Pointer), row.Size));
      } else if (width == 2) {
        const auto* in = static_cast<const uint16_t*>(row.Pointer);
        for (size_t i = 0; i < row.Size / 2; ++i) {
          writer.WriteByte(static_cast<uint8_t>(in[i]));
          writer.WriteByte(static_cast<uint8_t>(in[i] >> 8));
        }
      } else {
        const auto* in = static_cast<const uint32_t*>(row.Pointer);
        for (size_t i = 0; i < row.Size / 4; ++i)
          for (int k = 0; k < 4; ++k) writer.WriteByte(static_cast<uint8_t>(in[i] >> (8 * k)));
      }
      return;
    }
    case EVarKind::Buffer: {
      const auto& bytes = *static_cast<const TBytes*>(row.Pointer);
      // An empty buffer still gets a chunk of length 0, which on loading replaces any non-empty
      // clear value.
      WriteChunkHeader(writer, row.Chunk, bytes.size());
      writer.WriteBytes(bytes);
      return;
    }
    case EVarKind::String: {
      const auto& text = *static_cast<const std::string*>(row.Pointer);
      if (row.OmitWhenEmpty && text.empty()) return;
      WriteChunkHeader(writer, row.Chunk, text.size());
      writer.WriteBytes(text);
      return;
    }
    case EVarKind::Object:
    case EVarKind::ObjectAlt: {
      // The body goes to a scratch writer first because its length must stand before it. Nested
      // objects are written even when all their fields are at the default.
      TWriter scratch;
      if (row.IsCatalog)
        static_cast<TCatalog*>(row.Pointer)->SaveToStream(scratch);
      else
        static_cast<TCatalogBaseItem*>(row.Pointer)->SaveToStream(scratch);
      WriteChunkHeader(writer, row.Chunk, scratch.Data().size());
      writer.WriteBytes(scratch.Data());
      return;
    }
    case EVarKind::Boolean: {
      const uint8_t value = *static_cast<const uint8_t*>(row.Pointer);
      if (value == row.IntDefault) return;
      WriteChunkHeader(writer, row.Chunk, 1);
      writer.WriteByte(value);
      return;
    }
    case EVarKind::Double: {
      const double value = *static_cast<const double*>(row.Pointer);
      // Plain comparison: -0.0 counts as equal to a default of 0.0 and is left out, while a NaN
      // equals nothing and is always written.
      if (value == row.DoubleDefault) return;
      uint64_t bits;
      std::memcpy(&bits, &value, 8);
      WriteChunkHeader(writer, row.Chunk, 8);
      for (int k = 0; k < 8; ++k) writer.WriteByte(static_cast<uint8_t>(bits >> (8 * k)));
      return;
    }
    case EVarKind::Custom:
      // No header is written here, so WriteCustomChunk has to produce the chunk number and length
      // itself, or write nothing to leave the chunk out.
      WriteCustomChunk(row.Chunk, writer);
      return;
    case EVarKind::None:
      return;
  }
}

// ---- TCatalog -------------------------------------------------------------

TCatalog::TCatalog(TFactory factory, std::string_view noun, size_t itemSize)
    : factory_(factory), noun_(noun), itemSize_(itemSize) {}

std::unique_ptr<TCatalogItem> TCatalog::Create(int32_t id) const {
  // Charges the item's size to the decode budget before building it; LoadItems checks the budget
  // after each item it reads.
  TDecodeBudget::Spend(itemSize_);
  auto item = factory_();
  item->SetID(id);
  return item;
}

// Position of the first item whose ID is not below id, or the list size if there is none. With IDs
// 1, 3, 7, id 4 gives 2 and id 9 gives 3.
size_t TCatalog::LowerBound(int32_t id) const {
  const auto it = std::lower_bound(items_.begin(), items_.end(), id,
                                   [](const auto& item, int32_t v) { return item->ID < v; });
  return static_cast<size_t>(it - items_.begin());
}

void TCatalog::Assign(const TCatalog& source) {
  // Clearing would otherwise empty the source as well.
  if (&source == this) return;
  Clear();
  // The source is in ID order, so each Require appends without searching. Gaps in the numbering
  // are preserved.
  for (const auto& item : source.items_) Require(item->ID).Assign(*item);
}

void TCatalog::LoadFromStream(TReader& reader) {
  Clear();
  LoadItems(reader, [this](int32_t id) { return Create(id); });
}

// source must return an item that already carries the ID it was given, because the order test
// compares the previous item's ID with the number just read.
void TCatalog::LoadItems(TReader& reader, const TItemSource& source) {
  try {
    const uint32_t count = ReadItemCount(reader);
    // Items are gathered aside and moved into items_ only when all have been read and ordered; a
    // failure empties the catalog rather than leaving part of a list.
    std::vector<std::unique_ptr<TCatalogItem>> loaded;
    bool ascending = true;
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t id = reader.ReadVarInt();
      auto item = source(id);
      LoadItem(*item, reader);
      TDecodeBudget::Check(reader);
      // Equal IDs count as out of order too, so that 1, 2, 2 also reaches the step that removes
      // duplicates.
      if (!loaded.empty() && loaded.back()->ID >= id) ascending = false;
      loaded.push_back(std::move(item));
    }
    if (!ascending) {
      // Items are kept in ID order; of repeated IDs the last one read wins
      // (each read starts from cleared fields).
      std::stable_sort(loaded.begin(), loaded.end(),
                       [](const auto& a, const auto& b) { return a->ID < b->ID; });
      std::vector<std::unique_ptr<TCatalogItem>> unique;
      // IDs read as 3, 1, 3 are sorted to 1, 3, 3 with the two 3s in reading order, so the later
      // one replaces the earlier.
      for (auto& item : loaded) {
        if (!unique.empty() && unique.back()->ID == item->ID)
          unique.back() = std::move(item);
        else
          unique.push_back(std::move(item));
      }
      loaded = std::move(unique);
    }
    items_ = std::move(loaded);
  } catch (...) {
    Clear();
    throw;
  }
}

uint32_t TCatalog::ReadItemCount(TReader& reader) const {
  // Each item takes at least two bytes (its ID and its end marker).
  const uint64_t at = reader.Position();
  // The position was noted before this read so that the error points at the count itself.
  const uint32_t count = reader.ReadCount(2);
  if (count > maxCount_)
    reader.FailAt(at, "count " + std::to_string(count) + " is above the limit of " +
                          std::to_string(maxCount_) + " for the " + noun_ + " list");
  return count;
}

void TCatalog::SaveToStream(TWriter& writer) {
  // The count comes first and no end mark follows the last item; LoadItems relies on the count
  // alone.
  writer.WriteVarInt(static_cast<uint32_t>(items_.size()));
  for (auto& item : items_) {
    writer.WriteVarInt(item->ID);
    SaveItem(*item, writer);
  }
}

TCatalogItem& TCatalog::Require(int32_t id) {
  // An ID beyond the last one is appended without a search. Past this test the last ID is at least
  // id, so LowerBound returns a valid index and needs no range check.
  if (items_.empty() || items_.back()->ID < id) {
    items_.push_back(Create(id));
    return *items_.back();
  }
  const size_t at = LowerBound(id);
  if (items_[at]->ID == id) return *items_[at];
  // Inserting at the lower bound keeps the order: with IDs 1 and 4, asking for 2 puts it at index
  // 1. Other items keep their numbers.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Create(id));
  return *items_[at];
}

TCatalogItem& TCatalog::Append() {
  // Gaps are not filled: after IDs 1 and 5 the new item gets 6.
  items_.push_back(Create(LastID() + 1));
  return *items_.back();
}

void TCatalog::Delete(int32_t id) {
  const size_t at = LowerBound(id);
  if (at >= items_.size() || items_[at]->ID != id) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  // Later items move down by one number: deleting 2 from 1, 2, 3, 4 leaves 1, 2, 3. IDs stored
  // elsewhere that point past the deleted item no longer match. An unknown ID changes nothing.
  for (size_t i = at; i < items_.size(); ++i) items_[i]->SetID(items_[i]->ID - 1);
}

TCatalogItem* TCatalog::Find(int32_t id) {
  // as_const picks the const overload; without it this function would call itself.
  return const_cast<TCatalogItem*>(std::as_const(*this).Find(id));
}

const TCatalogItem* TCatalog::Find(int32_t id) const {
  if (items_.empty() || items_.back()->ID < id) return nullptr;
  // In a list numbered from 1 without gaps, the item sits at index id - 1. With IDs 1, 2, 5, id 2
  // is found this way, while 5 exceeds the size and goes to the binary search. The id >= 1 test
  // comes first to keep the index from going negative.
  if (id >= 1 && static_cast<uint64_t>(id) <= items_.size() && items_[id - 1]->ID == id)
    return items_[id - 1].get();
  const size_t at = LowerBound(id);
  if (at < items_.size() && items_[at]->ID == id) return items_[at].get();
  return nullptr;
}

void TCatalog::SetCount(size_t n) {
  // Items already numbered 1..n are cleared where they are, which gives the
  // same fields as new ones without freeing and allocating them again.
  bool dense = items_.size() == n;
  for (size_t i = 0; dense && i < n; ++i) dense = items_[i]->ID == static_cast<int32_t>(i + 1);
  if (dense) {
    // Item objects stay in place, so pointers to them remain valid on this path, unlike the
    // rebuild below.
    for (auto& item : items_) item->Clear();
    return;
  }
  // Any other count or numbering starts over: going from 3 to 5 items does not keep the contents
  // of the first 3.
  Clear();
  items_.reserve(n);
  for (size_t i = 1; i <= n; ++i) items_.push_back(Create(static_cast<int32_t>(i)));
}

void TCatalog::RaiseNotFound(int32_t id) const {
  throw ENotFoundError(noun_ + " " + std::to_string(id) + " not found.");
}

// Takes a place in the list, which differs from the ID once the numbering has gaps.
void TCatalog::RaiseIndexNotFound(size_t index) const {
  throw ENotFoundError(noun_ + " at list position " + std::to_string(index) + " not found.");
}

TBytes TCatalog::Encode() {
  TWriter writer;
  SaveToStream(writer);
  return writer.Take();
}

void TCatalog::Decode(std::span<const uint8_t> bytes, std::string_view source) {
  TReader reader(bytes, source);
  // If reading fails, the catalog is left empty and the exception goes on to the caller.
  LoadFromStream(reader);
}

}  // namespace quorin
