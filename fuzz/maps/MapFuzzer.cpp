// The map file: loads or raises a read error; a loaded map has layers of its
// own size, answers looping cell lookups anywhere and writes back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "maps/Map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto map = std::make_unique<quorin::TLcfMap>();
  try {
    map->Parse(std::span<const uint8_t>(data, size), "Map0001.lmu");
  } catch (const quorin::EQuorinError&) {
    return 0;
  }
  if (map->Lower.Width() != map->Width || map->Upper.Height() != map->Height) __builtin_trap();
  const int64_t probes[] = {-1, 0, 1, -1000000007, 4000000000LL, map->Width, -map->Height};
  for (int64_t x : probes)
    for (int64_t y : probes) {
      map->Lower.CellAt(x, y);
      map->Upper.CellAt(y, x);
    }
  const quorin::TBytes written = map->EncodeFile();
  map->Parse(written);
  return 0;
}
