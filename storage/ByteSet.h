#pragma once
// Small helpers over raw byte buffers: little-endian numbers and byte sets
// (one byte per ID, ID 1 first, as actor, class, state, attribute, terrain and
// rank sets are stored).
#include <algorithm>
#include <cstdint>
#include <span>

#include "storage/Stream.h"

namespace quorin {

// Entry i of a buffer of unsigned 16-bit little-endian numbers; 0 outside.
inline uint16_t LittleU16At(std::span<const uint8_t> bytes, int64_t index) {
  if (index < 0 || static_cast<uint64_t>(index) >= bytes.size() / 2) return 0;
  const size_t at = static_cast<size_t>(index) * 2;
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Entry i of a buffer of 32-bit little-endian numbers; 0 outside.
inline uint32_t LittleU32At(std::span<const uint8_t> bytes, int64_t index) {
  if (index < 0 || static_cast<uint64_t>(index) >= bytes.size() / 4) return 0;
  const size_t at = static_cast<size_t>(index) * 4;
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Sets entry i, growing the buffer with zeros when needed.
inline void SetLittleU16(TBytes& bytes, size_t index, uint16_t value) {
  if (bytes.size() < (index + 1) * 2) bytes.resize((index + 1) * 2, 0);
  bytes[index * 2] = static_cast<uint8_t>(value);
  bytes[index * 2 + 1] = static_cast<uint8_t>(value >> 8);
}

inline TBytes LittleU16Buffer(std::span<const uint16_t> values) {
  TBytes out;
  out.reserve(values.size() * 2);
  for (uint16_t v : values) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}

// True when the ID lies inside the set: 1 <= id <= min(count, buffer length).
inline bool ByteSetHasEntry(std::span<const uint8_t> set, int64_t count, int64_t id) {
  const int64_t size = static_cast<int64_t>(set.size());
  return id >= 1 && id <= std::min(count, size);
}

// The byte of an ID inside the set, or `outside` for an ID outside it.
inline uint8_t ByteSetValue(std::span<const uint8_t> set, int64_t count, int64_t id,
                            uint8_t outside) {
  return ByteSetHasEntry(set, count, id) ? set[static_cast<size_t>(id - 1)] : outside;
}

// True when the ID is inside the set and its byte is non-zero.
inline bool ByteSetContains(std::span<const uint8_t> set, int64_t count, int64_t id) {
  return ByteSetValue(set, count, id, 0) != 0;
}

// Sets the byte of an ID (1 or more), growing the buffer with `fill`.
inline void ByteSetPut(TBytes& set, int64_t id, uint8_t value, uint8_t fill = 0) {
  if (id < 1) return;
  if (set.size() < static_cast<uint64_t>(id)) set.resize(static_cast<size_t>(id), fill);
  set[static_cast<size_t>(id - 1)] = value;
}

}  // namespace quorin
