/*
 * Holds the shared random generator, created with seed 0 on first use.
 */
#include "base/Random.h"

namespace quorin {

TRandom& GlobalRandom() {
  static TRandom generator;
  return generator;
}

}  // namespace quorin
