// The map tree file: loads or raises a read error; a loaded tree answers its
// inheritance walks and encounter lookups and writes back.
#include <cstddef>
#include <cstdint>

#include "maps/MapTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorin::TLcfMapTree tree;
  try {
    tree.Parse(std::span<const uint8_t>(data, size), "Quorin_RT.lmt");
  } catch (const quorin::EQuorinError&) {
    if (tree.Count() != 0) __builtin_trap();
    return 0;
  }
  for (const quorin::TLcfMapTreeItem& entry : tree) {
    tree.InheritedMusic(entry.ID);
    tree.InheritedBackdrop(entry.ID);
    tree.InheritedPermission(entry.ID, quorin::ETreePermission::Save);
    tree.EncounterTroops(entry.ID, 3, 4);
  }
  quorin::TLcfMapTree back;
  back.Parse(tree.EncodeFile());
  return 0;
}
