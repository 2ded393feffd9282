#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorin::platform {

enum class TScreenMode { smWindow, smFullScreen };

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// A read-only view of a 16-bit 5-6-5 picture. Pitch is in pixels (it may be
// negative for bottom-up storage).
struct TFrameView {
  const uint16_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  ptrdiff_t Pitch = 0;
  const uint16_t* Row(int y) const { return Pixels + y * Pitch; }
};

// The screen: shows the game's picture in a window or full screen, carries the
// window title and shows error boxes.
class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Switches between window and full screen. In a window the picture is
  // 320 x 240, doubled when zoom is set; full screen shows a logical picture of
  // logical width x height letterboxed on the desktop (never changing the real
  // video mode). Returns the destination rectangle inside that picture.
  virtual TRect ApplyMode(TScreenMode mode, bool zoom, bool lowResolution) = 0;
  // Shows the frame stretched (nearest pixel) into dest.
  virtual void Present(const TFrameView& frame, const TRect& dest) = 0;
  // Shows the last presented picture again (after an expose or a render reset).
  virtual void Repaint() = 0;
  // Displays that draw above the game picture at their own resolution (a
  // movie on a doubled window) say so; the others show only the frame.
  virtual bool ShowsOverlays() const { return false; }
  // Like Present, with overlay drawn over it at where (in the same
  // coordinates as dest, clipped to dest). Shown again by Repaint until the
  // next Present.
  virtual void PresentOverlaid(const TFrameView& frame, const TRect& dest,
                               const TFrameView& overlay, const TRect& where) {
    (void)overlay;
    (void)where;
    Present(frame, dest);
  }
  // Title text is Windows-1252 (or already UTF-8).
  virtual void SetTitle(const std::string& title) = 0;
  // A modal error box, and the same text on stderr.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // The mouse position relative to the window's outer rectangle (frame
  // included) and that rectangle's size; false when there is no window.
  virtual bool MouseInWindow(int& x, int& y, int& width, int& height) {
    x = y = width = height = 0;
    return false;
  }
};

}  // namespace quorin::platform
