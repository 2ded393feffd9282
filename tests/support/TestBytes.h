/*
 * Appends integers, raw bytes, counted strings and chunks to one writer through chained calls,
 * then hands out the accumulated bytes as a copy or a view.
 */
#pragma once
// Hand-built file bytes for the map tests.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "storage/Stream.h"

namespace quorin::test {

class TBytesOf {
 public:
  TBytesOf& Int(uint32_t v) {
    w_.WriteVarInt(v);
    return *this;
  }
  TBytesOf& Raw(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) w_.WriteByte(b);
    return *this;
  }
  TBytesOf& Text(std::string_view s) {
    w_.WriteCountedString(s);
    return *this;
  }
  // Chunk ID, length, then the bytes.
  TBytesOf& Chunk(uint32_t id, const TBytes& data) {
    w_.WriteVarInt(id);
    // The length comes from the finished data, so a nested record must be complete, its End()
    // included, before it is passed in.
    w_.WriteVarInt(static_cast<uint32_t>(data.size()));
    w_.WriteBytes(data);
    return *this;
  }
  TBytesOf& IntChunk(uint32_t id, int32_t v) {
    w_.WriteVarInt(id);
    w_.WriteVarInt(v, true);
    return *this;
  }
  // The zero stands where the next chunk ID would be, which ends the record.
  TBytesOf& End() { return Raw({0}); }
  TBytes Bytes() const { return w_.Data(); }
  operator TBytes() const { return w_.Data(); }
  // A span owns nothing: use it while this builder lives and before appending more.
  operator std::span<const uint8_t>() const { return w_.Data(); }

 private:
  TWriter w_;
};

}  // namespace quorin::test
