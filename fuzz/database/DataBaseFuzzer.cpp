// The whole database file: any input either loads or raises a read error;
// what loaded writes back and loads again.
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
  return 0;
}
