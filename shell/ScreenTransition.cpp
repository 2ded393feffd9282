// The screen transitions of the scene base: 41 steps that bring the new
// picture in (showing) or the black picture (erasing). Block, stripe and
// blind types copy only what changes each step and keep copying while frames
// are skipped, so they always end on the complete picture; the moving types
// redraw the whole screen and skip that while late.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/AssetLookup.h"
#include "base/Random.h"
#include "shell/Scene.h"

namespace quorin {

namespace {

// Steps run from 0 to 40, so the moving types end exactly on the screen's edge: 6 * 40 = 240 lines
// and 8 * 40 = 320 columns.
constexpr int kSteps = 41;
// Blocks of 4 x 4 pixels, 80 across and 60 down, cover the 320 x 240 screen.
constexpr int kBlocks = 80 * 60;

// Sine of k 256ths of a full turn.
double Sine256(int k) {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = std::sin(i * std::numbers::pi / 128);
    return t;
  }();
  // The mask wraps k into one turn, so 256 reads the same entry as 0. Entry 64 is a quarter turn,
  // where the sine is 1.
  return table[static_cast<size_t>(k & 255)];
}

// Copies the part (sx, sy, w, h) of from to (dx, dy) of to, clipped.
void CopyPart(TKireloBoard& to, int dx, int dy, const TKireloBoard& from, int sx, int sy, int w,
              int h) {
  // Several transitions compute sizes that shrink to zero at one end, such as 240 - 6 * i at step
  // 40.
  if (w <= 0 || h <= 0) return;
  to.CopyBoard(dx, dy, RectOf(sx, sy, w, h), from);
}

// Stretches source rectangle (sx, sy, w, h) of from over the whole of to,
// nearest pixel. An empty rectangle draws nothing.
void StretchToScreen(TKireloBoard& to, const TKireloBoard& from, int sx, int sy, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const int dw = to.Width();
  const int dh = to.Height();
  for (int y = 0; y < dh; ++y) {
    const int srcY = sy + static_cast<int>(static_cast<int64_t>(y) * h / dh);
    const uint16_t* src = from.ScanLine(srcY);
    uint16_t* dst = to.ScanLine(y);
    for (int x = 0; x < dw; ++x)
      dst[x] = src[sx + static_cast<int>(static_cast<int64_t>(x) * w / dw)];
  }
}

// The order in which types 1 to 3 copy their 4 x 4 blocks.
void PrepareBlockOrder(int type, std::array<int32_t, kBlocks>& order) {
  // Swapping entries keeps the list a permutation, so each block is still copied exactly once, in
  // whatever order.
  for (int k = 0; k < kBlocks; ++k) order[k] = type == transition::BlocksUp ? kBlocks - 1 - k : k;
  if (type == transition::Dissolve) {
    for (int p = 0; p < kBlocks; ++p) std::swap(order[p], order[Random(kBlocks)]);
  } else {
    // Blocks trade places with others up to about ten rows away, which gives a ragged edge that
    // still travels in one direction. The bounds keep the partner in the table: at p = 3999 a
    // random number below 1600 gives at most 4798.
    for (int p = 800; p < 4000; ++p) std::swap(order[p], order[p - 800 + Random(1600)]);
  }
}

}  // namespace

// Instant presents once and waits for no frame. Fade has its own loops and picks one by
// brightness: a lit board blends from the old picture to the new, a darker one is faded in. The
// remaining types share the step loop, where each is drawn by either StepCopies or StepRedraw and
// ignored by the other.
void TLcfScene::RunTransition(bool showing, int type) {
  TKireloBoard& board = display_.Board();
  if (type == transition::Instant) {
    board.CopyBoard(0, 0, newPicture_.GetRect(), newPicture_);
    display_.Present();
    return;
  }
  if (type == transition::Fade) {
    if (!showing) {
      FadeOut(3);
    } else if (board.Brightness() > 99) {
      CrossFade();
    } else {
      FadeIn(3);
    }
    return;
  }
  std::array<int32_t, kBlocks> blocks{};
  if (type >= transition::Dissolve && type <= transition::BlocksUp) PrepareBlockOrder(type, blocks);
  for (int i = 0; i < kSteps; ++i) {
    StepCopies(showing, type, i, blocks);
    if (!Late()) {
      StepRedraw(showing, type, i);
      display_.Present();
    }
    display_.WaitFrame();
  }
}

// Each step adds to what earlier steps left on the board, so nothing else may redraw the board
// between steps.
void TLcfScene::StepCopies(bool showing, int type, int i,
                           const std::array<int32_t, kBlocks>& blocks) {
  TKireloBoard& d = display_.Board();
  const TKireloBoard& n = newPicture_;
  switch (type) {
    case transition::Dissolve:
    case transition::BlocksDown:
    case transition::BlocksUp:
      // 40 steps of 120 blocks use up all 4800; step 40 would read past the end of the table.
      if (i < 40) {
        for (int p = 120 * i; p < 120 * i + 120; ++p) {
          // Block 163, for example, is column 3 of row 2 and lands at x = 12, y = 8.
          const int x = (blocks[p] % 80) * 4;
          const int y = (blocks[p] / 80) * 4;
          CopyPart(d, x, y, n, x, y, 4, 4);
        }
      }
      break;
    case transition::Blinds:
      for (int k = 0; k < 60; ++k) {
        // Each band of 8 lines gains one line every five steps, from its bottom up when showing
        // and from its top down when erasing. All eight are in place from step 35.
        const int y = showing ? 8 * k + 7 - i / 5 : 8 * k + i / 5;
        CopyPart(d, 0, y, n, 0, y, 320, 1);
      }
      break;
    case transition::HorizontalStripes:
      CopyPart(d, 0, 6 * i, n, 0, 6 * i, 320, 3);
      CopyPart(d, 0, 237 - 6 * i, n, 0, 237 - 6 * i, 320, 3);
      break;
    case transition::VerticalStripes:
      CopyPart(d, 8 * i, 0, n, 8 * i, 0, 4, 240);
      CopyPart(d, 316 - 8 * i, 0, n, 316 - 8 * i, 0, 4, 240);
      break;
    case transition::BorderToCentre:
      CopyPart(d, 0, 3 * i, n, 0, 3 * i, 320, 3);
      CopyPart(d, 0, 240 - 3 * i, n, 0, 240 - 3 * i, 320, 3);
      CopyPart(d, 4 * i, 0, n, 4 * i, 0, 4, 240);
      CopyPart(d, 320 - 4 * i, 0, n, 320 - 4 * i, 0, 4, 240);
      break;
    case transition::CentreToBorder:
      // The rectangle grows around the screen's centre: at step 10 it is 80 x 60 pixels at (120,
      // 90), at step 40 the whole screen.
      CopyPart(d, 160 - 4 * i, 120 - 3 * i, n, 160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i);
      break;
    default:
      break;
  }
}

// Each case builds the picture from i and the two snapshots alone, without relying on the previous
// step, which is why steps can be skipped.
void TLcfScene::StepRedraw(bool showing, int type, int i) {
  TKireloBoard& d = display_.Board();
  const TKireloBoard& o = oldPicture_;
  const TKireloBoard& n = newPicture_;
  switch (type) {
    case transition::ScrollUp:
      CopyPart(d, 0, -6 * i, o, 0, 0, 320, 240);
      CopyPart(d, 0, 240 - 6 * i, n, 0, 0, 320, 240);
      break;
    case transition::ScrollDown:
      CopyPart(d, 0, 6 * i - 240, n, 0, 0, 320, 240);
      CopyPart(d, 0, 6 * i, o, 0, 0, 320, 240);
      break;
    case transition::ScrollLeft:
      CopyPart(d, -8 * i, 0, o, 0, 0, 320, 240);
      CopyPart(d, 320 - 8 * i, 0, n, 0, 0, 320, 240);
      break;
    case transition::ScrollRight:
      CopyPart(d, 8 * i - 320, 0, n, 0, 0, 320, 240);
      CopyPart(d, 8 * i, 0, o, 0, 0, 320, 240);
      break;
    case transition::VerticalSplit:
      if (showing) {
        CopyPart(d, 0, 3 * i - 120, n, 0, 0, 320, 120);
        CopyPart(d, 0, 240 - 3 * i, n, 0, 120, 320, 120);
        CopyPart(d, 0, 3 * i, o, 0, 3 * i, 320, 240 - 6 * i);
      } else {
        CopyPart(d, 0, -3 * i, o, 0, 0, 320, 120);
        CopyPart(d, 0, 120 + 3 * i, o, 0, 120, 320, 120);
        CopyPart(d, 0, 120 - 3 * i, n, 0, 120 - 3 * i, 320, 6 * i);
      }
      break;
    case transition::HorizontalSplit:
      if (showing) {
        CopyPart(d, 4 * i - 160, 0, n, 0, 0, 160, 240);
        CopyPart(d, 320 - 4 * i, 0, n, 160, 0, 160, 240);
        CopyPart(d, 4 * i, 0, o, 4 * i, 0, 320 - 8 * i, 240);
      } else {
        CopyPart(d, -4 * i, 0, o, 0, 0, 160, 240);
        CopyPart(d, 160 + 4 * i, 0, o, 160, 0, 160, 240);
        CopyPart(d, 160 - 4 * i, 0, n, 160 - 4 * i, 0, 8 * i, 240);
      }
      break;
    case transition::Quarters:
      if (showing) {
        // The full picture goes down first because the four quarters are laid over it.
        CopyPart(d, 0, 0, o, 0, 0, 320, 240);
        CopyPart(d, 4 * i - 160, 3 * i - 120, n, 0, 0, 160, 120);
        CopyPart(d, 320 - 4 * i, 3 * i - 120, n, 160, 0, 160, 120);
        CopyPart(d, 4 * i - 160, 240 - 3 * i, n, 0, 120, 160, 120);
        CopyPart(d, 320 - 4 * i, 240 - 3 * i, n, 160, 120, 160, 120);
      } else {
        CopyPart(d, 0, 0, n, 0, 0, 320, 240);
        CopyPart(d, -4 * i, -3 * i, o, 0, 0, 160, 120);
        CopyPart(d, 160 + 4 * i, -3 * i, o, 160, 0, 160, 120);
        CopyPart(d, -4 * i, 120 + 3 * i, o, 0, 120, 160, 120);
        CopyPart(d, 160 + 4 * i, 120 + 3 * i, o, 160, 120, 160, 120);
      }
      break;
    case transition::Zoom:
      ZoomStep(showing, i);
      break;
    case transition::Mosaic:
      // The cell size runs from 41 down to 1 when showing and from 1 up to 41 when erasing. It
      // must not reach 0, since MosaicFrame divides by it.
      MosaicFrame(showing ? n : o, showing ? 41 - i : i + 1);
      break;
    case transition::Waver:
      WaveFrame(showing ? n : o, showing ? 41 - i : i + 1);
      break;
    default:
      break;
  }
}

void TLcfScene::ZoomStep(bool showing, int i) {
  int cx = 160;
  int cy = 120;
  ZoomCentre(cx, cy);
  const int m = 40 - i;
  TKireloBoard& d = display_.Board();
  if (showing) {
    // The point looked at glides from the zoom centre to the middle of the screen as the window
    // grows. With cx = 40 it is 40 at step 0, 80 at step 20 and 160 at step 40.
    const int px = (2 * m * cx + 160 * i) / (80 - i);
    const int py = (120 * i + 2 * m * (cy - 8)) / (80 - i);
    // Keeps the window inside the source picture, as StretchToScreen does not check its rectangle
    // against the source.
    const int x = Clamp(px - 4 * i, 0, 320 - 8 * i);
    const int y = Clamp(py - 3 * i, 0, 240 - 6 * i);
    StretchToScreen(d, newPicture_, x, y, 8 * i, 6 * i);
  } else {
    // The same path backwards: the point starts at the middle and ends on the zoom centre while
    // the window shrinks to nothing.
    const int px = (2 * i * cx + 160 * m) / (i + 40);
    const int py = (2 * i * (cy - 8) + 120 * m) / (i + 40);
    const int x = Clamp(px + 4 * i - 160, 0, 8 * i);
    const int y = Clamp(py - 120 + 3 * i, 0, 6 * i);
    StretchToScreen(d, oldPicture_, x, y, 320 - 8 * i, 240 - 6 * i);
  }
}

void TLcfScene::CrossFade() {
  TKireloBoard& d = display_.Board();
  for (int i = 0; i < kSteps; ++i) {
    if (!Late()) {
      const int e = static_cast<int>(std::trunc(6.4 * i));
      const uint32_t h = static_cast<uint32_t>(256 - e);
      // The weights add up to 257, so that both ends are exact after the shift by 8: step 0 gives
      // the old pixel, and at step 40 a full 31 becomes 257 * 31 >> 8 = 31. The fields of 5, 6 and
      // 5 bits are blended separately so that none carries into its neighbour.
      const uint32_t g = 257 - h;
      for (int y = 0; y < 240; ++y) {
        const uint16_t* op = oldPicture_.ScanLine(y);
        const uint16_t* np = newPicture_.ScanLine(y);
        uint16_t* dp = d.ScanLine(y);
        for (int x = 0; x < 320; ++x) {
          const uint32_t a = op[x];
          const uint32_t b = np[x];
          const uint32_t r = (h * (a >> 11) + g * (b >> 11)) >> 8;
          const uint32_t gr = (h * ((a >> 5) & 63) + g * ((b >> 5) & 63)) >> 8;
          const uint32_t bl = (h * (a & 31) + g * (b & 31)) >> 8;
          dp[x] = static_cast<uint16_t>((r << 11) | (gr << 5) | bl);
        }
      }
      display_.Present();
    }
    display_.WaitFrame();
  }
  input_.Flush();
}

void TLcfScene::MosaicFrame(const TKireloBoard& source, int a) {
  TKireloBoard& d = display_.Board();
  // A new random offset for each frame shifts the cell grid, so the cells jitter as they change
  // size.
  const int b = Random(static_cast<uint32_t>(a));
  const int half = a / 2;
  std::array<int, 320> columns{};
  // All pixels of a cell read the same source column. With a = 8 and b = 0, columns 4 to 11 read
  // column 4, while 0 to 3 would read -4 and are clamped to 0. With a = 1 the picture is
  // unchanged.
  for (int x = 0; x < 320; ++x) columns[x] = Clamp(a * ((b + half + x) / a) - half, 0, 319);
  for (int y = 0; y < 240; ++y) {
    const uint16_t* src = source.ScanLine(Clamp(a * ((b + half + y) / a) - half, 0, 239));
    uint16_t* dst = d.ScanLine(y);
    for (int x = 0; x < 320; ++x) dst[x] = src[columns[x]];
  }
}

void TLcfScene::WaveFrame(const TKireloBoard& source, int a) {
  TKireloBoard& d = display_.Board();
  for (int y = 0; y < 240; ++y) {
    // The shift repeats every 32 lines and stays within 2 * a pixels, at most 82 for the sizes
    // used here, so the copies below stay inside the row. For y = 0 and a = 4 it is 8: the row
    // moves left by 8 and its last 8 pixels turn black.
    const int s = static_cast<int>(std::trunc(Sine256((8 * y + 16 * a) % 256) * 2 * a));
    const uint16_t* src = source.ScanLine(y);
    uint16_t* dst = d.ScanLine(y);
    if (s >= 0) {
      std::copy(src + s, src + 320, dst);
      std::fill(dst + 320 - s, dst + 320, uint16_t{0});
    } else {
      // Here s is negative, so dst - s lies to the right of dst: the row moves right and the gap
      // on its left turns black.
      std::fill(dst, dst - s, uint16_t{0});
      std::copy(src, src + 320 + s, dst - s);
    }
  }
}

}  // namespace quorin
