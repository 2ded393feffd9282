/*
 * Writes requested pictures from the headless display as PNG files. FrameDone is fed the frame
 * count and marks what it has written, and Missed lists what is left at the end.
 */
#include "app/Screenshots.h"

#include <fstream>

#include "base/Errors.h"
#include "graphics/Board.h"
#include "graphics/images/Png.h"

namespace quorin {

void TScreenshots::FrameDone(uint64_t frame) {
  for (size_t i = 0; i < requests_.size(); ++i) {
    // A request for frame 10 is still met if the first call comes with 12, and its mark prevents a
    // second writing.
    if (!done_[i] && requests_[i].Frame <= frame) {
      Write(requests_[i].File);
      done_[i] = true;
    }
  }
}

std::vector<std::string> TScreenshots::Missed() const {
  std::vector<std::string> missed;
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (!done_[i]) missed.push_back(std::to_string(requests_[i].Frame) + ":" + requests_[i].File);
  }
  return missed;
}

void TScreenshots::Write(const std::string& file) const {
  const int w = display_.LastWidth() > 0 ? display_.LastWidth() : 320;
  const int h = display_.LastHeight() > 0 ? display_.LastHeight() : 240;
  TKireloBoard board(w, h);
  const auto& pixels = display_.LastFrame();
  // Pixels are copied only if they fill the size exactly, 76800 of them for 320 by 240.
  if (pixels.size() == static_cast<size_t>(w) * h) {
    for (int y = 0; y < h; ++y) {
      std::copy(pixels.begin() + static_cast<ptrdiff_t>(y) * w,
                pixels.begin() + static_cast<ptrdiff_t>(y + 1) * w, board.ScanLine(y));
    }
  }
  const std::vector<uint8_t> png = WritePng(BoardToBitmap(board));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open is noticed here too, because the stream keeps its error state.
  if (!out) throw EQuorinError("Cannot write the screenshot " + file);
}

}  // namespace quorin
