/*
 * Holds the program-wide start-up values in one object that is created on the first call to
 * Globals().
 */
#include "base/ProgramGlobals.h"

namespace quorin {

TProgramGlobals& Globals() {
  static TProgramGlobals globals;
  return globals;
}

}  // namespace quorin
