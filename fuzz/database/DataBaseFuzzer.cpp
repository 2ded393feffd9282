// The whole database file: any input either loads or raises a read error;
// what loaded writes back and loads again, and from the second writing on the
// bytes no longer change (the save count aside, which every writing raises).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/DataBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto db = std::make_unique<quorin::TLcfDataBase>();
  db->Reset();
  try {
    db->ParseDatabase(std::span<const uint8_t>(data, size));
  } catch (const quorin::EQuorinError&) {
    return 0;
  }
  const quorin::TBytes written = db->Encode();
  db->Reset();
  db->ParseDatabase(written);
  const quorin::TBytes twice = db->Encode();
  db->Reset();
  db->ParseDatabase(twice);
  --db->System.SaveCount;
  if (db->Encode() != twice) __builtin_trap();
  return 0;
}
