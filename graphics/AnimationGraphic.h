#pragma once
// One battle animation of the database, drawn frame by frame, with the
// flash it throws on its target and on the screen and the shake it asks for
// precomputed per frame. Owners keep the frame counter themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/Animations.h"
#include "graphics/Sheet.h"

namespace quorin {

struct TAnimationFlash {
  int32_t Red = 0, Green = 0, Blue = 0, Level = 0;
  bool operator==(const TAnimationFlash&) const = default;
};

class TLcfAnimationGraphic {
 public:
  // Fills a sheet (AutoSize set) with the named image of the folder;
  // errors propagate. The default goes through the asset lookup.
  using TLoader =
      std::function<void(TKireloSheet& sheet, const std::string& name, const char* folder)>;
  // Plays a sound file (already looked up) with volume, tempo and balance.
  using TSoundPlayer =
      std::function<void(const std::string& path, int volume, int tempo, int balance)>;

  TLcfAnimationGraphic();
  void SetLoader(TLoader loader) { loader_ = std::move(loader); }

  // Forgets the image and the mirror; both sheets empty.
  void Clear();
  // Takes the record (it must outlive its use here; none draws nothing),
  // loads its image and builds the per-frame tables.
  void Setup(const TLcfAnimationItem* animation, int mirror, bool withoutFlashes);
  void SetImage(const std::string& name);
  void BuildTables(bool withoutFlashes);

  // Draws every visible cell of frame frameIndex (0-based) centred on
  // (x, y), with that frame's screen flash; cells are 128 pixels square
  // when the record has large cells, else 96.
  void DrawFrame(TKireloBoard& board, int x, int y, int frameIndex);
  // The same with an extra flash on every cell.
  void DrawFrameFlashed(TKireloBoard& board, int x, int y, int frameIndex, int flashRed,
                        int flashGreen, int flashBlue, double flashLevel);
  // Plays the sound of every timing at database frame frameIndex + 1,
  // except "(OFF)".
  void PlayFrameSounds(int frameIndex, const TSoundPlayer& play) const;

  // Table entries of a frame; zero outside the tables.
  TAnimationFlash TargetFlash(int frameIndex) const;
  TAnimationFlash ScreenFlash(int frameIndex) const;
  int ShakeAt(int frameIndex) const;
  int TimingLength() const;

  const std::string& ImageName() const { return imageName_; }
  int Mirror() const { return mirror_; }
  TKireloSheet& NormalSheet() { return normal_; }
  TKireloSheet& MirroredSheet() { return mirrored_; }

 private:
  struct TOwnFlash {
    int Red = 0, Green = 0, Blue = 0, Level = 0;
  };
  void DrawCells(TKireloBoard& board, int x, int y, int frameIndex, const TOwnFlash& flash);
  void BuildMirror();
  int CellSize() const;

  const TLcfAnimationItem* animation_ = nullptr;  // not owned
  std::string imageName_;
  TKireloSheet normal_;
  TKireloSheet mirrored_;
  std::vector<TAnimationFlash> targetFlashes_;
  std::vector<TAnimationFlash> screenFlashes_;
  std::vector<int16_t> shakes_;
  int mirror_ = 0;
  TLoader loader_;
};

}  // namespace quorin
