#include "world/GameServices.h"

namespace quorin {

TGameServices& GameServices() {
  static TGameServices instance;
  return instance;
}

}  // namespace quorin
