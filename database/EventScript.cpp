#include "database/EventScript.h"

#include <algorithm>

#include "storage/DecodeBudget.h"

namespace quorin {

namespace {

// Skips one variable-length number; false when the data ends inside it.
bool SkipNumber(std::span<const uint8_t> data, size_t& at, uint64_t* value = nullptr) {
  uint64_t v = 0;
  while (at < data.size()) {
    const uint8_t b = data[at++];
    v = (v << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      if (value) *value = v;
      return true;
    }
  }
  return false;
}

// How many lines the rest of the data holds, counted without decoding them,
// so that the list is allocated once. A cut-off line counts too (reading it
// then fails). Every line takes at least four bytes, so the room asked for
// stays within 16 times the data, below any decode budget.
size_t CountLines(std::span<const uint8_t> data) {
  size_t lines = 0, at = 0;
  while (at < data.size()) {
    ++lines;
    uint64_t textLength = 0, count = 0;
    if (!SkipNumber(data, at) || !SkipNumber(data, at) || !SkipNumber(data, at, &textLength)) break;
    if (textLength > data.size() - at) break;
    at += static_cast<size_t>(textLength);
    if (!SkipNumber(data, at, &count)) break;
    for (uint64_t i = 0; i < count; ++i)
      if (!SkipNumber(data, at)) return lines;
  }
  return lines;
}

}  // namespace

void TLcfEventScriptList::Decode(TReader& reader) {
  lines_.clear();
  const uint64_t at = std::min<uint64_t>(reader.Position(), reader.Size());
  lines_.reserve(CountLines(reader.Data().subspan(static_cast<size_t>(at))));
  try {
    while (!reader.AtEnd()) {
      TLcfEventScriptLine& line = lines_.emplace_back();
      line.Code = reader.ReadVarInt();
      line.Indent = reader.ReadVarInt();
      line.Text = reader.ReadCountedString();
      // Every parameter takes at least one byte.
      const uint32_t count = reader.ReadCount(1);
      line.Params.resize(count);
      for (uint32_t i = 0; i < count; ++i) line.Params[i] = reader.ReadVarInt();
      TDecodeBudget::Spend(sizeof line + line.Text.size() + sizeof(int32_t) * count);
      TDecodeBudget::Check(reader);
    }
  } catch (...) {
    lines_.clear();
    throw;
  }
}

void TLcfEventScriptList::Decode(std::span<const uint8_t> bytes, std::string_view source,
                                 uint64_t origin) {
  TReader reader(bytes, source, origin);
  Decode(reader);
}

void TLcfEventScriptList::Encode(TWriter& writer) const {
  for (const TLcfEventScriptLine& line : lines_) {
    writer.WriteVarInt(line.Code);
    writer.WriteVarInt(line.Indent);
    writer.WriteCountedString(line.Text);
    writer.WriteVarInt(static_cast<uint32_t>(line.Params.size()));
    for (int32_t p : line.Params) writer.WriteVarInt(p);
  }
}

TBytes TLcfEventScriptList::Encode() const {
  TWriter writer;
  Encode(writer);
  return writer.Take();
}

void TLcfEventScriptList::CopyFrom(const TLcfEventScriptList& other) {
  if (&other == this) return;
  const TBytes bytes = other.Encode();
  Decode(bytes);
}

}  // namespace quorin
