/*
 * Creates the shared links on first use and returns them.
 */
#include "world/WorldLinks.h"

namespace quorin {

TWorldLinks& WorldLinks() {
  static TWorldLinks instance;
  return instance;
}

}  // namespace quorin
