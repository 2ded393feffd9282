#pragma once
// Byte streams of the tagged record encoding: a bounds-checked reader over a
// byte buffer and a growable writer, both with the variable-length integer
// (big-endian groups of 7 bits, bit 7 set on every byte but the last).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace quorin {

using TBytes = std::vector<uint8_t>;

// Reading past the end of the data, a length that does not fit in the bytes
// left, or a count that cannot be real. Keeps where it happened.
class EReadError : public EQuorinError {
 public:
  EReadError(std::string source, uint64_t offset, std::string what);
  const std::string& Source() const { return source_; }
  uint64_t Offset() const { return offset_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string source_;
  uint64_t offset_;
  std::string reason_;
};

// A file that is not of the expected type (wrong signature).
class EInvalidFileError : public EReadError {
 public:
  using EReadError::EReadError;
};

// Number of bytes WriteVarInt uses for a value (1 to 5).
constexpr int VarIntSize(uint32_t value) {
  int n = 1;
  while (n < 5 && (value >> (7 * n)) != 0) ++n;
  return n;
}

// Reader over bytes it does not own; the bytes must outlive it. Positions are
// 64-bit so that position + length never wraps; a position may lie beyond the
// end (after skipping a chunk whose length runs past it), then the next read
// fails.
class TReader {
 public:
  TReader() = default;
  // Source names the file in error messages; Origin is the offset of the first
  // byte within that file (for buffers decoded out of a larger file).
  explicit TReader(std::span<const uint8_t> data, std::string_view source = {},
                   uint64_t origin = 0);

  uint64_t Position() const { return pos_; }
  void Seek(uint64_t position) { pos_ = position; }
  uint64_t Size() const { return data_.size(); }
  bool AtEnd() const { return pos_ >= data_.size(); }
  // Bytes between the position and the end (0 when beyond the end).
  uint64_t Left() const { return AtEnd() ? 0 : data_.size() - pos_; }
  std::span<const uint8_t> Data() const { return data_; }
  const std::string& Source() const { return source_; }
  uint64_t Origin() const { return origin_; }

  // Unsigned 32-bit; extra high bits of an over-long number are lost.
  uint32_t ReadVarUInt() {
    uint64_t pos = pos_;
    const uint64_t size = data_.size();
    uint32_t value = 0;
    for (;;) {
      if (pos >= size) Fail("unexpected end of data in a number");
      const uint8_t b = data_[pos++];
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) break;
    }
    pos_ = pos;
    return value;
  }
  int32_t ReadVarInt() { return static_cast<int32_t>(ReadVarUInt()); }
  uint8_t ReadByte() {
    if (pos_ >= data_.size()) Fail("unexpected end of data");
    return data_[pos_++];
  }
  // The next n bytes; fails before anything is allocated when fewer are left.
  std::span<const uint8_t> ReadSpan(uint64_t n);
  void ReadBytes(uint64_t n, TBytes& out);
  void ReadString(uint64_t n, std::string& out);
  // Variable-length length, then that many bytes.
  std::string ReadCountedString();
  // A count of things that take at least minBytes each: fails when the bytes
  // left cannot hold that many.
  uint32_t ReadCount(uint32_t minBytes);
  void Skip(uint64_t n) { pos_ += n; }

  // While it lives, the reader's data ends at `end` (or at its own end when
  // that is nearer), so what lies inside a chunk cannot read past the chunk:
  // without it, chunks that overlap what a nested list read before could make
  // the same bytes be read again and again.
  class TBound {
   public:
    TBound(TReader& reader, uint64_t end) : reader_(reader), saved_(reader.data_) {
      if (end < saved_.size()) reader_.data_ = saved_.first(static_cast<size_t>(end));
    }
    ~TBound() { reader_.data_ = saved_; }
    TBound(const TBound&) = delete;
    TBound& operator=(const TBound&) = delete;

   private:
    TReader& reader_;
    std::span<const uint8_t> saved_;
  };

  // Raises EReadError at the current position (in file offsets).
  [[noreturn]] void Fail(std::string_view what) const;
  [[noreturn]] void FailAt(uint64_t position, std::string_view what) const;
  // A reader over part of this one's data that reports offsets of this file.
  TReader Sub(uint64_t position, uint64_t length) const;

 private:
  std::span<const uint8_t> data_;
  uint64_t pos_ = 0;
  std::string source_;
  uint64_t origin_ = 0;
};

class TWriter {
 public:
  // With-count-byte: the byte count first (as a chunk length), then the number.
  void WriteVarInt(uint32_t value, bool withCount = false);
  void WriteVarInt(int32_t value, bool withCount = false) {
    WriteVarInt(static_cast<uint32_t>(value), withCount);
  }
  void WriteByte(uint8_t b) { data_.push_back(b); }
  void WriteBytes(std::span<const uint8_t> bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
  }
  void WriteBytes(std::string_view bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  void WriteCountedString(std::string_view s);
  uint64_t Position() const { return data_.size(); }
  const TBytes& Data() const { return data_; }
  TBytes Take() { return std::move(data_); }
  void Clear() { data_.clear(); }

 private:
  TBytes data_;
};

// Integer stream helpers under the names the file formats use.
inline uint32_t ReadVarInt(TReader& r) {
  return r.ReadVarUInt();
}
inline void WriteVarInt(TWriter& w, uint32_t value, bool withCount = false) {
  w.WriteVarInt(value, withCount);
}
inline std::string ReadCountedString(TReader& r) {
  return r.ReadCountedString();
}
inline void WriteCountedString(TWriter& w, std::string_view s) {
  w.WriteCountedString(s);
}

}  // namespace quorin
