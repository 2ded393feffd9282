/*
 * Shows 5-6-5 frames in an SDL window, with an optional second picture laid over them. Present and
 * PresentOverlaid first copy the pixels into the display's own buffers, then Upload redraws the
 * whole window from those copies. Because of the copies, Repaint can rebuild the textures and draw
 * the last picture again without the caller. Rectangles are in the renderer's logical coordinates,
 * which ApplyMode sets and SDL scales to the real window.
 */
#include "platform/native/SdlDisplay.h"

#include <algorithm>
#include <cstdio>

#include "base/Errors.h"
#include "platform/DisplayText.h"

namespace quorin::platform {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw EQuorinError(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

TSdlDisplay::TSdlDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Unable to start the video system");
  // Without a desktop SDL falls back to a driver that shows nothing; the
  // game would then run unseen with no way to close it. Only when asked for
  // by name is such a driver used.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw EQuorinError(
        "No display to open the window on (DISPLAY or WAYLAND_DISPLAY unset); "
        "use --headless to run without a window");
  }
  // Set before the first texture is made, because SDL reads the hint when it creates one. "0"
  // picks the nearest pixel, which keeps enlarged pixels sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The window starts hidden; ApplyMode shows it once its size and mode are set.
  window_.reset(SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 240,
                                 SDL_WINDOW_HIDDEN));
  if (!window_) Fail("Unable to open the window");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) Fail("Unable to create the renderer");
  EnsureTexture(320, 240);
  SDL_ShowCursor(SDL_DISABLE);  // over the game window only
}

TSdlDisplay::~TSdlDisplay() {
  // Textures belong to the renderer and the renderer to the window, so they are released in that
  // order, all before the video system stops.
  overlayTexture_.reset();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void TSdlDisplay::EnsureTexture(int width, int height) {
  // The texture is kept while the size stays the same, so a run of equal frames only replaces its
  // pixels.
  if (texture_ && width == textureWidth_ && height == textureHeight_) return;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565,
                                   SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture_) Fail("Unable to create the screen texture");
  textureWidth_ = width;
  textureHeight_ = height;
}

// Returns the rectangle for the game picture in the new logical coordinates. It applies until the
// next Present or PresentOverlaid, which bring their own.
TRect TSdlDisplay::ApplyMode(TScreenMode mode, bool zoom, bool lowResolution) {
  SDL_Window* w = window_.get();
  if (mode == TScreenMode::smWindow) {
    SDL_SetWindowFullscreen(w, 0);
    const int scale = zoom ? 2 : 1;
    SDL_SetWindowSize(w, 320 * scale, 240 * scale);
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_RenderSetLogicalSize(renderer_.get(), 320 * scale, 240 * scale);
    dest_ = TRect{0, 0, 320 * scale, 240 * scale};
  } else {
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (lowResolution) {
      // SDL enlarges the 320 x 240 picture to the desktop, so zoom makes no difference in this
      // branch.
      SDL_RenderSetLogicalSize(renderer_.get(), 320, 240);
      dest_ = TRect{0, 0, 320, 240};
    } else {
      SDL_RenderSetLogicalSize(renderer_.get(), 640, 480);
      // The second rectangle is given by its edges: 480 - 160 by 360 - 120 is the unscaled 320 x
      // 240 picture, centred in 640 x 480.
      dest_ = zoom ? TRect{0, 0, 640, 480} : TRect{160, 120, 480, 360};
    }
  }
  Show();
  Repaint();
  return dest_;
}

void TSdlDisplay::Show() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
}

namespace {

// Copies a picture row by row into a gapless buffer.
void CopyFrame(const TFrameView& frame, std::vector<uint16_t>& into) {
  into.resize(static_cast<size_t>(frame.Width) * frame.Height);
  for (int y = 0; y < frame.Height; ++y) {
    // The source rows may lie further apart than their width. Without gaps, the upload can use
    // width * 2 bytes as the row length.
    std::copy(frame.Row(y), frame.Row(y) + frame.Width,
              into.begin() + static_cast<ptrdiff_t>(y) * frame.Width);
  }
}

}  // namespace

void TSdlDisplay::Keep(const TFrameView& frame, const TRect& dest) {
  lastWidth_ = frame.Width;
  lastHeight_ = frame.Height;
  CopyFrame(frame, last_);
  dest_ = dest;
}

void TSdlDisplay::Present(const TFrameView& frame, const TRect& dest) {
  Keep(frame, dest);
  // A zero size is what tells UploadOverlay that there is nothing to draw, so an overlay from an
  // earlier call disappears.
  overlay_.clear();
  overlayWidth_ = overlayHeight_ = 0;
  Upload();
}

void TSdlDisplay::PresentOverlaid(const TFrameView& frame, const TRect& dest,
                                  const TFrameView& overlay, const TRect& where) {
  Keep(frame, dest);
  CopyFrame(overlay, overlay_);
  overlayWidth_ = overlay.Width;
  overlayHeight_ = overlay.Height;
  overlayWhere_ = where;
  Upload();
}

void TSdlDisplay::UploadOverlay() {
  if (overlayWidth_ <= 0 || overlayHeight_ <= 0) return;
  int w = 0, h = 0;
  // The texture itself is asked for its size, and it is made anew when the overlay's size has
  // changed.
  if (overlayTexture_) SDL_QueryTexture(overlayTexture_.get(), nullptr, nullptr, &w, &h);
  if (!overlayTexture_ || w != overlayWidth_ || h != overlayHeight_) {
    overlayTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565,
                                            SDL_TEXTUREACCESS_STREAMING, overlayWidth_,
                                            overlayHeight_));
    if (!overlayTexture_) return;  // the game picture alone still shows the movie
  }
  SDL_UpdateTexture(overlayTexture_.get(), nullptr, overlay_.data(), overlayWidth_ * 2);
  // Only the part over the game picture shows.
  const int left = std::max(overlayWhere_.Left, dest_.Left);
  const int top = std::max(overlayWhere_.Top, dest_.Top);
  const int right = std::min(overlayWhere_.Right, dest_.Right);
  const int bottom = std::min(overlayWhere_.Bottom, dest_.Bottom);
  if (right <= left || bottom <= top) return;
  // The same area counted from the overlay's own corner: in that example it starts at 160 - 100 =
  // 60 and is 320 wide. Source and target have equal sizes, so the overlay is drawn unscaled.
  const SDL_Rect from{left - overlayWhere_.Left, top - overlayWhere_.Top, right - left,
                      bottom - top};
  const SDL_Rect to{left, top, right - left, bottom - top};
  SDL_RenderCopy(renderer_.get(), overlayTexture_.get(), &from, &to);
}

void TSdlDisplay::Upload() {
  SDL_Renderer* r = renderer_.get();
  // SDL does not promise to keep the old picture after a present, so each pass starts from black,
  // which also fills the area around the game picture.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (lastWidth_ > 0 && lastHeight_ > 0) {
    EnsureTexture(lastWidth_, lastHeight_);
    SDL_UpdateTexture(texture_.get(), nullptr, last_.data(), lastWidth_ * 2);
    const SDL_Rect rect{dest_.Left, dest_.Top, dest_.Width(), dest_.Height()};
    SDL_RenderCopy(r, texture_.get(), nullptr, &rect);
  }
  // Drawn after the game picture so that it lies on top.
  UploadOverlay();
  SDL_RenderPresent(r);
}

void TSdlDisplay::Repaint() {
  // After a render reset the textures' contents are gone; make them anew.
  texture_.reset();
  overlayTexture_.reset();
  // Before the first frame the kept size is 0, and SDL refuses a texture of that size; 1 x 1
  // stands in until a frame comes.
  EnsureTexture(std::max(lastWidth_, 1), std::max(lastHeight_, 1));
  Upload();
}

void TSdlDisplay::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), DisplayText(title).c_str());
}

void TSdlDisplay::ShowError(const std::string& caption, const std::string& text) {
  const std::string c = DisplayText(caption);
  const std::string t = DisplayText(text);
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  // The constructor hid the pointer, and the user needs it to close the box.
  SDL_ShowCursor(SDL_ENABLE);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), window_.get());
}

bool TSdlDisplay::MouseInWindow(int& x, int& y, int& width, int& height) {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right);  // 0s in full screen
  int wx = 0, wy = 0, ww = 0, wh = 0, mx = 0, my = 0;
  SDL_GetWindowPosition(window_.get(), &wx, &wy);
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  SDL_GetGlobalMouseState(&mx, &my);
  // SDL gives the position of the window's inner area, so the border is taken off to measure from
  // the outer corner. With wx 100, a left border of 4 and the mouse at 150, x is 150 - 96 = 54.
  x = mx - (wx - left);
  y = my - (wy - top);
  width = ww + left + right;
  height = wh + top + bottom;
  // True wherever the mouse is: outside the window x and y are negative or reach past width and
  // height, which the caller has to compare.
  return true;
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  const std::string c = DisplayText(caption);
  const std::string t = DisplayText(text);
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  // Without a parent window, this works before a display exists or after its creation failed.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), nullptr);
}

}  // namespace quorin::platform
