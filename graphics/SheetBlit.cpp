// The board's sheet blits. Every call clips once, then runs one of four row
// loops (opaque, keyed, blended, keyed and blended) chosen outside the loop.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/Board.h"
#include "graphics/Sheet.h"

namespace quorin {

namespace {

enum class TBlitMode { Opaque, Keyed, Blend, KeyedBlend };

struct TBlitSetup {
  TBlitMode Mode;
  const uint16_t* Table;
  int A;  // source weight, 1..255, for the blending modes
  int K;  // destination weight, 257 - A
};

TBlitSetup SetupFor(const TKireloSheet& sheet) {
  const int opacity = std::clamp(sheet.Opacity, 0, 255);
  const bool blend = opacity <= 254;
  TBlitSetup s;
  s.Table = sheet.ColorTable.data();
  s.A = opacity + 1;
  s.K = 257 - s.A;
  if (blend)
    s.Mode = sheet.Transparent ? TBlitMode::KeyedBlend : TBlitMode::Blend;
  else
    s.Mode = sheet.Transparent ? TBlitMode::Keyed : TBlitMode::Opaque;
  return s;
}

inline uint16_t Blend565(uint16_t s, uint16_t d, int a, int k) {
  const int r = (a * (s >> 11) + k * (d >> 11)) >> 8;
  const int g = (a * ((s >> 5) & 63) + k * ((d >> 5) & 63)) >> 8;
  const int b = (a * (s & 31) + k * (d & 31)) >> 8;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

template <TBlitMode M>
inline void Put(uint16_t& d, uint8_t index, const TBlitSetup& s) {
  if constexpr (M == TBlitMode::Keyed || M == TBlitMode::KeyedBlend) {
    if (index == 0) return;
  }
  if constexpr (M == TBlitMode::Opaque || M == TBlitMode::Keyed)
    d = s.Table[index];
  else
    d = Blend565(s.Table[index], d, s.A, s.K);
}

// --- Unscaled rows ----------------------------------------------------------

void RowOpaque(uint16_t* __restrict d, const uint8_t* __restrict s, int n, const uint16_t* t) {
  // Four pixels per step: one index load and one store for four look-ups.
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t four;
    std::memcpy(&four, s + i, 4);
    const uint64_t out = uint64_t{t[four & 0xFF]} | (uint64_t{t[(four >> 8) & 0xFF]} << 16) |
                         (uint64_t{t[(four >> 16) & 0xFF]} << 32) | (uint64_t{t[four >> 24]} << 48);
    std::memcpy(d + i, &out, 8);
  }
  for (; i < n; ++i) d[i] = t[s[i]];
}

void RowKeyed(uint16_t* __restrict d, const uint8_t* __restrict s, int n, const uint16_t* t) {
  for (int i = 0; i < n; ++i)
    if (s[i] != 0) d[i] = t[s[i]];
}

void RowBlend(uint16_t* __restrict d, const uint8_t* __restrict s, int n, const uint16_t* t, int a,
              int k) {
  for (int i = 0; i < n; ++i) d[i] = Blend565(t[s[i]], d[i], a, k);
}

void RowKeyedBlend(uint16_t* __restrict d, const uint8_t* __restrict s, int n, const uint16_t* t,
                   int a, int k) {
  for (int i = 0; i < n; ++i)
    if (s[i] != 0) d[i] = Blend565(t[s[i]], d[i], a, k);
}

#if defined(__x86_64__)
// Eight pixels per step on processors with AVX2: one gather for the eight
// look-ups (the 16-bit table widened to 32 bits once per call), channel
// blending in 16-bit lanes (a * s + k * d never exceeds 257 * 63), index 0
// masked back to the board pixel when keyed. Same results as the row loops.
template <TBlitMode M>
__attribute__((target("avx2"))) void RowsAvx2(uint16_t* d, ptrdiff_t dPitch, const uint8_t* s,
                                              ptrdiff_t sPitch, int w, int h,
                                              const TBlitSetup& setup) {
  alignas(32) int32_t t[256];
  for (int i = 0; i < 256; i += 8)
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(t + i),
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(setup.Table + i))));
  const __m256i va = _mm256_set1_epi16(static_cast<int16_t>(setup.A));
  const __m256i vk = _mm256_set1_epi16(static_cast<int16_t>(setup.K));
  const __m256i m63 = _mm256_set1_epi16(63), m31 = _mm256_set1_epi16(31);
  auto mix = [&](__m256i sc, __m256i dc) __attribute__((target("avx2"))) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sc, va), _mm256_mullo_epi16(dc, vk)), 8);
  };
  for (int row = 0; row < h; ++row, d += dPitch, s += sPitch) {
    int i = 0;
    for (; i + 16 <= w; i += 16) {
      const __m128i idx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m256i lo = _mm256_i32gather_epi32(t, _mm256_cvtepu8_epi32(idx), 4);
      const __m256i hi = _mm256_i32gather_epi32(t, _mm256_cvtepu8_epi32(_mm_srli_si128(idx, 8)), 4);
      __m256i out = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
      if constexpr (M != TBlitMode::Opaque) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        if constexpr (M == TBlitMode::Blend || M == TBlitMode::KeyedBlend) {
          const __m256i r = mix(_mm256_srli_epi16(out, 11), _mm256_srli_epi16(dst, 11));
          const __m256i g = mix(_mm256_and_si256(_mm256_srli_epi16(out, 5), m63),
                                _mm256_and_si256(_mm256_srli_epi16(dst, 5), m63));
          const __m256i b = mix(_mm256_and_si256(out, m31), _mm256_and_si256(dst, m31));
          out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)),
                                b);
        }
        if constexpr (M == TBlitMode::Keyed || M == TBlitMode::KeyedBlend) {
          const __m256i zero =
              _mm256_cmpeq_epi16(_mm256_cvtepu8_epi16(idx), _mm256_setzero_si256());
          out = _mm256_blendv_epi8(out, dst, zero);
        }
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    for (; i < w; ++i) Put<M>(d[i], s[i], setup);
  }
}

// Plain and keyed look-ups, 64 per step, on processors with AVX-512 byte
// permutes (index 0 masked out of the store when keyed): the
// table is split into its low and high bytes, each looked up from four
// registers by two two-source permutes and a select on index bit 7.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <bool Keyed>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void RowsLookUpVbmi(
    uint16_t* d, ptrdiff_t dPitch, const uint8_t* s, ptrdiff_t sPitch, int w, int h,
    const uint16_t* table) {
  alignas(64) uint8_t low[256], high[256];
  for (int i = 0; i < 256; ++i) {
    low[i] = static_cast<uint8_t>(table[i]);
    high[i] = static_cast<uint8_t>(table[i] >> 8);
  }
  const __m512i l0 = _mm512_load_si512(low), l1 = _mm512_load_si512(low + 64);
  const __m512i l2 = _mm512_load_si512(low + 128), l3 = _mm512_load_si512(low + 192);
  const __m512i h0 = _mm512_load_si512(high), h1 = _mm512_load_si512(high + 64);
  const __m512i h2 = _mm512_load_si512(high + 128), h3 = _mm512_load_si512(high + 192);
  // Unpacking interleaves within 128-bit lanes; these put the words back in order.
  const __m512i first = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
  const __m512i second = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
  for (int row = 0; row < h; ++row, d += dPitch, s += sPitch) {
    int i = 0;
    for (; i + 64 <= w; i += 64) {
      const __m512i idx = _mm512_loadu_si512(s + i);
      const __mmask64 top = _mm512_movepi8_mask(idx);
      const __m512i lo = _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(l0, idx, l1),
                                                _mm512_permutex2var_epi8(l2, idx, l3));
      const __m512i hi = _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(h0, idx, h1),
                                                _mm512_permutex2var_epi8(h2, idx, h3));
      const __m512i a = _mm512_unpacklo_epi8(lo, hi), b = _mm512_unpackhi_epi8(lo, hi);
      const __m512i words0 = _mm512_permutex2var_epi64(a, first, b);
      const __m512i words1 = _mm512_permutex2var_epi64(a, second, b);
      if constexpr (Keyed) {
        const __mmask64 drawn = _mm512_test_epi8_mask(idx, idx);
        _mm512_mask_storeu_epi16(d + i, static_cast<__mmask32>(drawn), words0);
        _mm512_mask_storeu_epi16(d + i + 32, static_cast<__mmask32>(drawn >> 32), words1);
      } else {
        _mm512_storeu_si512(d + i, words0);
        _mm512_storeu_si512(d + i + 32, words1);
      }
    }
    for (; i < w; ++i)
      if (!Keyed || s[i] != 0) d[i] = table[s[i]];
  }
}
#pragma GCC diagnostic pop

bool vectorBlits = true;

bool HasVbmi() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// --- Helpers -----------------------------------------------------------------

// A double coordinate as an int, safe for values far outside any board
// (limited so that sums of a few of them cannot overflow).
int ToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -268435456.0, 268435455.0));
}

// A truncated 16.16 fixed-point value; far-off values wrap like 32-bit
// integers would (they never land inside a sheet).
uint32_t Fixed(double value) {
  if (std::isnan(value)) return 0x80000000u;
  return static_cast<uint32_t>(
      static_cast<int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

int RoundEven(double value) {
  return ToInt(std::nearbyint(value));
}

// Column maps of the scaled blits; grown once, reused by every call.
std::vector<int>& ColumnScratch() {
  thread_local std::vector<int> scratch;
  return scratch;
}

// For destination columns [first, last) of a stretch from source start s0 and
// extent sw to destination start d0 and extent dw: the source column of each,
// then the part whose source lies inside [0, limit). Returns false when empty.
bool MapAxis(int64_t s0, int64_t sw, int64_t d0, int64_t dw, int64_t& first, int64_t& last,
             int64_t limit) {
  auto source = [&](int64_t d) { return s0 + (d - d0) * sw / dw; };
  while (first < last && source(first) < 0) ++first;
  while (first < last && source(last - 1) >= limit) --last;
  return first < last;
}

template <TBlitMode M>
void StretchRows(TKireloBoard& board, const TKireloSheet& sheet, const TBlitSetup& s,
                 const int* columns, int x0, int x1, int64_t y0, int64_t y1, int64_t srcTop,
                 int64_t srcHeight, int64_t destTop, int64_t destHeight) {
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* src =
        sheet.ScanLine(static_cast<int>(srcTop + (y - destTop) * srcHeight / destHeight));
    uint16_t* d = board.ScanLine(static_cast<int>(y));
    for (int x = x0; x < x1; ++x) Put<M>(d[x], src[columns[x - x0]], s);
  }
}

template <TBlitMode M>
void RotateRows(TKireloBoard& board, const TKireloSheet& sheet, const TBlitSetup& s,
                const TRect& box, const TRect& inside, double x, double y, double c, double sn,
                double zoom, double pivotX, double pivotY, const TRect& source) {
  const uint32_t du = Fixed(c * 65536 / zoom);
  const uint32_t dv = Fixed(-sn * 65536 / zoom);
  const double x0 = box.Left;
  for (int row = box.Top; row < box.Bottom; ++row) {
    uint32_t u = Fixed((((x0 - x) * c + (row - y) * sn) / zoom + pivotX + source.Left) * 65536);
    uint32_t v = Fixed(((-sn * (x0 - x) + (row - y) * c) / zoom + pivotY + source.Top) * 65536);
    uint16_t* d = board.ScanLine(row);
    for (int col = box.Left; col < box.Right; ++col, u += du, v += dv) {
      const int su = static_cast<int>(u >> 16), sv = static_cast<int>(v >> 16);
      if (su < inside.Left || su >= inside.Right || sv < inside.Top || sv >= inside.Bottom)
        continue;
      Put<M>(d[col], sheet.ScanLine(sv)[su], s);
    }
  }
}

template <TBlitMode M>
void WaveRows(TKireloBoard& board, const TKireloSheet& sheet, const TBlitSetup& s,
              const int* columns, int drawnWidth, int left, int top, int drawnHeight, int boxHeight,
              int srcTop, int srcHeight, double zoom, int amplitude, int period, int phase) {
  const int rowFirst = std::max(0, -top);
  const int rowLast = std::min(drawnHeight, board.Height() - top);
  for (int q = rowFirst; q < rowLast; ++q) {
    const int64_t srcRow =
        srcTop + std::min<int64_t>(srcHeight - 1, int64_t{srcHeight} * q / boxHeight);
    if (srcRow < 0 || srcRow >= sheet.Height()) continue;
    const int64_t step = int64_t{srcHeight} * q * 256 / drawnHeight / period;
    const int angle = static_cast<int>(((phase + step) % 256 + 256) % 256);
    const int shift = ToInt(std::trunc(zoom * amplitude * KireloSin(angle)));
    const uint8_t* src = sheet.ScanLine(static_cast<int>(srcRow));
    uint16_t* d = board.ScanLine(top + q);
    const int64_t start = int64_t{left} + shift;
    const int first = static_cast<int>(std::clamp<int64_t>(-start, 0, drawnWidth));
    const int last = static_cast<int>(std::clamp<int64_t>(board.Width() - start, 0, drawnWidth));
    for (int i = first; i < last; ++i) {
      if (columns[i] < 0) continue;
      Put<M>(d[start + i], src[columns[i]], s);
    }
  }
}

// Calls body.template operator()<Mode>() for the sheet's mode.
template <typename Body>
void Dispatch(TBlitMode mode, Body&& body) {
  switch (mode) {
    case TBlitMode::Opaque:
      body.template operator()<TBlitMode::Opaque>();
      break;
    case TBlitMode::Keyed:
      body.template operator()<TBlitMode::Keyed>();
      break;
    case TBlitMode::Blend:
      body.template operator()<TBlitMode::Blend>();
      break;
    case TBlitMode::KeyedBlend:
      body.template operator()<TBlitMode::KeyedBlend>();
      break;
  }
}

}  // namespace

void SetVectorBlits(bool enabled) {
#if defined(__x86_64__)
  vectorBlits = enabled;
#else
  (void)enabled;
#endif
}

void TKireloBoard::Draw(int x, int y, TKireloSheet& sheet, const TRect& source) {
  sheet.SetBrightness(brightness_);
  TClippedCopy c;
  if (!ClipCopy(source, sheet.Width(), sheet.Height(), x, y, width_, height_, c)) return;
  const TBlitSetup s = SetupFor(sheet);
#if defined(__x86_64__)
  if (vectorBlits && c.W >= 16 && c.H >= 8 && HasAvx2()) {
    uint16_t* d = ScanLine(c.Dy) + c.Dx;
    const uint8_t* src = sheet.ScanLine(c.Sy) + c.Sx;
    if (s.Mode == TBlitMode::Opaque && c.W >= 64 && HasVbmi())
      RowsLookUpVbmi<false>(d, width_, src, sheet.Width(), c.W, c.H, s.Table);
    else if (s.Mode == TBlitMode::Keyed && c.W >= 64 && HasVbmi())
      RowsLookUpVbmi<true>(d, width_, src, sheet.Width(), c.W, c.H, s.Table);
    else
      Dispatch(s.Mode,
               [&]<TBlitMode M>() { RowsAvx2<M>(d, width_, src, sheet.Width(), c.W, c.H, s); });
    return;
  }
#endif
  for (int row = 0; row < c.H; ++row) {
    uint16_t* d = ScanLine(c.Dy + row) + c.Dx;
    const uint8_t* src = sheet.ScanLine(c.Sy + row) + c.Sx;
    switch (s.Mode) {
      case TBlitMode::Opaque:
        RowOpaque(d, src, c.W, s.Table);
        break;
      case TBlitMode::Keyed:
        RowKeyed(d, src, c.W, s.Table);
        break;
      case TBlitMode::Blend:
        RowBlend(d, src, c.W, s.Table, s.A, s.K);
        break;
      case TBlitMode::KeyedBlend:
        RowKeyedBlend(d, src, c.W, s.Table, s.A, s.K);
        break;
    }
  }
}

void TKireloBoard::StretchDraw(const TRect& dest, TKireloSheet& sheet, const TRect& source) {
  sheet.SetBrightness(brightness_);
  const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
  const int64_t sw = int64_t{source.Right} - source.Left;
  const int64_t sh = int64_t{source.Bottom} - source.Top;
  if (dw == sw && dh == sh) {
    Draw(dest.Left, dest.Top, sheet, source);
    return;
  }
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Only destination pixels on the board whose source pixel lies inside the
  // sheet are drawn; each maps through the whole rectangles.
  int64_t x0 = std::max<int64_t>(dest.Left, 0), x1 = std::min<int64_t>(dest.Right, width_);
  int64_t y0 = std::max<int64_t>(dest.Top, 0), y1 = std::min<int64_t>(dest.Bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  if (!MapAxis(source.Left, sw, dest.Left, dw, x0, x1, sheet.Width())) return;
  if (!MapAxis(source.Top, sh, dest.Top, dh, y0, y1, sheet.Height())) return;
  const TBlitSetup s = SetupFor(sheet);
  std::vector<int>& columns = ColumnScratch();
  columns.resize(static_cast<size_t>(x1 - x0));
  for (int64_t x = x0; x < x1; ++x)
    columns[static_cast<size_t>(x - x0)] =
        static_cast<int>(source.Left + (x - dest.Left) * sw / dw);
  Dispatch(s.Mode, [&]<TBlitMode M>() {
    StretchRows<M>(*this, sheet, s, columns.data(), static_cast<int>(x0), static_cast<int>(x1), y0,
                   y1, source.Top, sh, dest.Top, dh);
  });
}

void TKireloBoard::ZoomDraw(double x, double y, TKireloSheet& sheet, const TRect& source,
                            double pivotX, double pivotY, double zoom) {
  if (zoom == 1.0) {
    Draw(RoundEven(x - pivotX), RoundEven(y - pivotY), sheet, source);
    return;
  }
  const TRect dest{RoundEven(x - zoom * pivotX), RoundEven(y - zoom * pivotY),
                   RoundEven(x + zoom * pivotX), RoundEven(y + zoom * pivotY)};
  StretchDraw(dest, sheet, source);
}

void TKireloBoard::RotateDraw(double x, double y, TKireloSheet& sheet, const TRect& source,
                              double pivotX, double pivotY, int angle, double zoom) {
  if (!(zoom > 0)) return;
  sheet.SetBrightness(brightness_);
  const double sn = KireloSin(angle), c = KireloCos(angle);
  const double w = source.Width(), h = source.Height();
  const int tlx = ToInt(std::trunc(x - zoom * (pivotX * c - pivotY * sn)));
  const int tly = ToInt(std::trunc(y - zoom * (pivotX * sn + pivotY * c)));
  const int wx = ToInt(std::trunc(zoom * w * c)), wy = ToInt(std::trunc(zoom * w * sn));
  const int hx = ToInt(std::trunc(-zoom * h * sn)), hy = ToInt(std::trunc(zoom * h * c));
  const int xs[4] = {tlx, tlx + wx, tlx + hx, tlx + hx + wx};
  const int ys[4] = {tly, tly + wy, tly + hy, tly + hy + wy};
  const TRect box{std::max(*std::min_element(xs, xs + 4), 0),
                  std::max(*std::min_element(ys, ys + 4), 0),
                  std::min(*std::max_element(xs, xs + 4), width_),
                  std::min(*std::max_element(ys, ys + 4), height_)};
  if (box.Left >= box.Right || box.Top >= box.Bottom) return;
  // Source pixels are read only inside both the source rectangle and the sheet.
  const TRect inside{std::max(source.Left, 0), std::max(source.Top, 0),
                     std::min(source.Right, sheet.Width()),
                     std::min(source.Bottom, sheet.Height())};
  if (inside.Left >= inside.Right || inside.Top >= inside.Bottom) return;
  const TBlitSetup s = SetupFor(sheet);
  Dispatch(s.Mode, [&]<TBlitMode M>() {
    RotateRows<M>(*this, sheet, s, box, inside, x, y, c, sn, zoom, pivotX, pivotY, source);
  });
}

void TKireloBoard::WaveDraw(int x, int y, TKireloSheet& sheet, const TRect& source, int halfWidth,
                            int halfHeight, int amplitude, int period, int phase, double zoom) {
  if (period <= 0 || !(zoom > 0)) return;
  sheet.SetBrightness(brightness_);
  // Pictures stay far below these sizes; beyond them nothing is drawn rather
  // than columns allocated for pixels that could never reach the board.
  constexpr int kLimit = 1 << 20;
  const int hw = ToInt(std::trunc(halfWidth * zoom)), hh = ToInt(std::trunc(halfHeight * zoom));
  const int sw = source.Width(), sh = source.Height();
  const int drawnWidth = ToInt(std::trunc(zoom * sw)), drawnHeight = ToInt(std::trunc(zoom * sh));
  if (std::abs(int64_t{x}) > kLimit || std::abs(int64_t{y}) > kLimit || hw > kLimit ||
      hh > kLimit || drawnWidth > kLimit || drawnHeight > kLimit)
    return;
  const int left = x - hw, right = x + hw, top = y - hh, bottom = y + hh;
  if (left >= right || top >= bottom || sw <= 0 || sh <= 0 || drawnWidth <= 0 || drawnHeight <= 0)
    return;
  const TBlitSetup s = SetupFor(sheet);
  std::vector<int>& columns = ColumnScratch();
  columns.resize(static_cast<size_t>(drawnWidth));
  for (int i = 0; i < drawnWidth; ++i) {
    const int64_t col =
        source.Left + std::min<int64_t>(sw - 1, int64_t{sw} * i / (int64_t{right} - left));
    columns[static_cast<size_t>(i)] = col >= 0 && col < sheet.Width() ? static_cast<int>(col) : -1;
  }
  Dispatch(s.Mode, [&]<TBlitMode M>() {
    WaveRows<M>(*this, sheet, s, columns.data(), drawnWidth, left, top, drawnHeight, bottom - top,
                source.Top, sh, zoom, amplitude, period, phase);
  });
}

}  // namespace quorin
