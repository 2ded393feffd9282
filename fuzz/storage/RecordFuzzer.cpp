// One record with every kind of chunk, then a catalog of such records: any
// input either reads or raises a read error; what was read writes back, and
// from the second writing on the bytes no longer change. (The first may:
// a field whose write-omission default differs from its Clear value is left
// out at that default and reads back as the Clear value.)
#include <cstddef>
#include <cstdint>

#include "fuzz/storage/FuzzRecord.h"

namespace {

template <class T>
void RoundTrip(T& object, std::span<const uint8_t> bytes) {
  try {
    object.Decode(bytes, "record");
  } catch (const quorin::EReadError&) {
    return;
  }
  object.Decode(object.Encode());
  const quorin::TBytes twice = object.Encode();
  object.Decode(twice);
  if (object.Encode() != twice) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  quorin::fuzz::TFuzzRecord record;
  RoundTrip(record, bytes);
  quorin::fuzz::TFuzzLeaves list;
  RoundTrip(list, bytes);
  return 0;
}
