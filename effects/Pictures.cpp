/*
 * Keeps numbered pictures, moves them towards targets and draws them. Show puts a picture at rest,
 * Move sets new targets and a frame count, and each Update closes part of the distance; Draw then
 * reads the current values. A picture has two sheets loaded from the same image, which hold its
 * upper and lower halves when a transparent colour is in use. TLcfgPicture applies these steps to
 * the numbers 1 to kCount and shifts the pictures fixed to the map.
 */
#include "effects/Pictures.h"

#include <algorithm>
#include <cmath>

#include "effects/ScreenEffects.h"
#include "graphics/AssetImage.h"
#include "graphics/Board.h"

namespace quorin {
namespace {

int RoundHalfEven(double v) {
  // The clamp keeps the value inside the range of int, where the cast is defined. In the default
  // rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(std::clamp(v, -2.0e9, 2.0e9)));
}

}  // namespace

TLcfgPictureItem::TLcfgPictureItem() {
  TopSheet.AutoSize = true;
  BottomSheet.AutoSize = true;
  Clear();
}

void TLcfgPictureItem::DescribeField(TFieldTable& t) {
  t.String(1, FileName);
  t.Double(2, StartX, 0.0);
  t.Double(3, StartY, 0.0);
  t.Double(4, CurrentX, 0.0);
  t.Double(5, CurrentY, 0.0);
  t.Boolean(6, FixedToMap, false);
  t.Double(7, Magnification, 100.0);
  t.Double(8, TopTransparency, 0.0);
  t.Boolean(9, UseTransparentColor, false);
  t.Double(11, Red, 100.0);
  t.Double(12, Green, 100.0);
  t.Double(13, Blue, 100.0);
  t.Double(14, Saturation, 100.0);
  t.Integer(15, Effect, 0);
  t.Double(16, EffectPower, 0.0);
  t.Double(18, BottomTransparency, 0.0);
  t.Double(31, FinishX, 0.0);
  t.Double(32, FinishY, 0.0);
  t.Integer(33, FinishMagnification, 100);
  t.Integer(34, FinishTopTransparency, 0);
  t.Integer(35, FinishBottomTransparency, 0);
  t.Integer(41, FinishRed, 100);
  t.Integer(42, FinishGreen, 100);
  t.Integer(43, FinishBlue, 100);
  t.Integer(44, FinishSaturation, 100);
  t.Integer(46, FinishEffectPower, 0);
  t.Integer(51, FramesLeft, 0);
  t.Double(52, RotationAngle, 0.0);
  t.Integer(53, WavePhase, 0);
}

void TLcfgPictureItem::AfterLoad(const TReader& /*reader*/) {
  // The sheets are not among the stored fields, so the image is loaded again from FileName.
  LoadImage();
}

void TLcfgPictureItem::Show(const TShowArgs& a) {
  FileName = a.FileName;
  StartX = CurrentX = a.X;
  StartY = CurrentY = a.Y;
  FixedToMap = a.FixedToMap;
  Magnification = a.Magnification;
  TopTransparency = a.TopTransparency;
  BottomTransparency = a.BottomTransparency;
  UseTransparentColor = a.UseTransparentColor;
  Red = a.Red;
  Green = a.Green;
  Blue = a.Blue;
  Saturation = a.Saturation;
  Effect = a.Effect;
  // Without an effect the power must be 0, since Update takes a power of 1 or more with Effect 0
  // as a rotation to finish.
  EffectPower = a.Effect == 0 ? 0.0 : a.EffectPower;
  // Targets match the current values, so Update leaves the picture at rest. Apart from the
  // position they are whole numbers, so a magnification of 33.4 becomes 33 at the first Update.
  FinishX = CurrentX;
  FinishY = CurrentY;
  FinishMagnification = RoundHalfEven(Magnification);
  FinishTopTransparency = RoundHalfEven(TopTransparency);
  FinishBottomTransparency = RoundHalfEven(BottomTransparency);
  FinishRed = RoundHalfEven(Red);
  FinishGreen = RoundHalfEven(Green);
  FinishBlue = RoundHalfEven(Blue);
  FinishSaturation = RoundHalfEven(Saturation);
  FinishEffectPower = RoundHalfEven(EffectPower);
  FramesLeft = 0;
  RotationAngle = 0;
  WavePhase = 0;
  LoadImage();
}

void TLcfgPictureItem::Move(const TMoveArgs& a) {
  if (FixedToMap) {
    // The part of an earlier move still outstanding is carried into the target.
    StartX = CurrentX;
    StartY = CurrentY;
    // At 100 with an old target of 120, a request for 150 ends at 170.
    FinishX = a.X + FinishX - CurrentX;
    FinishY = a.Y + FinishY - CurrentY;
  } else {
    FinishX = a.X;
    FinishY = a.Y;
  }
  FinishMagnification = a.Magnification;
  FinishTopTransparency = a.TopTransparency;
  FinishBottomTransparency = a.BottomTransparency;
  FinishRed = a.Red;
  FinishGreen = a.Green;
  FinishBlue = a.Blue;
  FinishSaturation = a.Saturation;
  const int current = Effect, next = a.Effect;
  if (next == current && next != 0) {
    FinishEffectPower = a.EffectPower;
  } else if (current == 2 && next == 0) {
    FinishEffectPower = 0;  // the wave calms down over the move
  } else if (current == 1 && next == 0) {
    Effect = 0;  // the rotation runs out in Update
  } else if (next != 0) {
    Effect = next;
    EffectPower = a.EffectPower;
    FinishEffectPower = a.EffectPower;
  }
  // With 0 frames the next Update jumps straight to the targets.
  FramesLeft = std::max(0, a.Frames);
}

void TLcfgPictureItem::Erase() {
  FileName.clear();
  // Draw skips a picture whose bottom sheet has no width; the other fields keep their values until
  // the next Show.
  TopSheet.SetSize(0, 0);
  BottomSheet.SetSize(0, 0);
}

void TLcfgPictureItem::LoadImage() {
  if (FileName.empty()) return;
  LoadAssetImage(TopSheet, FileName, "Picture");
  LoadAssetImage(BottomSheet, FileName, "Picture");
  TopSheet.Transparent = UseTransparentColor != 0;
  BottomSheet.Transparent = UseTransparentColor != 0;
  if (!UseTransparentColor) return;
  // Each sheet keeps one half; with an odd height the middle row is the bottom's.
  const int h = TopSheet.Height(), w = TopSheet.Width();
  // For a height of 5, the bottom sheet loses rows 0 and 1 and the top sheet rows 2 to 4.
  BottomSheet.FillRect(RectOf(0, 0, w, h / 2), 0);
  TopSheet.FillRect(RectOf(0, h / 2, w, h - h / 2), 0);
}

void TLcfgPictureItem::Update() {
  if (FramesLeft > 0) --FramesLeft;
  // Dividing the remaining distance by the remaining steps gives even movement: from 0 to 100 with
  // 4 frames, d is 4, 3, 2, 1 and the value 25, 50, 75, 100. Afterwards d stays 1 and holds the
  // value at its target.
  const double d = FramesLeft + 1.0;
  CurrentX += (FinishX - CurrentX) / d;
  CurrentY += (FinishY - CurrentY) / d;
  Magnification += (FinishMagnification - Magnification) / d;
  TopTransparency += (FinishTopTransparency - TopTransparency) / d;
  // FinishBottomTransparency plays no part in this fade; below, it chooses the direction of a
  // rotation.
  BottomTransparency = TopTransparency;
  Red += (FinishRed - Red) / d;
  Green += (FinishGreen - Green) / d;
  Blue += (FinishBlue - Blue) / d;
  Saturation += (FinishSaturation - Saturation) / d;
  if (Effect == 0 && EffectPower >= 1.0) {
    // A rotation that was switched off completes its turn and stops upright.
    const int p = static_cast<int>(std::trunc(EffectPower));
    const int m = 256 / std::max(1, p);
    // m is the number of updates in a full turn of 256, so 16 for a power of 16. Turning goes on
    // while more than m frames remain or the turn is unfinished; then 240 + 16 reaches 256 and is
    // reset to 0, which ends it.
    if (m < FramesLeft || RotationAngle > 0) {
      RotationAngle -= std::trunc(RotationAngle / 256) * 256;
      RotationAngle += EffectPower;
    }
    if (m >= FramesLeft && RotationAngle >= 256) RotationAngle = 0;
  } else if (Effect == 1) {
    EffectPower += (FinishEffectPower - EffectPower) / d;
    if (FinishBottomTransparency >= 50)
      RotationAngle -= EffectPower;
    else
      RotationAngle += EffectPower;
  } else if (Effect == 2) {
    EffectPower += (FinishEffectPower - EffectPower) / d;
    WavePhase += 8;
  }
}

void TLcfgPictureItem::Draw(TKireloBoard& board, const TLcfgScreen& screen) {
  if (BottomSheet.Width() == 0) return;
  for (TKireloSheet* sheet : {&TopSheet, &BottomSheet})
    sheet->ScreenTone.SetAll(RoundHalfEven(Red), RoundHalfEven(Green), RoundHalfEven(Blue),
                             RoundHalfEven(Saturation), screen.FlashRed, screen.FlashGreen,
                             screen.FlashBlue, screen.CurrentFlashLevel(), true);
  // Transparency 0 to 100 becomes opacity 255 to 0; 50 gives 127.5, rounded to 128.
  TopSheet.Opacity = RoundHalfEven(255 - TopTransparency * 255 / 100);
  BottomSheet.Opacity = RoundHalfEven(255 - BottomTransparency * 255 / 100);
  const double x = RoundHalfEven(CurrentX) + screen.ShakeX;
  const double y = RoundHalfEven(CurrentY) + screen.ShakeY;
  const double zoom = Magnification / 100;
  // Angles are taken modulo 256 with a non-negative result, so pictures that
  // turn backwards keep turning.
  const int a = ((RoundHalfEven(RotationAngle) % 256) + 256) % 256;
  auto drawOne = [&](TKireloSheet& sheet) {
    const int w = sheet.Width(), h = sheet.Height();
    const TRect all = sheet.GetRect();
    if (Effect == 0 && a == 0) {
      board.ZoomDraw(x, y, sheet, all, w / 2, h / 2, zoom);
    } else if (Effect == 0 || Effect == 1) {
      board.RotateDraw(x, y, sheet, all, w / 2, h / 2, a, zoom);
    } else if (Effect == 2) {
      board.WaveDraw(static_cast<int>(x), static_cast<int>(y), sheet, all, w / 2, h / 2,
                     RoundHalfEven(EffectPower * 4), 32, WavePhase, zoom);
    }
  };
  drawOne(TopSheet);
  // Without a transparent colour the top sheet already shows the whole image, and a second pass
  // would blend a half-transparent picture twice.
  if (UseTransparentColor) drawOne(BottomSheet);
}

TLcfgPicture::TLcfgPicture() : TCatalogOf<TLcfgPictureItem>("Picture") {
  SetCount(kCount);
}

TLcfgPictureItem* TLcfgPicture::Picture(int number) {
  if (number < 1 || number > kCount) return nullptr;
  return &Require(number);
}

void TLcfgPicture::LoadFromStream(TReader& reader) {
  // Stored entries replace their pictures; the others start empty.
  try {
    TCatalog::LoadFromStream(reader);
  } catch (...) {
    // The slots are set up again before the error goes on, since the loops below ask for 1 to
    // kCount regardless.
    SetCount(kCount);
    throw;
  }
  for (int i = 1; i <= kCount; ++i) Require(i);
}

void TLcfgPicture::UpdateAll() {
  for (int i = 1; i <= kCount; ++i) Require(i).Update();
}

void TLcfgPicture::DrawAll(TKireloBoard& board, const TLcfgScreen& screen) {
  // Ascending order puts higher numbers on top of lower ones.
  for (int i = 1; i <= kCount; ++i) Require(i).Draw(board, screen);
}

void TLcfgPicture::EraseAll() {
  for (int i = 1; i <= kCount; ++i) Require(i).Erase();
}

void TLcfgPicture::ShiftX(double dx) {
  for (int i = 1; i <= kCount; ++i) {
    TLcfgPictureItem& p = Require(i);
    if (!p.FixedToMap) continue;
    // Start, current and target shift together, so a running move keeps its remaining distance: 10
    // to 50 shifted by -2 becomes 8 to 48.
    p.StartX += dx;
    p.CurrentX += dx;
    p.FinishX += dx;
  }
}

void TLcfgPicture::ShiftY(double dy) {
  for (int i = 1; i <= kCount; ++i) {
    TLcfgPictureItem& p = Require(i);
    if (!p.FixedToMap) continue;
    p.StartY += dy;
    p.CurrentY += dy;
    p.FinishY += dy;
  }
}

void TLcfgPicture::ShiftUp(int amount) {
  // Dividing by 16.0 keeps fractions: an amount of 8 shifts by half a unit, not 0.
  ShiftY(-amount / 16.0);
}
void TLcfgPicture::ShiftDown(int amount) {
  ShiftY(amount / 16.0);
}
void TLcfgPicture::ShiftLeft(int amount) {
  ShiftX(-amount / 16.0);
}
void TLcfgPicture::ShiftRight(int amount) {
  ShiftX(amount / 16.0);
}

}  // namespace quorin
