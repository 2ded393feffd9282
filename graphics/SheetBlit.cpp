// The board's sheet blits. Every call clips once, then runs one of four row
// loops (opaque, keyed, blended, keyed and blended) chosen outside the loop,
// in AVX2 where the processor has it. Unscaled blits read the sheet's kept
// screen colours, so drawing an unchanged sheet is a copy; the stretched,
// turned and waved blits first gather each board row's colours and keys.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/BlitPath.h"
#include "graphics/Board.h"
#include "graphics/Sheet.h"

namespace quorin {

namespace {

enum class TBlitMode { Opaque, Keyed, Blend, KeyedBlend };

// One blit's rows: source colours onto board pixels. In the keyed modes a
// zero key (index 0, or a pixel outside the source) leaves the board pixel;
// the blended modes weigh source and board A : K out of 256 (A + K = 257).
struct TRows {
  uint16_t* Dest = nullptr;
  ptrdiff_t DestPitch = 0;
  const uint16_t* Colours = nullptr;
  ptrdiff_t ColourPitch = 0;
  const uint8_t* Keys = nullptr;
  ptrdiff_t KeyPitch = 0;
  int Width = 0, Height = 0;
  int A = 256, K = 1;
};

struct TBlend {
  TBlitMode Mode;
  int A;  // source weight, 1..255, for the blending modes
  int K;  // board weight, 257 - A
};

inline TBlend BlendOf(const TKireloSheet& sheet) {
  const int opacity = std::clamp(sheet.Opacity, 0, 255);
  TBlend b{TBlitMode::Opaque, opacity + 1, 256 - opacity};
  if (opacity <= 254)
    b.Mode = sheet.Transparent ? TBlitMode::KeyedBlend : TBlitMode::Blend;
  else
    b.Mode = sheet.Transparent ? TBlitMode::Keyed : TBlitMode::Opaque;
  return b;
}

// The same blit with every pixel going through its key.
TBlitMode Keyed(TBlitMode mode) {
  return mode == TBlitMode::Opaque  ? TBlitMode::Keyed
         : mode == TBlitMode::Blend ? TBlitMode::KeyedBlend
                                    : mode;
}

// --- Row loops -------------------------------------------------------------------
//
// Each loop works a step of pixels at a time. A row that does not end on a
// whole step takes one more step ending at the row's end; that step is worked
// out from the board before the row is touched and stored last, so the pixels
// it shares with the step before get the same values.

constexpr bool IsKeyed(TBlitMode m) {
  return m == TBlitMode::Keyed || m == TBlitMode::KeyedBlend;
}
constexpr bool IsBlend(TBlitMode m) {
  return m == TBlitMode::Blend || m == TBlitMode::KeyedBlend;
}

// Narrow rows are copied with fixed-size moves that may overlap (a pixel
// copied twice is the same pixel); wide ones through memcpy.
inline void CopyRow(uint16_t* d, const uint16_t* c, int w) {
  if (w >= 64) {
    std::memcpy(d, c, static_cast<size_t>(w) * sizeof(uint16_t));
  } else if (w >= 16) {
    for (int i = 0; i < w - 16; i += 16) std::memcpy(d + i, c + i, 32);
    std::memcpy(d + w - 16, c + w - 16, 32);
  } else if (w >= 8) {
    std::memcpy(d, c, 16);
    std::memcpy(d + w - 8, c + w - 8, 16);
  } else if (w >= 4) {
    std::memcpy(d, c, 8);
    std::memcpy(d + w - 4, c + w - 4, 8);
  } else {
    for (int i = 0; i < w; ++i) d[i] = c[i];
  }
}

// The row loops keep the rows' numbers in locals: pixel stores (memcpy may
// write anything) would otherwise make the compiler read them again.
void CopyRows(const TRows& r) {
  const int w = r.Width, h = r.Height;
  const ptrdiff_t destPitch = r.DestPitch, colourPitch = r.ColourPitch;
  uint16_t* d = r.Dest;
  const uint16_t* c = r.Colours;
  for (int y = 0; y < h; ++y, d += destPitch, c += colourPitch) CopyRow(d, c, w);
}

// Four pixels in the 16-bit lanes of one word: each channel's a * s + k * d
// stays below 257 * 64, so no lane carries into the next.
inline uint64_t Blend4(uint64_t s, uint64_t d, uint64_t a, uint64_t k) {
  constexpr uint64_t m5 = 0x001F001F001F001F, m6 = 0x003F003F003F003F;
  const uint64_t r = ((((s >> 11) & m5) * a + ((d >> 11) & m5) * k) >> 8) & m5;
  const uint64_t g = ((((s >> 5) & m6) * a + ((d >> 5) & m6) * k) >> 8) & m6;
  const uint64_t b = (((s & m5) * a + (d & m5) * k) >> 8) & m5;
  return (r << 11) | (g << 5) | b;
}

// One pixel by the blit's rules (rows too short for a step).
template <TBlitMode M>
inline void Pixel1(uint16_t& d, uint16_t c, uint8_t key, int a, int k) {
  if (IsKeyed(M) && key == 0) return;
  d = IsBlend(M)
          ? static_cast<uint16_t>(Blend4(c, d, static_cast<uint64_t>(a), static_cast<uint64_t>(k)))
          : c;
}

// All-ones 16-bit lanes where the four keys are not zero, without branches:
// bit 7 of each byte of (key & 0x7F) + 0x7F, or of the key, is set exactly
// when the key is not zero; those four bits then move to bits 0, 16, 32, 48.
inline uint64_t DrawnLanes(const uint8_t* keys) {
  uint32_t four;
  std::memcpy(&four, keys, 4);
  const uint32_t set = ((((four & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | four) >> 7) & 0x01010101u;
  uint64_t x = (set & 0x0101u) | (uint64_t{set >> 16} << 32);
  x = (x | (x << 8)) & 0x0001000100010001ull;
  return x * 0xFFFF;
}

template <TBlitMode M>
inline uint64_t Step4(const uint16_t* c, const uint16_t* d, const uint8_t* keys, uint64_t a,
                      uint64_t k) {
  uint64_t s4, d4;
  std::memcpy(&s4, c, 8);
  std::memcpy(&d4, d, 8);
  uint64_t out = IsBlend(M) ? Blend4(s4, d4, a, k) : s4;
  if constexpr (IsKeyed(M)) {
    const uint64_t drawn = DrawnLanes(keys);
    out = (out & drawn) | (d4 & ~drawn);
  }
  return out;
}

template <TBlitMode M>
void RowsScalar(const TRows& r) {
  const int wa = r.A, wk = r.K;
  const uint64_t a = static_cast<uint64_t>(wa), k = static_cast<uint64_t>(wk);
  const int w = r.Width, h = r.Height;
  const ptrdiff_t destPitch = r.DestPitch, colourPitch = r.ColourPitch, keyPitch = r.KeyPitch;
  uint16_t* d = r.Dest;
  const uint16_t* c = r.Colours;
  const uint8_t* keys = r.Keys;  // read in the keyed modes only
  for (int y = 0; y < h; ++y, d += destPitch, c += colourPitch, keys += keyPitch) {
    if (w < 4) {
      for (int i = 0; i < w; ++i) Pixel1<M>(d[i], c[i], IsKeyed(M) ? keys[i] : 1, wa, wk);
      continue;
    }
    const int last = w - 4;
    const uint64_t tail = Step4<M>(c + last, d + last, keys + last, a, k);
    for (int i = 0; i < last; i += 4) {
      const uint64_t out = Step4<M>(c + i, d + i, keys + i, a, k);
      std::memcpy(d + i, &out, 8);
    }
    std::memcpy(d + last, &tail, 8);
  }
}

#if defined(__x86_64__)
// --- AVX2: sixteen pixels a step (eight in rows narrower than sixteen) ---------

#define QUORIN_AVX2 __attribute__((target("avx2")))

// Channels blended in 16-bit lanes (a * s + k * d never exceeds 257 * 63).
QUORIN_AVX2 inline __m256i Blend16(__m256i s, __m256i d, __m256i a, __m256i k) {
  const __m256i m6 = _mm256_set1_epi16(63), m5 = _mm256_set1_epi16(31);
  auto mix = [&](__m256i sc, __m256i dc) QUORIN_AVX2 {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sc, a), _mm256_mullo_epi16(dc, k)),
                             8);
  };
  const __m256i r = mix(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11));
  const __m256i g = mix(_mm256_and_si256(_mm256_srli_epi16(s, 5), m6),
                        _mm256_and_si256(_mm256_srli_epi16(d, 5), m6));
  const __m256i b = mix(_mm256_and_si256(s, m5), _mm256_and_si256(d, m5));
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

QUORIN_AVX2 inline __m128i Blend8(__m128i s, __m128i d, __m128i a, __m128i k) {
  const __m128i m6 = _mm_set1_epi16(63), m5 = _mm_set1_epi16(31);
  auto mix = [&](__m128i sc, __m128i dc) QUORIN_AVX2 {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sc, a), _mm_mullo_epi16(dc, k)), 8);
  };
  const __m128i r = mix(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11));
  const __m128i g =
      mix(_mm_and_si128(_mm_srli_epi16(s, 5), m6), _mm_and_si128(_mm_srli_epi16(d, 5), m6));
  const __m128i b = mix(_mm_and_si128(s, m5), _mm_and_si128(d, m5));
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

template <TBlitMode M>
QUORIN_AVX2 inline __m256i Step16(const uint16_t* c, const uint16_t* d, const uint8_t* keys,
                                  __m256i a, __m256i k) {
  const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
  if constexpr (IsBlend(M)) out = Blend16(out, dst, a, k);
  if constexpr (IsKeyed(M)) {
    const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys));
    const __m256i skip = _mm256_cvtepi8_epi16(_mm_cmpeq_epi8(key, _mm_setzero_si128()));
    out = _mm256_blendv_epi8(out, dst, skip);
  }
  return out;
}

template <TBlitMode M>
QUORIN_AVX2 inline __m128i Step8(const uint16_t* c, const uint16_t* d, const uint8_t* keys,
                                 __m128i a, __m128i k) {
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
  if constexpr (IsBlend(M)) out = Blend8(out, dst, a, k);
  if constexpr (IsKeyed(M)) {
    const __m128i key = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keys));
    const __m128i skip = _mm_cvtepi8_epi16(_mm_cmpeq_epi8(key, _mm_setzero_si128()));
    out = _mm_blendv_epi8(out, dst, skip);
  }
  return out;
}

// Four pixels in the low half of a register (rows of four to seven pixels).
template <TBlitMode M>
QUORIN_AVX2 inline __m128i Step4Avx2(const uint16_t* c, const uint16_t* d, const uint8_t* keys,
                                     __m128i a, __m128i k) {
  const __m128i dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
  __m128i out = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
  if constexpr (IsBlend(M)) out = Blend8(out, dst, a, k);
  if constexpr (IsKeyed(M)) {
    int32_t four;
    std::memcpy(&four, keys, 4);
    const __m128i key = _mm_cvtsi32_si128(four);
    const __m128i skip = _mm_cvtepi8_epi16(_mm_cmpeq_epi8(key, _mm_setzero_si128()));
    out = _mm_blendv_epi8(out, dst, skip);
  }
  return out;
}

template <TBlitMode M>
QUORIN_AVX2 void RowsAvx2(const TRows& r) {
  const int wa = r.A, wk = r.K;
  const __m256i a16 = _mm256_set1_epi16(static_cast<int16_t>(wa));
  const __m256i k16 = _mm256_set1_epi16(static_cast<int16_t>(wk));
  const __m128i a8 = _mm256_castsi256_si128(a16), k8 = _mm256_castsi256_si128(k16);
  const int w = r.Width, h = r.Height;
  const ptrdiff_t destPitch = r.DestPitch, colourPitch = r.ColourPitch, keyPitch = r.KeyPitch;
  uint16_t* d = r.Dest;
  const uint16_t* c = r.Colours;
  const uint8_t* keys = r.Keys;  // read in the keyed modes only
  if (w == 16) {                 // a tile: one step a row
    for (int y = 0; y < h; ++y, d += destPitch, c += colourPitch, keys += keyPitch)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Step16<M>(c, d, keys, a16, k16));
    return;
  }
  for (int y = 0; y < h; ++y, d += destPitch, c += colourPitch, keys += keyPitch) {
    if (w >= 16) {
      const int last = w - 16;
      const __m256i tail = Step16<M>(c + last, d + last, keys + last, a16, k16);
      for (int i = 0; i < last; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            Step16<M>(c + i, d + i, keys + i, a16, k16));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last), tail);
    } else if (w >= 8) {
      const int last = w - 8;
      const __m128i tail = Step8<M>(c + last, d + last, keys + last, a8, k8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Step8<M>(c, d, keys, a8, k8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + last), tail);
    } else if (w >= 4) {
      const int last = w - 4;
      const __m128i tail = Step4Avx2<M>(c + last, d + last, keys + last, a8, k8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), Step4Avx2<M>(c, d, keys, a8, k8));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + last), tail);
    } else {
      for (int i = 0; i < w; ++i) Pixel1<M>(d[i], c[i], IsKeyed(M) ? keys[i] : 1, wa, wk);
    }
  }
}

#undef QUORIN_AVX2
#endif

void RunRows(TBlitMode mode, const TRows& r) {
#if defined(__x86_64__)
  if (CurrentBlitPath() == TBlitPath::Avx2) {
    switch (mode) {
      case TBlitMode::Opaque:
        RowsAvx2<TBlitMode::Opaque>(r);
        return;
      case TBlitMode::Keyed:
        RowsAvx2<TBlitMode::Keyed>(r);
        return;
      case TBlitMode::Blend:
        RowsAvx2<TBlitMode::Blend>(r);
        return;
      case TBlitMode::KeyedBlend:
        RowsAvx2<TBlitMode::KeyedBlend>(r);
        return;
    }
  }
#endif
  switch (mode) {
    case TBlitMode::Opaque:
      CopyRows(r);
      return;
    case TBlitMode::Keyed:
      RowsScalar<TBlitMode::Keyed>(r);
      return;
    case TBlitMode::Blend:
      RowsScalar<TBlitMode::Blend>(r);
      return;
    case TBlitMode::KeyedBlend:
      RowsScalar<TBlitMode::KeyedBlend>(r);
      return;
  }
}

// --- Turned rows -----------------------------------------------------------------

// The source positions along one board row of a turned blit: from the 16.16
// position (u, v), stepping (du, dv) per pixel with 32-bit wrap-around, each
// pixel's (u >> 16, v >> 16) packed as (v << 16 | u) when it lies inside the
// rectangle, kOutside when not. (Position (65535, 65535) could only lie inside
// a sheet of 4 G pixels, far beyond any image.)
constexpr uint32_t kOutside = 0xFFFFFFFF;

struct TTurnedRow {
  uint32_t U, V, Du, Dv;
  uint32_t Left, Top, Width, Height;  // the inside rectangle, not empty
};

void TurnedPositionsScalar(const TTurnedRow& t, uint32_t* __restrict out, int n) {
  uint32_t u = t.U, v = t.V;
  for (int i = 0; i < n; ++i, u += t.Du, v += t.Dv) {
    // Coordinates before the rectangle wrap to large unsigned values.
    const uint32_t su = u >> 16, sv = v >> 16;
    out[i] = su - t.Left < t.Width && sv - t.Top < t.Height ? (sv << 16) | su : kOutside;
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void TurnedPositionsAvx2(const TTurnedRow& t,
                                                         uint32_t* __restrict out, int n) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u =
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(t.U)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(t.Du))));
  __m256i v =
      _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(t.V)),
                       _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(t.Dv))));
  const __m256i stepU = _mm256_set1_epi32(static_cast<int32_t>(t.Du * 8));
  const __m256i stepV = _mm256_set1_epi32(static_cast<int32_t>(t.Dv * 8));
  const __m256i left = _mm256_set1_epi32(static_cast<int32_t>(t.Left));
  const __m256i top = _mm256_set1_epi32(static_cast<int32_t>(t.Top));
  // x < width as unsigned numbers is max(x, width - 1) == width - 1.
  const __m256i lastU = _mm256_set1_epi32(static_cast<int32_t>(t.Width - 1));
  const __m256i lastV = _mm256_set1_epi32(static_cast<int32_t>(t.Height - 1));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i su = _mm256_srli_epi32(u, 16), sv = _mm256_srli_epi32(v, 16);
    const __m256i du = _mm256_sub_epi32(su, left), dv = _mm256_sub_epi32(sv, top);
    const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(du, lastU), lastU),
                                        _mm256_cmpeq_epi32(_mm256_max_epu32(dv, lastV), lastV));
    const __m256i packed = _mm256_or_si256(_mm256_slli_epi32(sv, 16), su);
    const __m256i pos = _mm256_or_si256(packed, _mm256_xor_si256(in, _mm256_set1_epi32(-1)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pos);
    u = _mm256_add_epi32(u, stepU);
    v = _mm256_add_epi32(v, stepV);
  }
  if (i < n) {
    TTurnedRow rest = t;
    rest.U = t.U + static_cast<uint32_t>(i) * t.Du;
    rest.V = t.V + static_cast<uint32_t>(i) * t.Dv;
    TurnedPositionsScalar(rest, out + i, n - i);
  }
}
#endif

void TurnedPositions(const TTurnedRow& t, uint32_t* out, int n) {
#if defined(__x86_64__)
  if (CurrentBlitPath() == TBlitPath::Avx2) {
    TurnedPositionsAvx2(t, out, n);
    return;
  }
#endif
  TurnedPositionsScalar(t, out, n);
}

// --- Gathered rows -------------------------------------------------------------

// One board row of a scaled, turned or waved blit: the colour and key of each
// pixel, then the row loop. Grown once, reused by every call.
struct TGatheredRow {
  std::vector<uint16_t> Colours;
  std::vector<uint8_t> Keys;
  std::vector<uint32_t> Positions;  // turned blits

  static TGatheredRow& Scratch(size_t width) {
    thread_local TGatheredRow row;
    if (row.Colours.size() < width) {
      row.Colours.resize(width);
      row.Keys.resize(width);
      row.Positions.resize(width);
    }
    return row;
  }
  void DrawTo(uint16_t* dest, int width, TBlitMode mode, const TBlend& b) const {
    TRows r;
    r.Dest = dest;
    r.Colours = Colours.data();
    r.Keys = Keys.data();
    r.Width = width;
    r.Height = 1;
    r.A = b.A;
    r.K = b.K;
    RunRows(mode, r);
  }
};

// Column maps of the scaled blits; grown once, reused by every call.
std::vector<int>& ColumnScratch() {
  thread_local std::vector<int> scratch;
  return scratch;
}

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

// The common case needs no clipping: a source inside the sheet that lands
// wholly on the board (then c is the whole copy).
inline bool WhollyInside(const TRect& s, int sheetWidth, int sheetHeight, int x, int y,
                         int boardWidth, int boardHeight, TClippedCopy& c) {
  if (s.Left < 0 || s.Top < 0 || s.Left >= s.Right || s.Top >= s.Bottom || s.Right > sheetWidth ||
      s.Bottom > sheetHeight)
    return false;
  const int w = s.Right - s.Left, h = s.Bottom - s.Top;
  if (x < 0 || y < 0 || x > boardWidth - w || y > boardHeight - h) return false;
  c = TClippedCopy{s.Left, s.Top, x, y, w, h};
  return true;
}

// A copy that cannot reach the board (weather drawn in copies around the
// screen, mostly). Clipping never moves the right or bottom edge of what is
// drawn further out, nor its left or top edge back in, so this rejects only
// what clipping would.
inline bool WhollyOff(const TRect& s, int x, int y, int boardWidth, int boardHeight) {
  return x >= boardWidth || y >= boardHeight || int64_t{x} + s.Right - s.Left <= 0 ||
         int64_t{y} + s.Bottom - s.Top <= 0;
}

}  // namespace

void TKireloBoard::Draw(int x, int y, TKireloSheet& sheet, const TRect& source) {
  sheet.SetBrightness(brightness_);
  TClippedCopy c;
  if (!WhollyInside(source, sheet.Width(), sheet.Height(), x, y, width_, height_, c) &&
      (WhollyOff(source, x, y, width_, height_) ||
       !ClipCopy(source, sheet.Width(), sheet.Height(), x, y, width_, height_, c)))
    return;
  const TBlend b = BlendOf(sheet);
  const ptrdiff_t pitch = sheet.Width();
  const ptrdiff_t at = c.Sy * pitch + c.Sx;
  TRows r;
  r.Dest = ScanLine(c.Dy) + c.Dx;
  r.DestPitch = width_;
  r.Colours = sheet.ScreenColours(RectOf(c.Sx, c.Sy, c.W, c.H)) + at;
  r.ColourPitch = pitch;
  r.Keys = std::as_const(sheet).Pixels() + at;
  r.KeyPitch = pitch;
  r.Width = c.W;
  r.Height = c.H;
  r.A = b.A;
  r.K = b.K;
  RunRows(b.Mode, r);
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
  const TBlend b = BlendOf(sheet);
  const bool keyed = b.Mode == TBlitMode::Keyed || b.Mode == TBlitMode::KeyedBlend;
  const int n = static_cast<int>(x1 - x0);
  std::vector<int>& columns = ColumnScratch();
  columns.resize(static_cast<size_t>(n));
  for (int64_t x = x0; x < x1; ++x)
    columns[static_cast<size_t>(x - x0)] =
        static_cast<int>(source.Left + (x - dest.Left) * sw / dw);
  TGatheredRow& row = TGatheredRow::Scratch(static_cast<size_t>(n));
  const uint16_t* table = sheet.ColorTable().data();
  const int* __restrict map = columns.data();
  uint16_t* __restrict colours = row.Colours.data();
  uint8_t* __restrict keys = row.Keys.data();
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* src =
        std::as_const(sheet).ScanLine(static_cast<int>(source.Top + (y - dest.Top) * sh / dh));
    for (int i = 0; i < n; ++i) colours[i] = table[src[map[i]]];
    if (keyed)
      for (int i = 0; i < n; ++i) keys[i] = src[map[i]];
    row.DrawTo(ScanLine(static_cast<int>(y)) + x0, n, b.Mode, b);
  }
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
  const TBlend b = BlendOf(sheet);
  const bool transparent = b.Mode == TBlitMode::Keyed || b.Mode == TBlitMode::KeyedBlend;
  // Source pixels are read only inside both the source rectangle and the
  // sheet, and for a transparent sheet only where it has pixels that are not
  // 0 (pictures split into halves are half zeros).
  const TRect sheetPart = transparent ? sheet.NonZeroBounds() : sheet.GetRect();
  const TRect inside{std::max(source.Left, sheetPart.Left), std::max(source.Top, sheetPart.Top),
                     std::min(source.Right, sheetPart.Right),
                     std::min(source.Bottom, sheetPart.Bottom)};
  if (inside.Left >= inside.Right || inside.Top >= inside.Bottom) return;
  const bool blend = b.Mode == TBlitMode::Blend || b.Mode == TBlitMode::KeyedBlend;
  TTurnedRow t;
  t.Du = Fixed(c * 65536 / zoom);
  t.Dv = Fixed(-sn * 65536 / zoom);
  t.Left = static_cast<uint32_t>(inside.Left);
  t.Top = static_cast<uint32_t>(inside.Top);
  t.Width = static_cast<uint32_t>(inside.Width());
  t.Height = static_cast<uint32_t>(inside.Height());
  const ptrdiff_t pitch = sheet.Width();
  const uint8_t* pixels = std::as_const(sheet).Pixels();
  const uint16_t* table = sheet.ColorTable().data();
  const int n = box.Right - box.Left;
  TGatheredRow& row = TGatheredRow::Scratch(static_cast<size_t>(n));
  uint16_t* __restrict colours = row.Colours.data();
  uint8_t* __restrict keys = row.Keys.data();
  const uint32_t* __restrict positions = row.Positions.data();
  const double x0 = box.Left;
  for (int dy = box.Top; dy < box.Bottom; ++dy) {
    t.U = Fixed((((x0 - x) * c + (dy - y) * sn) / zoom + pivotX + source.Left) * 65536);
    t.V = Fixed(((-sn * (x0 - x) + (dy - y) * c) / zoom + pivotY + source.Top) * 65536);
    TurnedPositions(t, row.Positions.data(), n);
    // Only the part of the row between the first and the last pixel inside.
    int first = 0, last = n;
    while (first < last && positions[first] == kOutside) ++first;
    while (last > first && positions[last - 1] == kOutside) --last;
    uint16_t* d = ScanLine(dy) + box.Left;
    auto indexAt = [&](uint32_t at) {
      return pixels[static_cast<ptrdiff_t>(at >> 16) * pitch + (at & 0xFFFF)];
    };
    if (!blend) {
      // Copies need no second pass: straight onto the board.
      for (int i = first; i < last; ++i) {
        const uint32_t at = positions[i];
        if (at == kOutside) continue;
        const uint8_t index = indexAt(at);
        if (!transparent || index != 0) d[i] = table[index];
      }
      continue;
    }
    for (int i = first; i < last; ++i) {
      const uint32_t at = positions[i];
      if (at == kOutside) {
        keys[i - first] = 0;
        continue;
      }
      const uint8_t index = indexAt(at);
      colours[i - first] = table[index];
      keys[i - first] = transparent ? index : 1;
    }
    row.DrawTo(d + first, last - first, TBlitMode::KeyedBlend, b);
  }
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
  const TBlend b = BlendOf(sheet);
  const bool transparent = b.Mode == TBlitMode::Keyed || b.Mode == TBlitMode::KeyedBlend;
  std::vector<int>& columns = ColumnScratch();
  columns.resize(static_cast<size_t>(drawnWidth));
  for (int i = 0; i < drawnWidth; ++i) {
    const int64_t col =
        source.Left + std::min<int64_t>(sw - 1, int64_t{sw} * i / (int64_t{right} - left));
    columns[static_cast<size_t>(i)] = col >= 0 && col < sheet.Width() ? static_cast<int>(col) : -1;
  }
  const uint16_t* table = sheet.ColorTable().data();
  const int boxHeight = bottom - top;
  const int rowFirst = std::max(0, -top);
  const int rowLast = std::min(drawnHeight, height_ - top);
  for (int q = rowFirst; q < rowLast; ++q) {
    const int64_t srcRow = source.Top + std::min<int64_t>(sh - 1, int64_t{sh} * q / boxHeight);
    if (srcRow < 0 || srcRow >= sheet.Height()) continue;
    const int64_t step = int64_t{sh} * q * 256 / drawnHeight / period;
    const int angle = static_cast<int>(((phase + step) % 256 + 256) % 256);
    const int shift = ToInt(std::trunc(zoom * amplitude * KireloSin(angle)));
    const uint8_t* src = std::as_const(sheet).ScanLine(static_cast<int>(srcRow));
    const int64_t start = int64_t{left} + shift;
    const int first = static_cast<int>(std::clamp<int64_t>(-start, 0, drawnWidth));
    const int last = static_cast<int>(std::clamp<int64_t>(width_ - start, 0, drawnWidth));
    if (first >= last) continue;
    TGatheredRow& row = TGatheredRow::Scratch(static_cast<size_t>(last - first));
    const int* __restrict map = columns.data() + first;
    uint16_t* __restrict colours = row.Colours.data();
    uint8_t* __restrict keys = row.Keys.data();
    for (int i = 0; i < last - first; ++i) {
      const int col = map[i];
      const uint8_t index = col >= 0 ? src[col] : 0;
      colours[i] = table[index];
      keys[i] = col < 0 ? 0 : transparent ? index : 1;
    }
    row.DrawTo(ScanLine(top + q) + start + first, last - first, Keyed(b.Mode), b);
  }
}

}  // namespace quorin
