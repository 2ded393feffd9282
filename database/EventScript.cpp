#include "database/EventScript.h"

#include "storage/DecodeBudget.h"

namespace quorin {

void TLcfEventScriptList::Decode(TReader& reader) {
  lines_.clear();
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
