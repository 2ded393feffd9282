#pragma once
// Tagged records and catalogs.
//
// A record is a sequence of chunks (chunk ID, byte length, data), ended by the
// ID 0. A record class declares, once, its chunk table: one row per chunk with
// the chunk number, the kind, the member and the member's Clear value (the
// value when the chunk is absent) and, only where it differs, the default that
// makes writing leave the chunk out. Reading, writing, clearing, copying and
// skipping unknown chunks all come from that one table:
//
//   class TLcfMusic : public TCatalogBaseItem {
//    public:
//     std::string FileName;
//     int32_t FadeIn, Volume, Tempo, Balance;
//     TLcfMusic() { Clear(); }        // every concrete record clears itself
//     void DescribeField(TFieldTable& t) override {
//       t.String(1, FileName, EEmpty::Write, "(OFF)");   // written even when empty
//       t.Integer(2, FadeIn, 0);
//       t.Integer(3, Volume, 100);
//       t.Integer(4, Tempo, 100);
//       t.Integer(5, Balance, 50);
//     }
//   };
//
//   t.Integer(21, ScriptSize, 4, 0);   // Clear 4, left out on write when 0
//   t.Boolean(12, SwitchCondition, false);   // raw byte member (uint8_t)
//   t.Fixed(11, Trigger, 5);                 // uint8_t, uint16_t (2 bytes LE) or std::array
//   t.Buffer(22, Script, {0, 0, 0, 0});      // TBytes with its Clear content
//   t.Object(31, TitleMusic);                // nested record (cleared by Clear)
//   t.Object(5, Pages, 1);                   // nested catalog, Clear = items 1..1
//   t.Custom(71);                            // read/written by ReadCustomChunk/WriteCustomChunk
//
// Rows must be given in ascending chunk order. Clear values and omission
// defaults may depend on the record's values (its ID, say), but which rows
// there are, their kinds and their members must not: reading describes each
// class once and reuses that layout (sanitizer builds check every read).
// Members of kinds the player does
// not use are declared like any other, so they survive a round trip. Chunks the
// table does not list are skipped on reading and are not written.
//
// Items of a catalog are created through the catalog's factory and given their
// ID with SetID; TCatalogOf<T> is the typed list with ByID / ByIndex lookups
// that raise ENotFoundError.
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "storage/Stream.h"

namespace quorin {

class TCatalogBaseItem;
class TCatalog;

// A lookup of an ID or list index that the list does not hold.
class ENotFoundError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

enum class EVarKind : uint8_t {
  Integer = 0,
  Fixed = 1,
  Buffer = 2,
  String = 3,
  Object = 4,
  ObjectAlt = 5,
  Boolean = 6,
  Double = 7,
  None = 8,
  Custom = 9,  // handled by the record's own ReadCustomChunk / WriteCustomChunk
};

// Whether an empty string chunk is written.
enum class EEmpty : uint8_t { Omit, Write };

// How an integer member or fixed element is stored in memory.
enum class EStorage : uint8_t { I8, U8, I16, U16, I32, U32 };

// The integer member a row points at, read by its storage kind (tools that
// print records use it too).
int32_t LoadStoredInt(const void* member, EStorage storage);

// One row of a chunk table: what the chunk is and where its value lives.
struct TCatalogVarData {
  int32_t Chunk = 0;
  EVarKind Kind = EVarKind::None;
  EStorage Storage = EStorage::I32;  // integers; fixed: element type
  bool OmitWhenEmpty = false;        // strings
  bool IsCatalog = false;            // objects: Pointer is a TCatalog
  uint32_t Size = 0;                 // fixed: bytes in the chunk
  int32_t IntDefault = 0;            // integers and booleans: write-omission default
  double DoubleDefault = 0;
  void* Pointer = nullptr;
  uint64_t* OriginOut = nullptr;  // buffers: receives the file offset of the data
};

// Members an integer row may use, and elements of fixed-size rows.
template <class T>
concept IntegerMember = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 4;
template <class T>
concept FixedElement =
    std::same_as<T, uint8_t> || std::same_as<T, uint16_t> || std::same_as<T, uint32_t>;

// The chunk table of one record, filled by DescribeField. In clearing mode each
// row sets its member to the Clear value at once; otherwise rows are collected
// for reading or writing.
class TFieldTable {
 public:
  enum class EMode : uint8_t { Clear, Read, Write };

  TFieldTable(EMode mode, std::vector<TCatalogVarData>* rows) : mode_(mode), rows_(rows) {}
  EMode Mode() const { return mode_; }
  bool Reading() const { return mode_ == EMode::Read; }

  template <IntegerMember T>
  void Integer(int32_t chunk, T& member, int32_t clear) {
    Integer(chunk, member, clear, clear);
  }
  template <IntegerMember T>
  void Integer(int32_t chunk, T& member, int32_t clear, int32_t omit) {
    if (mode_ == EMode::Clear) {
      member = static_cast<T>(clear);
      return;
    }
    TCatalogVarData& d = Add(chunk, EVarKind::Integer, &member);
    d.Storage = StorageOf<T>();
    d.IntDefault = omit;
  }

  // A boolean keeps its raw byte (a file's 2 stays 2).
  void Boolean(int32_t chunk, uint8_t& member, bool clear) { Boolean(chunk, member, clear, clear); }
  void Boolean(int32_t chunk, uint8_t& member, bool clear, bool omit);

  void Double(int32_t chunk, double& member, double clear) { Double(chunk, member, clear, clear); }
  void Double(int32_t chunk, double& member, double clear, double omit);

  void String(int32_t chunk, std::string& member, EEmpty empty = EEmpty::Omit,
              std::string_view clear = {});

  void Buffer(int32_t chunk, TBytes& member, std::initializer_list<uint8_t> clear = {},
              uint64_t* originOut = nullptr);

  // Fixed-size chunks, read only when the length matches. Multi-byte elements
  // are little-endian in the file.
  template <FixedElement T>
  void Fixed(int32_t chunk, T& member, std::type_identity_t<T> clear) {
    FixedArray(chunk, &member, 1, clear);
  }
  template <FixedElement T, size_t N>
  void Fixed(int32_t chunk, std::array<T, N>& member, std::type_identity_t<T> fill) {
    FixedArray(chunk, member.data(), N, fill);
  }

  void Object(int32_t chunk, TCatalogBaseItem& member);
  // A nested catalog; Clear leaves it holding IDs 1..clearCount.
  void Object(int32_t chunk, TCatalog& member, uint32_t clearCount = 0);

  // A chunk handled by the record's ReadCustomChunk / WriteCustomChunk.
  void Custom(int32_t chunk);

 private:
  template <class T>
  static constexpr EStorage StorageOf() {
    static_assert(sizeof(T) <= 4, "integer chunks hold at most 32 bits");
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? EStorage::I8 : EStorage::U8;
    if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? EStorage::I16 : EStorage::U16;
    return std::is_signed_v<T> ? EStorage::I32 : EStorage::U32;
  }
  template <class T>
  void FixedArray(int32_t chunk, T* first, size_t count, T fill) {
    if (mode_ == EMode::Clear) {
      for (size_t i = 0; i < count; ++i) first[i] = fill;
      return;
    }
    TCatalogVarData& d = Add(chunk, EVarKind::Fixed, first);
    d.Storage = StorageOf<T>();
    d.Size = static_cast<uint32_t>(count * sizeof(T));
  }
  TCatalogVarData& Add(int32_t chunk, EVarKind kind, void* pointer);

  EMode mode_;
  std::vector<TCatalogVarData>* rows_;
};

// Base of every record.
class TCatalogBaseItem {
 public:
  virtual ~TCatalogBaseItem() = default;

  // The chunk table (see the top of this file).
  virtual void DescribeField(TFieldTable& table) = 0;
  // Every field to its Clear value; nested records and catalogs are cleared.
  virtual void Clear();
  // Copy by writing the source and reading it back.
  void Assign(const TCatalogBaseItem& source);
  // Clear, then read chunks up to and including the end marker.
  virtual void LoadFromStream(TReader& reader);
  // Write every chunk that differs from its omission default, then 00.
  virtual void SaveToStream(TWriter& writer);

  // Convenience for tests and tools.
  TBytes Encode();
  void Decode(std::span<const uint8_t> bytes, std::string_view source = {});

 protected:
  TCatalogBaseItem() = default;
  TCatalogBaseItem(const TCatalogBaseItem&) = default;
  TCatalogBaseItem& operator=(const TCatalogBaseItem&) = default;

  // Hooks for the few records that need more than their table.
  virtual void AfterClear() {}
  // Called after the end marker was read; the reader names the file.
  virtual void AfterLoad(const TReader& /*reader*/) {}
  // Called before the chunks are written (refresh encoded copies of data).
  virtual void BeforeSave() {}
  // True leaves a listed chunk out of the written record.
  virtual bool SkipOnWrite(int32_t /*chunk*/) const { return false; }
  // Custom rows: the reader stands at the chunk's data; length is the chunk's
  // length; reading continues after the chunk whatever is consumed.
  virtual void ReadCustomChunk(int32_t /*chunk*/, TReader& /*reader*/, uint32_t /*length*/) {}
  // Write the whole chunk (ID, length, data) or nothing.
  virtual void WriteCustomChunk(int32_t /*chunk*/, TWriter& /*writer*/) {}

  // The table-driven parts of LoadFromStream / SaveToStream.
  void ReadChunks(TReader& reader);
  void WriteChunks(TWriter& writer);

 private:
  void ReadRow(const TCatalogVarData& row, TReader& reader, uint64_t position, uint32_t length);
  void WriteRow(const TCatalogVarData& row, TWriter& writer);
};

// A record with a 32-bit ID.
class TCatalogItem : public TCatalogBaseItem {
 public:
  int32_t ID = 0;
  virtual void SetID(int32_t id) { ID = id; }
};

// An ID-ordered list of items of one class; owns its items.
class TCatalog {
 public:
  using TFactory = std::unique_ptr<TCatalogItem> (*)();

  // Noun names the items in "not found" errors ("Actor 7 not found");
  // itemSize is what one item takes, counted against a decode budget.
  TCatalog(TFactory factory, std::string_view noun, size_t itemSize);
  virtual ~TCatalog() = default;
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;

  virtual void LoadItem(TCatalogItem& item, TReader& reader) { item.LoadFromStream(reader); }
  virtual void SaveItem(TCatalogItem& item, TWriter& writer) { item.SaveToStream(writer); }
  // Clear, then a copy of every source item under the same ID.
  virtual void Assign(const TCatalog& source);
  // Count, then per item its ID and record. On any error the list is left empty.
  // A count above MaxCount is a read error before any item is built.
  virtual void LoadFromStream(TReader& reader);
  virtual void SaveToStream(TWriter& writer);

  void Clear() { items_.clear(); }
  // The item with this ID, created in ID order when absent.
  TCatalogItem& Require(int32_t id);
  // A new item with ID one above the last (1 in an empty list).
  TCatalogItem& Append();
  // Removes the item; every later item's ID goes down by one.
  void Delete(int32_t id);
  size_t Count() const { return items_.size(); }
  TCatalogItem& ItemAt(size_t index) { return *items_.at(index); }
  const TCatalogItem& ItemAt(size_t index) const { return *items_.at(index); }
  TCatalogItem* Find(int32_t id);
  const TCatalogItem* Find(int32_t id) const;
  // Clear, then items 1..n.
  void SetCount(size_t n);
  int32_t LastID() const { return items_.empty() ? 0 : items_.back()->ID; }

  // The most items a file may give this list (no limit by default beyond the
  // bytes the data has). Lists whose items build large defaults set one, so
  // a small crafted file cannot make the reader build millions of them.
  uint32_t MaxCount() const { return maxCount_; }
  void SetMaxCount(uint32_t n) { maxCount_ = n; }

  const std::string& Noun() const { return noun_; }
  [[noreturn]] void RaiseNotFound(int32_t id) const;
  [[noreturn]] void RaiseIndexNotFound(size_t index) const;

  TBytes Encode();
  void Decode(std::span<const uint8_t> bytes, std::string_view source = {});

 protected:
  std::unique_ptr<TCatalogItem> Create(int32_t id) const;
  size_t LowerBound(int32_t id) const;
  // The item count that starts the list: fails when the bytes left cannot
  // hold that many items or when it is above MaxCount.
  uint32_t ReadItemCount(TReader& reader) const;
  // Gives the item a load fills for an ID read from the stream.
  using TItemSource = std::function<std::unique_ptr<TCatalogItem>(int32_t id)>;
  // The body of LoadFromStream with the items taken from source: count, then
  // per item its ID and record, kept in ID order (of repeated IDs the last one
  // read wins). Replaces the whole list; on any error the list is left empty.
  void LoadItems(TReader& reader, const TItemSource& source);

  std::vector<std::unique_ptr<TCatalogItem>> items_;

 private:
  TFactory factory_;
  std::string noun_;
  size_t itemSize_;
  uint32_t maxCount_ = UINT32_MAX;
};

// A catalog of items of class T with typed access.
template <class T>
class TCatalogOf : public TCatalog {
 public:
  explicit TCatalogOf(std::string_view noun) : TCatalog(&Make, noun, sizeof(T)) {}

  T& Require(int32_t id) { return static_cast<T&>(TCatalog::Require(id)); }
  T& Append() { return static_cast<T&>(TCatalog::Append()); }
  T& ItemAt(size_t index) { return static_cast<T&>(TCatalog::ItemAt(index)); }
  const T& ItemAt(size_t index) const { return static_cast<const T&>(TCatalog::ItemAt(index)); }
  T* Find(int32_t id) { return static_cast<T*>(TCatalog::Find(id)); }
  const T* Find(int32_t id) const { return static_cast<const T*>(TCatalog::Find(id)); }
  // Typed lookups: absent IDs and indexes raise ENotFoundError.
  T& ByID(int32_t id) {
    if (T* item = Find(id)) return *item;
    RaiseNotFound(id);
  }
  const T& ByID(int32_t id) const {
    if (const T* item = Find(id)) return *item;
    RaiseNotFound(id);
  }
  T& ByIndex(size_t index) {
    if (index >= Count()) RaiseIndexNotFound(index);
    return ItemAt(index);
  }
  const T& ByIndex(size_t index) const {
    if (index >= Count()) RaiseIndexNotFound(index);
    return ItemAt(index);
  }

  template <class Item, class Base>
  class TIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;
    explicit TIterator(Base it) : it_(it) {}
    Item& operator*() const { return static_cast<Item&>(**it_); }
    Item* operator->() const { return &**this; }
    TIterator& operator++() {
      ++it_;
      return *this;
    }
    TIterator operator++(int) {
      TIterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const TIterator& o) const { return it_ == o.it_; }

   private:
    Base it_;
  };
  using iterator = TIterator<T, std::vector<std::unique_ptr<TCatalogItem>>::iterator>;
  using const_iterator =
      TIterator<const T, std::vector<std::unique_ptr<TCatalogItem>>::const_iterator>;
  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  static std::unique_ptr<TCatalogItem> Make() { return std::make_unique<T>(); }
};

}  // namespace quorin
