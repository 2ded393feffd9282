/*
 * Serves sine and cosine, with 256 steps to a full turn, from tables filled once on the first
 * call.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "graphics/Sheet.h"

namespace quorin {

namespace {

struct TTrigTables {
  std::array<double, 256> Sin{};
  std::array<double, 256> Cos{};
  TTrigTables() {
    for (int i = 0; i < 256; ++i) {
      Sin[i] = std::sin(i * std::numbers::pi / 128);
      Cos[i] = std::cos(i * std::numbers::pi / 128);
    }
  }
};

const TTrigTables& Tables() {
  static const TTrigTables tables;
  return tables;
}

}  // namespace

// The mask wraps angles of either sign: -1 reads entry 255 and 256 reads entry 0.
double KireloSin(int angle) {
  return Tables().Sin[static_cast<unsigned>(angle) & 255u];
}
double KireloCos(int angle) {
  return Tables().Cos[static_cast<unsigned>(angle) & 255u];
}

}  // namespace quorin
