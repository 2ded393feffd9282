/*
 * Keeps the program's one set of services and names those not yet handed over.
 */
#include "world/GameServices.h"

namespace quorin {

std::string TGameServices::Missing() const {
  std::string missing;
  NoteMissing(missing, Audio, Platform, Messages, Movies);
  return missing;
}

TGameServices& GameServices() {
  static TGameServices instance;
  return instance;
}

}  // namespace quorin
