/*
 * Draws the demo's character sheets and face set pixel by pixel. The sheet functions create an
 * image, add their colours to its palette and pass drawing callbacks to DrawCharacter, which runs
 * them for four directions and three walking patterns. Within a frame, later parts are painted
 * over earlier ones, and Outline then borders the result, taking index 0 as an undrawn pixel.
 * Ramps and colours are held as indices into one image's palette, so they belong to the sheet they
 * were added to.
 */
#include "tools/demo/DemoCharacters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorin::demo {
namespace {

// The values double as row numbers in a character block, because DrawCharacter passes its row
// counter as the direction.
enum EDir { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// Short and Bald differ just in how far the hair reaches down, while the other styles also get
// shapes of their own in DrawPerson.
enum class EHair { Short, Long, Spiky, Hood, Helmet, Bald };

// The ramps are built with three steps from a dark to a light colour, so 0 to 2 is the whole index
// range the drawing code may use.
struct TPerson {
  TRamp Skin, Hair, Top, Bottom;
  EHair Style = EHair::Short;
  bool Robe = false;  // a long garment instead of trousers
  bool Beard = false;
};

// Adds the shared colours to the palette on construction and keeps their indices. Members are
// initialised in declaration order, so that order also decides the order of the palette entries.
struct TSheetColours {
  uint8_t Outline, Eye, White;
  TSheetColours(TPalette& p)
      : Outline(p.Add({28, 22, 30})), Eye(p.Add({20, 20, 40})), White(p.Add({250, 250, 250})) {}
};

TRamp SkinRamp(TPalette& p, int tone) {
  if (tone == 0) return p.AddRamp({188, 120, 92}, {252, 214, 178}, 3);
  return p.AddRamp({120, 72, 46}, {200, 146, 102}, 3);
}

// Surrounds every drawn pixel of the frame with the outline colour.
void Outline(TIndexedImage& img, int x0, int y0, int w, int h, uint8_t outline) {
  // Decisions are made on an untouched copy, so the result does not depend on the scan order.
  TIndexedImage copy = img;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      if (copy.Get(x, y) != 0) continue;
      bool near = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy;
        // Neighbours beyond the frame are ignored, so an adjoining frame cannot cause an outline
        // in this one.
        if (nx < x0 || ny < y0 || nx >= x0 + w || ny >= y0 + h) continue;
        // Parts painted in the outline colour itself, such as shoes, get no further border.
        if (copy.Get(nx, ny) != 0 && copy.Get(nx, ny) != outline) near = true;
      }
      if (near) img.Set(x, y, outline);
    }
}

// One 24 x 32 frame of a person; (x, y) is the frame's top-left corner.
void DrawPerson(TIndexedImage& img, const TSheetColours& c, const TPerson& p, int x, int y, int dir,
                int pattern) {
  bool side = dir == kRight || dir == kLeft;
  // Patterns 0 and 2 are opposite strides and pattern 1 is the pose between them, giving steps of
  // -1, 1 and 0.
  int step = pattern == 0 ? -1 : (pattern == 2 ? 1 : 0);
  int bob = pattern == 1 ? 0 : 1;  // the body dips on a stride
  // For a frame at y = 0, top is 3 when standing and 4 on a stride. The feet are placed from y
  // instead, so they stay on the ground while the body dips.
  int cx = x + 12, top = y + 3 + bob;
  // Legs.
  if (p.Robe) {
    for (int j = 0; j < 9; ++j) {
      // The half width is 4, 5 and then 6, changing every three rows, so the robe flares from 8 to
      // 12 pixels.
      int half = 4 + j / 3;
      for (int i = -half; i < half; ++i) img.Set(cx + i, top + 18 + j, p.Top[i < 0 ? 2 : 1]);
    }
    img.Fill(cx - 4 + (step < 0 ? -1 : 0), y + 29, 3, 2, p.Bottom[0]);
    img.Fill(cx + 1 + (step > 0 ? 1 : 0), y + 29, 3, 2, p.Bottom[0]);
  } else if (side) {
    // The legs move against each other: with step 1 one starts at cx and the other at cx - 3.
    int a = 2 * step;
    // top already includes bob, so a height of 8 - bob makes the leg end on row y + 29 in each
    // pattern, where the shoe covers it.
    img.Fill(cx - 2 + a, top + 19, 3, 8 - bob, p.Bottom[1]);
    img.Fill(cx - 1 - a, top + 19, 3, 8 - bob, p.Bottom[2]);
    img.Fill(cx - 2 + a, y + 29, 4, 2, c.Outline);
    img.Fill(cx - 1 - a, y + 29, 4, 2, c.Outline);
  } else {
    // From the front or behind, a step shows as one leg being a pixel shorter with its shoe raised
    // by the same pixel.
    int left = step < 0 ? 1 : 0, right = step > 0 ? 1 : 0;
    img.Fill(cx - 4, top + 19, 3, 8 - left - bob, p.Bottom[1]);
    img.Fill(cx + 1, top + 19, 3, 8 - right - bob, p.Bottom[2]);
    img.Fill(cx - 4, y + 29 - left, 3, 2, c.Outline);
    img.Fill(cx + 1, y + 29 - right, 3, 2, c.Outline);
  }
  // Torso and arms.
  for (int j = 0; j < 8; ++j)
    for (int i = -5; i < 5; ++i) img.Set(cx + i, top + 12 + j, p.Top[i < -2 ? 2 : (i > 2 ? 0 : 1)]);
  img.Fill(cx - 5, top + 18, 10, 1, p.Bottom[0]);  // belt
  if (side) {
    // Halved below, this moves arm and hand by one pixel. The sign flips with the direction: step
    // 1 moves them left when facing right, and right when facing left.
    int swing = -2 * step * (dir == kRight ? 1 : -1);
    img.Fill(cx - 1 + swing / 2, top + 13, 3, 6, p.Top[0]);
    img.Fill(cx - 1 + swing / 2, top + 19, 3, 2, p.Skin[1]);
  } else {
    // The comparisons count as 0 or 1, so one arm hangs a pixel lower on a stride. The hands use
    // the same terms to stay attached.
    img.Fill(cx - 7, top + 13 + (step > 0), 2, 6, p.Top[0]);
    img.Fill(cx + 5, top + 13 + (step < 0), 2, 6, p.Top[0]);
    img.Fill(cx - 7, top + 19 + (step > 0), 2, 2, p.Skin[1]);
    img.Fill(cx + 5, top + 19 + (step < 0), 2, 2, p.Skin[1]);
  }
  // Head.
  img.ShadedEllipse(cx, top + 6, 6, 6, p.Skin);
  // Hair or headgear.
  auto hair = [&](int i, int j) {
    // Shading runs from the upper left to the lower right. At (-4, 2) the index is 2, while at (4,
    // 10) it is -1, which the clamp lifts to 0.
    img.Set(cx + i, top + j, p.Hair[std::clamp(2 - (i + j) / 4, 0, 2)]);
  };
  for (int j = 0; j <= 12; ++j)
    for (int i = -6; i <= 6; ++i) {
      // This is the circle of the head, radius 6 around row 6, so the hair mask cannot spill past
      // it.
      double d = (i * i) / 36.0 + ((j - 6) * (j - 6)) / 36.0;
      if (d > 1.0) continue;
      bool cover = false;
      switch (p.Style) {
        case EHair::Bald:
          cover = j < 2;
          break;
        case EHair::Helmet:
          cover = j < 5;
          break;
        default:
          cover = j < 4;
          break;
      }
      // From behind, hair covers the head down to row 10 for every style, Bald included.
      if (dir == kUp) cover = cover || j < 11;
      if (side) {
        // back grows away from the face in both side views, so one test covers the back of the
        // head either way.
        int back = dir == kRight ? -i : i;
        cover = cover || (back > 1 && j < 10);
      }
      // Takes back the side-view cover for Bald, which would otherwise have hair down the back of
      // the head.
      if (p.Style == EHair::Bald && dir != kUp) cover = j < 2;
      if (cover) hair(i, j);
    }
  if (p.Style == EHair::Long) {
    if (dir == kUp)
      img.Fill(cx - 5, top + 10, 10, 5, p.Hair[1]);
    else if (!side) {
      img.Fill(cx - 7, top + 4, 2, 10, p.Hair[1]);
      img.Fill(cx + 5, top + 4, 2, 10, p.Hair[0]);
    } else {
      img.Fill(cx + (dir == kRight ? -6 : 3), top + 5, 3, 9, p.Hair[1]);
    }
  }
  if (p.Style == EHair::Spiky)
    for (int i = -5; i <= 5; i += 3) {
      // i runs through -5, -2, 1 and 4, which makes four spikes leaning right. Their tips reach
      // row y + 1 when standing, leaving row y for the outline.
      img.Set(cx + i, top - 1, p.Hair[2]);
      img.Set(cx + i + 1, top - 2, p.Hair[2]);
    }
  if (p.Style == EHair::Hood) {
    // The hood ends on row top + 5, right above the eyes, which are painted afterwards.
    for (int j = -1; j < 6; ++j) img.Fill(cx - 7, top + j, 14, 1, p.Hair[j < 2 ? 2 : 1]);
    img.Set(cx, top - 3, p.Hair[2]);
    img.Fill(cx - 1, top - 2, 3, 1, p.Hair[2]);
  }
  if (p.Style == EHair::Helmet) img.Fill(cx - 7, top + 4, 14, 1, p.Hair[0]);
  // Face.
  if (dir == kDown) {
    img.Fill(cx - 3, top + 6, 1, 2, c.Eye);
    img.Fill(cx + 2, top + 6, 1, 2, c.Eye);
    if (p.Beard) img.Fill(cx - 3, top + 9, 7, 3, c.White);
  } else if (side) {
    // In profile one eye shows, at mirrored columns for the two directions. Facing up matches
    // neither branch, so no face is drawn.
    int ex = dir == kRight ? cx + 3 : cx - 4;
    img.Fill(ex, top + 6, 1, 2, c.Eye);
    if (p.Beard) img.Fill(dir == kRight ? cx + 1 : cx - 5, top + 9, 5, 3, c.White);
  }
  // This must come last, because the border follows whatever the frame holds by now.
  Outline(img, x, y, 24, 32, c.Outline);
}

struct TAnimal {
  TRamp Fur;
  int Kind;  // 0 cat, 1 dog, 2 chicken, 3 sheep
};

// Draws one 24 x 32 animal frame. The chicken has its own branch, and the other kinds share a body
// that varies in height, ears and tail. accent colours the chicken's comb and legs, and the nose
// of the others in front view.
void DrawAnimal(TIndexedImage& img, const TSheetColours& c, const TAnimal& a, int x, int y, int dir,
                int pattern, uint8_t accent) {
  int step = pattern == 0 ? -1 : (pattern == 2 ? 1 : 0);
  int cx = x + 12, base = y + 30;
  bool side = dir == kRight || dir == kLeft;
  // Being 0 from the front or behind, face cancels the sideways offsets it multiplies.
  int face = dir == kRight ? 1 : (dir == kLeft ? -1 : 0);
  if (a.Kind == 2) {  // chicken
    img.ShadedEllipse(cx, base - 6, 4, 4, a.Fur);
    img.ShadedEllipse(cx + 3 * face, base - 11, 3, 3, a.Fur);
    img.Set(cx + 3 * face, base - 15, accent);
    img.Set(cx + 3 * face + 1, base - 15, accent);
    // In side views the eye sits at cx + 6 * face on the head's centre row. From the front it
    // stays at cx and moves two rows down.
    if (dir != kUp)
      img.Set(cx + 3 * face + (face ? 3 * face : 0), base - 11 + (face ? 0 : 2), c.Eye);
    img.Fill(cx - 2 + step, base - 2, 1, 2, accent);
    img.Fill(cx + 1 - step, base - 2, 1, 2, accent);
  } else {
    int len = side ? 7 : 4, tall = a.Kind == 3 ? 5 : 4;
    img.ShadedEllipse(cx, base - 7, len, tall, a.Fur);
    for (int leg = 0; leg < 4; ++leg) {
      // In side view, odd and even legs swing against each other: step 1 puts them at cx - 6, cx -
      // 1, cx and cx + 5. In the other views legs 0 and 2 coincide, as do 1 and 3, so two are
      // seen.
      int lx = side ? cx - 5 + leg * 3 + ((leg % 2) ? step : -step) : cx - 4 + (leg % 2) * 6;
      img.Fill(lx, base - 4, 2, 4, a.Fur[0]);
    }
    int hx = cx + (side ? 7 * face : 0),
        hy = side ? base - 12 : (dir == kDown ? base - 10 : base - 13);
    img.ShadedEllipse(hx, hy, 4, 4, a.Fur);
    if (a.Kind == 0) {  // pointed ears and a tail
      img.Set(hx - 3, hy - 4, a.Fur[1]);
      img.Set(hx + 3, hy - 4, a.Fur[1]);
      // The tail stands behind the body in side views. The fallback to 1 keeps it at cx - 8 in the
      // others, where face is 0 and would put it in the middle.
      img.Fill(cx - 8 * (face ? face : 1), base - 14, 1, 6, a.Fur[1]);
    } else if (a.Kind == 1) {
      img.Fill(hx - 4, hy - 2, 2, 4, a.Fur[0]);
      img.Fill(hx + 3, hy - 2, 2, 4, a.Fur[0]);
    }
    if (dir == kDown) {
      img.Set(hx - 2, hy, c.Eye);
      img.Set(hx + 2, hy, c.Eye);
      img.Set(hx, hy + 2, accent);
    } else if (side) {
      img.Set(hx + 2 * face, hy - 1, c.Eye);
    }
  }
  Outline(img, x, y, 24, 32, c.Outline);
}

// Calls draw with the top-left corner of each frame in a 72 x 128 block, one row per direction and
// one column per pattern. Four blocks fit side by side, so on a 288 x 256 sheet the index must be
// 0 to 7. Index 5 starts at (72, 128), and its frame for direction 1 and pattern 2 lies at (120,
// 160).
template <typename DrawFrame>
void DrawCharacter(int index, DrawFrame draw) {
  int bx = 72 * (index % 4), by = 128 * (index / 4);
  for (int d = 0; d < 4; ++d)
    for (int p = 0; p < 3; ++p) draw(bx + 24 * p, by + 32 * d, d, p);
}

}  // namespace

TIndexedImage MakeHeroSheet() {
  TIndexedImage img(288, 256);
  TPalette& pal = img.Palette();
  TSheetColours c(pal);
  // Each call adds four ramps to the palette. The array's initialisers run in order, so the
  // palette follows the order of the list.
  auto person = [&](int tone, TRgb hairDark, TRgb hairLight, TRgb top, TRgb topLight, TRgb bottom,
                    TRgb bottomLight, EHair style) {
    TPerson p;
    p.Skin = SkinRamp(pal, tone);
    p.Hair = pal.AddRamp(hairDark, hairLight, 3);
    p.Top = pal.AddRamp(top, topLight, 3);
    p.Bottom = pal.AddRamp(bottom, bottomLight, 3);
    p.Style = style;
    return p;
  };
  TPerson people[8] = {
      person(0, {90, 50, 20}, {190, 120, 60}, {30, 70, 160}, {90, 150, 230}, {60, 50, 40},
             {120, 100, 80}, EHair::Spiky),
      person(0, {120, 30, 100}, {220, 110, 200}, {110, 40, 140}, {190, 110, 220}, {80, 40, 90},
             {140, 90, 160}, EHair::Long),
      person(1, {90, 90, 100}, {200, 200, 210}, {110, 110, 120}, {210, 210, 220}, {60, 60, 70},
             {130, 130, 140}, EHair::Helmet),
      person(0, {30, 90, 40}, {90, 180, 90}, {40, 90, 50}, {110, 170, 100}, {70, 50, 30},
             {130, 100, 60}, EHair::Hood),
      person(0, {150, 150, 150}, {240, 240, 240}, {110, 80, 50}, {190, 150, 100}, {90, 60, 40},
             {150, 110, 70}, EHair::Bald),
      person(1, {40, 30, 20}, {100, 70, 40}, {160, 120, 30}, {240, 200, 90}, {70, 60, 50},
             {130, 110, 90}, EHair::Short),
      person(0, {160, 90, 20}, {250, 190, 80}, {190, 60, 70}, {250, 140, 150}, {190, 60, 70},
             {250, 140, 150}, EHair::Long),
      person(1, {50, 40, 30}, {110, 90, 70}, {50, 110, 120}, {110, 180, 190}, {60, 70, 90},
             {110, 130, 160}, EHair::Short),
  };
  // The helper leaves Robe and Beard at false. They are set by index here, so these lines must
  // change along with the order of the list.
  people[1].Robe = true;
  people[4].Robe = true;
  people[4].Beard = true;
  people[6].Robe = true;
  for (int i = 0; i < 8; ++i)
    DrawCharacter(i,
                  [&](int x, int y, int d, int p) { DrawPerson(img, c, people[i], x, y, d, p); });
  return img;
}

TIndexedImage MakeFolkSheet() {
  TIndexedImage img(288, 256);
  TPalette& pal = img.Palette();
  TSheetColours c(pal);
  // The values follow the member order of TPerson, so a field inserted there would shift them.
  TPerson farmer{SkinRamp(pal, 0),
                 pal.AddRamp({160, 130, 40}, {240, 210, 110}, 3),
                 pal.AddRamp({120, 90, 40}, {200, 170, 100}, 3),
                 pal.AddRamp({40, 60, 110}, {90, 120, 180}, 3),
                 EHair::Hood,
                 false,
                 false};
  TPerson guard{SkinRamp(pal, 1),
                pal.AddRamp({90, 30, 30}, {180, 70, 60}, 3),
                pal.AddRamp({140, 40, 40}, {220, 100, 90}, 3),
                pal.AddRamp({60, 60, 70}, {130, 130, 140}, 3),
                EHair::Helmet,
                false,
                false};
  // The constants choose the block, so they must be distinct and within 0 to 7, or figures would
  // be painted over one another.
  DrawCharacter(kFarmer,
                [&](int x, int y, int d, int p) { DrawPerson(img, c, farmer, x, y, d, p); });
  DrawCharacter(kGuard, [&](int x, int y, int d, int p) { DrawPerson(img, c, guard, x, y, d, p); });
  uint8_t pink = pal.Add({230, 110, 130}), red = pal.Add({220, 40, 40});
  TAnimal cat{pal.AddRamp({150, 90, 30}, {250, 180, 90}, 4), 0};
  TAnimal dog{pal.AddRamp({90, 60, 40}, {190, 150, 110}, 4), 1};
  TAnimal chicken{pal.AddRamp({190, 190, 180}, {255, 255, 250}, 3), 2};
  TAnimal sheep{pal.AddRamp({180, 180, 170}, {250, 250, 240}, 4), 3};
  DrawCharacter(kCat,
                [&](int x, int y, int d, int p) { DrawAnimal(img, c, cat, x, y, d, p, pink); });
  // Passing the eye colour as accent gives the dog a nose as dark as its eyes.
  DrawCharacter(kDog,
                [&](int x, int y, int d, int p) { DrawAnimal(img, c, dog, x, y, d, p, c.Eye); });
  DrawCharacter(kChicken,
                [&](int x, int y, int d, int p) { DrawAnimal(img, c, chicken, x, y, d, p, red); });
  DrawCharacter(kSheep,
                [&](int x, int y, int d, int p) { DrawAnimal(img, c, sheep, x, y, d, p, pink); });
  return img;
}

namespace {

// Metal is built with just two steps, so 0 and 1 are its valid indices.
struct TVehicleColours {
  TRamp Hull, Sail, Envelope, Metal;
  uint8_t Outline, Window;
};

// A hull seen from above-front, longer along the direction of travel.
void Hull(TIndexedImage& img, const TRamp& hull, int cx, int cy, int dir, int length, int width) {
  bool side = dir == kRight || dir == kLeft;
  // Travel up or down foreshortens the hull: length 10 and width 5 give radii of 10 by 5 sideways,
  // but 5 by 7 otherwise.
  int rx = side ? length : width, ry = side ? width : length / 2 + 2;
  img.ShadedEllipse(cx, cy, rx, ry, hull);
  // The dark line runs from cx - rx + 2 to cx + rx - 2, two pixels short of the hull's radius at
  // both ends.
  img.Fill(cx - rx + 2, cy - 1, 2 * rx - 3, 1, hull[0]);
}

// Draws one frame of a boat, a ship or, for any other kind, a craft hung below an envelope.
void DrawVehicle(TIndexedImage& img, const TVehicleColours& c, int kind, int x, int y, int dir,
                 int pattern) {
  int bob = pattern == 1 ? 1 : 0;
  int cx = x + 12;
  if (kind == kBoat) {
    Hull(img, c.Hull, cx, y + 24 + bob, dir, 10, 5);
    img.Fill(cx - 1, y + 20 + bob, 3, 3, c.Hull[0]);
  } else if (kind == kShip) {
    Hull(img, c.Hull, cx, y + 25 + bob, dir, 11, 6);
    img.Fill(cx, y + 4 + bob, 1, 20, c.Hull[0]);
    bool side = dir == kRight || dir == kLeft;
    // On pattern 2 the sail gains one column on its left while the right edge stays put: from the
    // front it grows from 19 to 20 pixels.
    int sw = side ? 6 : 9, swell = pattern == 2 ? 1 : 0;
    for (int j = 0; j < 12; ++j)
      img.Fill(cx - sw - swell + (side ? 1 : 0), y + 6 + j + bob, 2 * sw + 1 + swell, 1,
               c.Sail[j < 6 ? 2 : 1]);
    img.Fill(cx - 1, y + 3 + bob, 3, 2, c.Window);
  } else {
    // lift is subtracted from y, so pattern 1 raises this craft, while bob lowers the boat and
    // ship.
    int lift = pattern == 1 ? 1 : 0;
    bool side = dir == kRight || dir == kLeft;
    img.ShadedEllipse(cx, y + 10 - lift, side ? 11 : 8, 8, c.Envelope);
    img.Fill(cx - (side ? 9 : 6), y + 10 - lift, side ? 19 : 13, 1, c.Envelope[0]);
    img.Fill(cx - 5, y + 19 - lift, 1, 5, c.Metal[0]);
    img.Fill(cx + 5, y + 19 - lift, 1, 5, c.Metal[0]);
    img.ShadedEllipse(cx, y + 25 - lift, 6, 3, c.Hull);
    // The blade seems to turn by trading width for height: patterns 0, 1 and 2 give bars 7, 3 and
    // 5 pixels wide, crossed by bars 1, 5 and 3 pixels high.
    int blade = pattern == 0 ? 3 : (pattern == 1 ? 1 : 2);
    int px = side ? (dir == kRight ? cx - 12 : cx + 12) : cx;
    int py = side ? y + 10 - lift : (dir == kDown ? y + 1 - lift : y + 19 - lift);
    img.Fill(px - blade, py, 2 * blade + 1, 1, c.Metal[1]);
    img.Fill(px, py - (3 - blade), 1, 2 * (3 - blade) + 1, c.Metal[1]);
  }
  Outline(img, x, y, 24, 32, c.Outline);
}

}  // namespace

TIndexedImage MakeVehicleSheet() {
  TIndexedImage img(288, 256);
  TPalette& pal = img.Palette();
  TVehicleColours c{pal.AddRamp({80, 46, 22}, {190, 130, 70}, 4),
                    pal.AddRamp({190, 180, 160}, {255, 252, 240}, 3),
                    pal.AddRamp({150, 40, 40}, {250, 150, 110}, 4),
                    pal.AddRamp({90, 90, 100}, {200, 200, 210}, 2),
                    pal.Add({28, 22, 30}),
                    pal.Add({120, 200, 240})};
  // The block index doubles as the kind, so the kinds to be drawn must have values from 0 to 2.
  for (int kind = 0; kind < 3; ++kind)
    DrawCharacter(kind, [&](int x, int y, int d, int p) { DrawVehicle(img, c, kind, x, y, d, p); });
  return img;
}

// Draws four 48 x 48 portraits side by side along the top of a 192 x 192 image and leaves the area
// below untouched.
TIndexedImage MakeFaceSet() {
  TIndexedImage img(192, 192);
  TPalette& pal = img.Palette();
  TSheetColours c(pal);
  struct TFace {
    TRgb Hair, HairLight, Cloth, Back;
    int Tone;
    EHair Style;
  };
  const TFace faces[4] = {
      {{90, 50, 20}, {190, 120, 60}, {30, 70, 160}, {170, 200, 240}, 0, EHair::Spiky},
      {{120, 30, 100}, {220, 110, 200}, {110, 40, 140}, {230, 200, 240}, 0, EHair::Long},
      {{90, 90, 100}, {200, 200, 210}, {110, 110, 120}, {210, 210, 190}, 1, EHair::Helmet},
      {{30, 90, 40}, {90, 180, 90}, {40, 90, 50}, {200, 230, 190}, 0, EHair::Hood},
  };
  for (int f = 0; f < 4; ++f) {
    int x = 48 * f, y = 0;
    const TFace& face = faces[f];
    img.Fill(x, y, 48, 48, pal.Add(face.Back));
    // The light end of the cloth ramp is the dark one plus 80 per channel. The cap comes before
    // the narrowing to 8 bits, so a channel of 200 would stop at 255 instead of wrapping to 24.
    TRamp skin = SkinRamp(pal, face.Tone), hair = pal.AddRamp(face.Hair, face.HairLight, 3),
          cloth = pal.AddRamp(face.Cloth,
                              {static_cast<uint8_t>(std::min(255, face.Cloth.R + 80)),
                               static_cast<uint8_t>(std::min(255, face.Cloth.G + 80)),
                               static_cast<uint8_t>(std::min(255, face.Cloth.B + 80))},
                              3);
    img.ShadedEllipse(x + 24, y + 46, 18, 9, cloth);
    img.ShadedEllipse(x + 24, y + 24, 13, 15, skin);
    // Covers the upper half of an ellipse: all of it above row -7, and below that just the columns
    // beyond 11 on either side, which leaves the face open.
    for (int j = -16; j <= 0; ++j)
      for (int i = -15; i <= 15; ++i) {
        double d = (i * i) / 225.0 + (j * j) / 256.0;
        // The shade index stays within 0 to 2. At (-10, -11) the quotient -1 / 14 truncates to 0
        // and picks hair[2], while (15, 0) gives 35 / 14 = 2 and picks hair[0].
        if (d <= 1.0 && (j < -7 || std::abs(i) > 11))
          img.Set(x + 24 + i, y + 22 + j, hair[2 - (i + j + 20) / 14]);
      }
    if (face.Style == EHair::Long) {
      img.Fill(x + 9, y + 20, 4, 22, hair[1]);
      img.Fill(x + 35, y + 20, 4, 22, hair[0]);
    } else if (face.Style == EHair::Spiky) {
      // Five tufts stand six pixels apart, each rising four rows from y + 5 to y + 2 and leaning
      // one pixel left for the upper two.
      for (int i = -12; i <= 12; i += 6)
        for (int k = 0; k < 4; ++k) img.Fill(x + 24 + i - k / 2, y + 5 - k, 2, 1, hair[2]);
    } else if (face.Style == EHair::Helmet) {
      img.Fill(x + 9, y + 14, 30, 3, hair[0]);
    } else if (face.Style == EHair::Hood) {
      img.Fill(x + 7, y + 6, 34, 6, hair[1]);
    }
    // One pass per eye: the whites start at x + 16 and x + 28, with the brow three rows above.
    for (int side : {-1, 1}) {
      img.Fill(x + 24 + side * 6 - 2, y + 25, 4, 4, c.White);
      img.Fill(x + 24 + side * 6 - 1 + (side < 0), y + 26, 2, 3, c.Eye);
      img.Fill(x + 24 + side * 6 - 3, y + 22, 6, 1, hair[0]);
    }
    img.Fill(x + 22, y + 34, 5, 1, skin[0]);
    Outline(img, x, y, 48, 48, c.Outline);
  }
  return img;
}

}  // namespace quorin::demo
