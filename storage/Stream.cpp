/*
 * Decodes and encodes the bytes of records, checking lengths against the data left before anything
 * is copied. Byte and string reads go through ReadSpan, which alone advances over their data.
 * Failures end in FailAt, which adds the origin so that the offset fits the enclosing file. The
 * writer only appends, so a length must be written before its data.
 */
#include "storage/Stream.h"

namespace quorin {

namespace {

std::string FormatReadError(const std::string& source, uint64_t offset, const std::string& what) {
  std::string text = source.empty() ? std::string("data") : source;
  text += ": read error at byte ";
  text += std::to_string(offset);
  text += ": ";
  text += what;
  return text;
}

}  // namespace

// The base is built before the members, so the message is formatted before source and what are
// moved from.
EReadError::EReadError(std::string source, uint64_t offset, std::string what)
    : EQuorinError(FormatReadError(source, offset, what)),
      source_(std::move(source)),
      offset_(offset),
      reason_(std::move(what)) {}

TReader::TReader(std::span<const uint8_t> data, std::string_view source, uint64_t origin)
    : data_(data), source_(source), origin_(origin) {}

std::span<const uint8_t> TReader::ReadSpan(uint64_t n) {
  // Comparing with Left() instead of adding n to pos_ keeps a huge n from wrapping.
  if (n > Left()) Fail("length " + std::to_string(n) + " runs past the end of the data");
  const auto out = data_.subspan(static_cast<size_t>(pos_), static_cast<size_t>(n));
  pos_ += n;
  return out;
}

void TReader::ReadBytes(uint64_t n, TBytes& out) {
  const auto bytes = ReadSpan(n);
  out.assign(bytes.begin(), bytes.end());
}

void TReader::ReadString(uint64_t n, std::string& out) {
  const auto bytes = ReadSpan(n);
  out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string TReader::ReadCountedString() {
  const uint64_t at = pos_;
  const uint32_t n = ReadVarUInt();
  // ReadSpan would also refuse this, but would report the position after the length instead of
  // where it starts.
  if (n > Left()) FailAt(at, "text length " + std::to_string(n) + " runs past the end of the data");
  std::string s;
  ReadString(n, s);
  return s;
}

// With minBytes 2 and 9 bytes left, a count of 4 passes and 5 fails.
uint32_t TReader::ReadCount(uint32_t minBytes) {
  const uint64_t at = pos_;
  const uint32_t n = ReadVarUInt();
  // n * minBytes > Left(), without a division (64 bits cannot overflow).
  if (uint64_t{n} * minBytes > Left())
    FailAt(at, "count " + std::to_string(n) + " is larger than the data can hold");
  return n;
}

void TReader::Fail(std::string_view what) const {
  FailAt(pos_, what);
}

void TReader::FailAt(uint64_t position, std::string_view what) const {
  throw EReadError(source_, origin_ + position, std::string(what));
}

TReader TReader::Sub(uint64_t position, uint64_t length) const {
  const uint64_t size = data_.size();
  // Both ends are clamped, so an overlong range gives a shorter reader, not an error: of 10 bytes,
  // Sub(8, 5) covers 2.
  const uint64_t start = position < size ? position : size;
  const uint64_t n = length < size - start ? length : size - start;
  return TReader(data_.subspan(static_cast<size_t>(start), static_cast<size_t>(n)), source_,
                 origin_ + start);
}

void TWriter::WriteVarInt(uint32_t value, bool withCount) {
  const int count = VarIntSize(value);
  if (withCount) data_.push_back(static_cast<uint8_t>(count));
  for (int n = count - 1; n >= 1; --n)
    data_.push_back(static_cast<uint8_t>(((value >> (7 * n)) & 0x7F) | 0x80));
  data_.push_back(static_cast<uint8_t>(value & 0x7F));
}

void TWriter::WriteCountedString(std::string_view s) {
  WriteVarInt(static_cast<uint32_t>(s.size()));
  WriteBytes(s);
}

}  // namespace quorin
