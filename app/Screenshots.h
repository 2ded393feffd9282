#pragma once
#include <string>
#include <vector>

#include "platform/HeadlessDisplay.h"
#include "shell/CommandLine.h"

namespace quorin {

// The --screenshot requests of a headless run: once FRAME frame waits have
// completed, the picture presented last is written as PNG.
class TScreenshots {
 public:
  TScreenshots(std::vector<TScreenshotRequest> requests, const platform::THeadlessDisplay& display)
      : requests_(std::move(requests)), display_(display) {}

  // After each completed frame wait. Raises EQuorinError when a file
  // cannot be written.
  void FrameDone(uint64_t frame);
  // Requests whose frame never came ("FRAME:FILE" each).
  std::vector<std::string> Missed() const;

 private:
  void Write(const std::string& file) const;

  std::vector<TScreenshotRequest> requests_;
  std::vector<bool> done_ = std::vector<bool>(requests_.size(), false);
  const platform::THeadlessDisplay& display_;
};

}  // namespace quorin
