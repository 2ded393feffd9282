#include "database/ParameterCurves.h"

namespace quorin {

namespace {

// Start value and gain per level of each parameter in the built-in curves.
constexpr int kStart[kCurveParameters] = {30, 10, 10, 10, 10, 10};
constexpr int kGain[kCurveParameters] = {12, 6, 2, 2, 2, 2};

}  // namespace

void FillDefaultCurves(TParameterCurves& curves) {
  for (int p = 0; p < kCurveParameters; ++p)
    for (int level = 1; level <= kCurveLevels; ++level)
      curves[static_cast<size_t>(p * kCurveLevels + level - 1)] =
          static_cast<uint16_t>(kStart[p] + kGain[p] * (level - 1));
}

int32_t CurveValue(const TParameterCurves& curves, int p, int level) {
  if (p < 0 || p >= kCurveParameters || level < 1 || level > kCurveLevels) return 0;
  return curves[static_cast<size_t>(p * kCurveLevels + level - 1)];
}

}  // namespace quorin
