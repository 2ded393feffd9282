#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace quorin::platform {

// The game's window: one SDL window and renderer and a streaming 320 x 240
// RGB565 texture, stretched with nearest-pixel scaling. Full screen is the
// desktop's full-screen mode with the logical picture letterboxed; the real
// video mode never changes. No vsync: the frame schedule paces the game.
class TSdlDisplay final : public IDisplay {
 public:
  TSdlDisplay();
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  TRect ApplyMode(TScreenMode mode, bool zoom, bool lowResolution) override;
  void Present(const TFrameView& frame, const TRect& dest) override;
  void Repaint() override;
  bool ShowsOverlays() const override { return true; }
  void PresentOverlaid(const TFrameView& frame, const TRect& dest, const TFrameView& overlay,
                       const TRect& where) override;
  void SetTitle(const std::string& title) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  bool MouseInWindow(int& x, int& y, int& width, int& height) override;

  SDL_Window* Window() const { return window_.get(); }

 private:
  struct TDestroyWindow {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct TDestroyRenderer {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  struct TDestroyTexture {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  void EnsureTexture(int width, int height);
  void Keep(const TFrameView& frame, const TRect& dest);
  void Upload();
  void UploadOverlay();
  void Show();

  std::unique_ptr<SDL_Window, TDestroyWindow> window_;
  std::unique_ptr<SDL_Renderer, TDestroyRenderer> renderer_;
  std::unique_ptr<SDL_Texture, TDestroyTexture> texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<uint16_t> last_;  // the last presented picture, for repaints
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  TRect dest_{0, 0, 320, 240};
  // The picture over the game picture until the next Present.
  std::unique_ptr<SDL_Texture, TDestroyTexture> overlayTexture_;
  std::vector<uint16_t> overlay_;
  int overlayWidth_ = 0;
  int overlayHeight_ = 0;
  TRect overlayWhere_{};
};

// An error box without a window (before the game window exists), plus the
// same text on stderr.
void ShowErrorBox(const std::string& caption, const std::string& text);

}  // namespace quorin::platform
