#pragma once
// The direction numberings of the field and the small integer helpers that
// positions need. Every numbering has its own converter here so that no
// caller mixes them up:
//   character  0 up, 1 right, 2 down, 3 left, 4 up-right, 5 down-right,
//              6 down-left, 7 up-left
//   edge       tile passability bits: 0 down, 1 left, 2 right, 3 up, 4 none
//   keypad     the input's Dir4: 2 down, 4 left, 6 right, 8 up, 0 none
//   transfer   0 keep, 1 up, 2 right, 3 down, 4 left
//   random     Random(4): 0 up, 1 right, 2 left, 3 down
#include <cstdint>

namespace quorin {

namespace dir {
inline constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;
inline constexpr int kUpRight = 4, kDownRight = 5, kDownLeft = 6, kUpLeft = 7;
}  // namespace dir

namespace edge {
inline constexpr int kDown = 0, kLeft = 1, kRight = 2, kUp = 3, kNone = 4;
}  // namespace edge

// Floor division and modulo (the result of FloorMod has the sign of b).
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t FloorMod(int64_t a, int64_t b) {
  const int64_t m = a % b;
  return (m != 0 && ((m < 0) != (b < 0))) ? m + b : m;
}

// Horizontal and vertical unit steps of a character direction (y grows
// downward); 0, 0 for anything else.
constexpr int DirectionDx(int d) {
  switch (d) {
    case dir::kRight:
    case dir::kUpRight:
    case dir::kDownRight:
      return 1;
    case dir::kLeft:
    case dir::kDownLeft:
    case dir::kUpLeft:
      return -1;
    default:
      return 0;
  }
}
constexpr int DirectionDy(int d) {
  switch (d) {
    case dir::kUp:
    case dir::kUpRight:
    case dir::kUpLeft:
      return -1;
    case dir::kDown:
    case dir::kDownRight:
    case dir::kDownLeft:
      return 1;
    default:
      return 0;
  }
}
constexpr bool IsDiagonal(int d) {
  return d >= 4 && d <= 7;
}

// The passability edge crossed when leaving a square toward (dx, dy), for
// neighbours on one axis; edge::kNone otherwise.
constexpr int EdgeToward(int dx, int dy) {
  if (dx == 0 && dy == 1) return edge::kDown;
  if (dx == -1 && dy == 0) return edge::kLeft;
  if (dx == 1 && dy == 0) return edge::kRight;
  if (dx == 0 && dy == -1) return edge::kUp;
  return edge::kNone;
}
// The edge a straight character direction leaves through (kNone for diagonals).
constexpr int EdgeOfDirection(int d) {
  return EdgeToward(DirectionDx(d), DirectionDy(d));
}

// The input's keypad direction as a character direction; -1 for none.
constexpr int DirectionFromKeypad(int keypad) {
  switch (keypad) {
    case 2:
      return dir::kDown;
    case 4:
      return dir::kLeft;
    case 6:
      return dir::kRight;
    case 8:
      return dir::kUp;
    default:
      return -1;
  }
}

// A transfer command's direction as a character direction; -1 keeps it.
constexpr int DirectionFromTransfer(int transfer) {
  switch (transfer) {
    case 1:
      return dir::kUp;
    case 2:
      return dir::kRight;
    case 3:
      return dir::kDown;
    case 4:
      return dir::kLeft;
    default:
      return -1;
  }
}

// A draw of Random(4) as a character direction.
constexpr int DirectionFromRandom(int draw) {
  switch (draw) {
    case 0:
      return dir::kUp;
    case 1:
      return dir::kRight;
    case 2:
      return dir::kLeft;
    default:
      return dir::kDown;
  }
}

// Quarter and half turns of a straight direction; any other value gives down.
constexpr int TurnRight(int d) {
  return d >= 0 && d <= 3 ? (d + 1) % 4 : dir::kDown;
}
constexpr int TurnLeft(int d) {
  return d >= 0 && d <= 3 ? (d + 3) % 4 : dir::kDown;
}
constexpr int TurnAround(int d) {
  return d >= 0 && d <= 3 ? (d + 2) % 4 : dir::kDown;
}

// Halves go to the even neighbour.
constexpr int64_t RoundHalfEvenDiv(int64_t a, int64_t b) {
  const int64_t q = FloorDiv(a, b);
  const int64_t r2 = 2 * (a - q * b);
  if (r2 > b || (r2 == b && (q % 2 != 0))) return q + 1;
  return q;
}

}  // namespace quorin
