/*
 * Stands in for a real screen by copying each presented frame into memory and remembering the mode
 * and the last error.
 */
#include "platform/HeadlessDisplay.h"

#include <algorithm>
#include <cstdio>

#include "platform/DisplayText.h"

namespace quorin::platform {

TRect THeadlessDisplay::ApplyMode(TScreenMode mode, bool zoom, bool lowResolution) {
  mode_ = mode;
  zoom_ = zoom;
  const bool doubled = mode == TScreenMode::smWindow ? zoom : (!lowResolution && zoom);
  // Full screen at high resolution without zoom centres 320 x 240 in a 640 x 480 picture: (640 -
  // 320) / 2 = 160 and (480 - 240) / 2 = 120.
  if (mode == TScreenMode::smFullScreen && !lowResolution && !zoom) return {160, 120, 480, 360};
  return doubled ? TRect{0, 0, 640, 480} : TRect{0, 0, 320, 240};
}

void THeadlessDisplay::Present(const TFrameView& frame, const TRect&) {
  width_ = frame.Width;
  height_ = frame.Height;
  last_.resize(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    // Going through Row drops the pitch, so the copy is packed and top-down even for bottom-up
    // storage.
    const uint16_t* row = frame.Row(y);
    std::copy(row, row + width_, last_.begin() + static_cast<ptrdiff_t>(y) * width_);
  }
  ++presents_;
}

void THeadlessDisplay::ShowError(const std::string& caption, const std::string& text) {
  // Stored unconverted, and also when quiet.
  lastError_ = text;
  if (!quiet_)
    std::fprintf(stderr, "%s: %s\n", DisplayText(caption).c_str(), DisplayText(text).c_str());
}

}  // namespace quorin::platform
