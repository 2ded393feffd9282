#pragma once
// The 126 pictures that events place over the map: shown, moved smoothly,
// rotated or waved, erased; saved with the game.
#include <cstdint>

#include "graphics/Sheet.h"
#include "storage/Catalog.h"

namespace quorin {

class TKireloBoard;
class TLcfgScreen;

class TLcfgPictureItem : public TCatalogItem {
 public:
  TLcfgPictureItem();
  void DescribeField(TFieldTable& t) override;

  struct TShowArgs {
    std::string FileName;
    double X = 0, Y = 0;
    bool FixedToMap = false;
    double Magnification = 100, TopTransparency = 0, BottomTransparency = 0;
    bool UseTransparentColor = false;
    double Red = 100, Green = 100, Blue = 100, Saturation = 100;
    int Effect = 0;
    double EffectPower = 0;
  };
  struct TMoveArgs {
    double X = 0, Y = 0;
    int Magnification = 100, TopTransparency = 0, BottomTransparency = 0;
    int Red = 100, Green = 100, Blue = 100, Saturation = 100;
    int Effect = 0, EffectPower = 0;
    int Frames = 0;  // negative counts as 0
  };

  void Show(const TShowArgs& args);
  void Move(const TMoveArgs& args);
  void Erase();
  // Loads the image named by FileName from the "Picture" folder (errors raise).
  void LoadImage();
  void Update();
  void Draw(TKireloBoard& board, const TLcfgScreen& screen);

  TKireloSheet TopSheet, BottomSheet;
  std::string FileName;
  double StartX, StartY, CurrentX, CurrentY;
  uint8_t FixedToMap;
  double Magnification, TopTransparency, BottomTransparency;
  uint8_t UseTransparentColor;
  double Red, Green, Blue, Saturation;
  int32_t Effect;
  double EffectPower;
  double FinishX, FinishY;
  int32_t FinishMagnification, FinishTopTransparency, FinishBottomTransparency;
  int32_t FinishRed, FinishGreen, FinishBlue, FinishSaturation, FinishEffectPower;
  int32_t FramesLeft;
  double RotationAngle;
  int32_t WavePhase;

 protected:
  void AfterLoad(const TReader& reader) override;
};

class TLcfgPicture : public TCatalogOf<TLcfgPictureItem> {
 public:
  static constexpr int kCount = 126;
  TLcfgPicture();
  // The picture with that number, or nothing outside 1..126.
  TLcfgPictureItem* Picture(int number);
  void LoadFromStream(TReader& reader) override;
  void UpdateAll();
  void DrawAll(TKireloBoard& board, const TLcfgScreen& screen);
  void EraseAll();
  // Pictures fixed to the map follow the view; amounts in 1/16 pixel.
  void ShiftUp(int amount);
  void ShiftDown(int amount);
  void ShiftLeft(int amount);
  void ShiftRight(int amount);

 private:
  void ShiftX(double dx);
  void ShiftY(double dy);
};

}  // namespace quorin
