#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace quorin::platform {

// Display without a window: keeps the last presented picture (unscaled) for
// screenshots and tests, prints errors to stderr.
class THeadlessDisplay final : public IDisplay {
 public:
  TRect ApplyMode(TScreenMode mode, bool zoom, bool lowResolution) override;
  void Present(const TFrameView& frame, const TRect& dest) override;
  void Repaint() override {}
  void SetTitle(const std::string& title) override { title_ = title; }
  void ShowError(const std::string& caption, const std::string& text) override;

  // Last presented picture, row by row, Width x Height pixels.
  const std::vector<uint16_t>& LastFrame() const { return last_; }
  int LastWidth() const { return width_; }
  int LastHeight() const { return height_; }
  uint64_t PresentCount() const { return presents_; }
  const std::string& Title() const { return title_; }
  TScreenMode Mode() const { return mode_; }
  bool Zoom() const { return zoom_; }
  const std::string& LastError() const { return lastError_; }
  // Tests may silence the stderr copy of error boxes.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  std::vector<uint16_t> last_;
  int width_ = 0;
  int height_ = 0;
  uint64_t presents_ = 0;
  std::string title_;
  std::string lastError_;
  TScreenMode mode_ = TScreenMode::smWindow;
  bool zoom_ = false;
  bool quiet_ = false;
};

}  // namespace quorin::platform
