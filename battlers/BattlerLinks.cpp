/*
 * Keeps one program-wide set of links, built on first call.
 */
#include "battlers/BattlerLinks.h"

namespace quorin {

TBattlerLinks& BattlerLinks() {
  static TBattlerLinks links;
  return links;
}

}  // namespace quorin
