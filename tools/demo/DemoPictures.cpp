/*
 * Draws the window graphics, battle gauges, title, game over screen and sky as indexed images, by
 * arithmetic instead of from stored art. Each Make function first adds colour ramps and single
 * colours to the image's palette, then paints with the indices it gets back. Painting runs from
 * back to front, so moving a step changes what covers what. A small dot font, a dithered gradient
 * and a headline routine are shared, while the positions of cells in the two system graphics are
 * fixed numbers.
 */
#include "tools/demo/DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quorin::demo {
namespace {

// 5 x 7 capitals, digits and a few signs; each row is five bits, high bit left.
struct TGlyph {
  char Code;
  uint8_t Rows[7];
};

// Each number is one row of dots, top row first: the 14 that opens the A is 01110, three dots in
// the middle.
constexpr TGlyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {':', {0, 4, 4, 0, 4, 4, 0}},        {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {' ', {0, 0, 0, 0, 0, 0, 0}},
};

// Folds lower case to capitals, as the table has no small letters. The pointer leads into the
// constant table and stays valid; a character without a glyph gives null, which DrawBlockText
// draws as a gap.
const TGlyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const TGlyph& g : kGlyphs)
    if (g.Code == c) return &g;
  return nullptr;
}

// A vertical gradient, ordered-dithered between ramp shades.
void Gradient(TIndexedImage& img, int x, int y, int w, int h, const TRamp& ramp, bool down) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int j = 0; j < h; ++j) {
    // Measures the position along the ramp in sixteenths of a shade. When down is true the first
    // shade is at the top, otherwise at the bottom. The lower bound of 1 keeps a height of one row
    // from dividing by zero.
    int t = (down ? j : h - 1 - j) * (ramp.Size() - 1) * 16 / std::max(1, h - 1);
    for (int i = 0; i < w; ++i) {
      // The remainder decides how many pixels of each 4 x 4 block take the next shade: a remainder
      // of 8 lifts the eight cells whose threshold is below 8. At the ramp's far end the remainder
      // is 0, so the index never passes the last shade.
      int shade = t / 16 + ((t % 16) > kBayer[j & 3][i & 3] ? 1 : 0);
      img.Set(x + i, y + j, ramp[shade]);
    }
  }
}

// Block text with a dark outline, a shaded face and a drop shadow.
void Headline(TIndexedImage& img, int y, std::string_view text, int scale, const TRamp& face,
              uint8_t outline) {
  int x = (img.Width() - BlockTextWidth(text, scale)) / 2;
  // Sixteen shifted copies in the outline colour surround the letters. Offsets go one pixel up and
  // left but two down and right, and the extra pixel forms the shadow. The face must be painted
  // after this.
  for (int dy = -1; dy <= 2; ++dy)
    for (int dx = -1; dx <= 2; ++dx) DrawBlockText(img, x + dx, y + dy, text, scale, outline);
  // A separate image serves as a mask, so the shading touches letter pixels and not the
  // background. The ink 1 merely has to be non-zero.
  TIndexedImage layer(img.Width(), img.Height());
  DrawBlockText(layer, x, y, text, scale, 1);
  for (int j = 0; j < img.Height(); ++j)
    for (int i = 0; i < img.Width(); ++i)
      if (layer.Get(i, j)) {
        // Splits the letter height of 7 * scale rows into one band per shade, with the last shade
        // on top. At scale 4 with 5 shades, row 0 is in band 0 and row 27 in band 27 * 5 / 28 = 4,
        // so the index stays in range.
        int band = (j - y) * face.Size() / (7 * scale);
        img.Set(i, j, face[face.Size() - 1 - band]);
      }
}

// Draws a ridge column by column down to the horizon, from three sine waves shifted by the seed.
// The ramp needs at least three shades, because shades 1 and 2 are used.
void Mountains(TIndexedImage& img, int horizon, int height, uint32_t seed, const TRamp& rock,
               uint8_t snow) {
  for (int i = 0; i < img.Width(); ++i) {
    double t = i / 320.0 * 6.2831853;
    // The weights bound the height between 0.1 and 1.0 times the given one. The waves turn 2, 5
    // and 13 times per 320 pixels, so the outline meets itself at that width.
    double h = height * (0.55 + 0.25 * std::sin(t * 2 + seed) + 0.15 * std::sin(t * 5 + seed * 3) +
                         0.05 * std::sin(t * 13 + seed));
    int top = horizon - static_cast<int>(h);
    for (int j = top; j < horizon; ++j) {
      // Light depends on the column alone, which gives slopes upright bands of light and shade.
      bool lit = std::sin(t * 2 + seed) * 0.5 + std::cos(t * 5 + seed * 3) > 0.2;
      uint8_t v = rock[lit ? 2 : 1];
      // Snow covers the top four rows, and just where the ridge rises above three quarters of the
      // full height.
      if (j < top + 4 && h > height * 0.75) v = snow;
      img.Set(i, j, v);
    }
  }
}

void Cloud(TIndexedImage& img, int cx, int cy, int size, const TRamp& ramp) {
  // Five overlapping ellipses spaced one size apart, with the second and fourth raised by half a
  // size. For size 7 the offsets are -14, -7, 0, 7 and 14, and the raised ones sit 3 pixels
  // higher.
  for (int k = 0; k < 5; ++k)
    img.ShadedEllipse(cx + (k - 2) * size, cy - (k % 2) * size / 2, size + 2, size, ramp);
}

}  // namespace

// Each character takes six dots, five of glyph and one of gap, and the last gap is dropped. "GAME
// OVER" at scale 5 is 9 * 30 - 5 = 265 pixels wide.
int BlockTextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * 6 * scale - scale;
}

// Draws each set dot as a scale x scale square, testing bits from 16 downwards so that the
// leftmost comes first. The pen moves on even for unknown characters, which keeps the result in
// step with BlockTextWidth.
void DrawBlockText(TIndexedImage& img, int x, int y, std::string_view text, int scale,
                   uint8_t ink) {
  for (char c : text) {
    if (const TGlyph* g = FindGlyph(c))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->Rows[row] & (16 >> col))
            img.Fill(x + col * scale, y + row * scale, scale, scale, ink);
    x += 6 * scale;
  }
}

TIndexedImage MakeSystemGraphic() {
  TIndexedImage img(160, 80);
  TPalette& p = img.Palette();
  TRamp back = p.AddRamp({10, 20, 70}, {40, 70, 150}, 5);
  TRamp frame = p.AddRamp({90, 100, 140}, {240, 240, 255}, 4);
  uint8_t shadow = p.Add({8, 8, 16});
  uint8_t menuBack = p.Add({0, 0, 0});
  TRamp cursor = p.AddRamp({150, 170, 230}, {255, 255, 255}, 3);
  // Window background.
  Gradient(img, 0, 0, 32, 32, back, false);
  // Frame: a double line with bright corners.
  img.Fill(32, 0, 32, 32, 0);
  // Draws three nested square rings, one pixel each: a middle shade outside, the brightest next
  // and the darkest inside.
  for (int i = 0; i < 32; ++i) {
    for (int k : {0, 31}) {
      img.Set(32 + i, k, frame[1]);
      img.Set(32 + k, i, frame[1]);
    }
    for (int k : {1, 30}) {
      img.Set(32 + i, k, frame[3]);
      img.Set(32 + k, i, frame[3]);
    }
    for (int k : {2, 29}) {
      img.Set(32 + i, k, frame[0]);
      img.Set(32 + k, i, frame[0]);
    }
  }
  for (int cx : {32, 56})
    for (int cy : {0, 24}) {
      img.Fill(cx + 2, cy + 2, 4, 4, frame[2]);
      img.Fill(cx + 3, cy + 3, 2, 2, frame[3]);
    }
  // Scroll arrows inside the frame's centre (40, 8) and (40, 16).
  img.Fill(40, 8, 16, 16, 0);
  // The first triangle widens downwards through 2, 4, 6 and 8 pixels and points up; the second
  // narrows in reverse and points down. Both are centred on x = 48.
  for (int j = 0; j < 4; ++j) {
    img.Fill(48 - j - 1, 10 + j, 2 * j + 2, 1, frame[3]);
    img.Fill(48 - (3 - j) - 1, 18 + j, 2 * (3 - j) + 2, 1, frame[3]);
  }
  // Two cursor frames: a rounded bright border, the second one dimmer.
  for (int f = 0; f < 2; ++f) {
    int x0 = 64 + 32 * f;
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        // Leaves a 2 x 2 pixel square empty at each corner, which makes the border look rounded.
        bool corner = (i < 2 || i > 29) && (j < 2 || j > 29);
        bool edge = i < 2 || i > 29 || j < 2 || j > 29;
        if (corner) continue;
        // The first frame has the brightest border and a checkerboard filling; the second has a
        // border one shade darker and nothing inside.
        if (edge)
          img.Set(x0 + i, j, cursor[2 - f]);
        else if ((i + j) % 2 == 0 && f == 0)
          img.Set(x0 + i, j, cursor[0]);
      }
  }
  // Indicator icons: 4 frames (columns) of 4 kinds (rows).
  TRamp icon = p.AddRamp({200, 140, 20}, {255, 240, 140}, 3);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Columns use radii 1, 2, 2, 1, so the icon swells and shrinks through its four frames. The
      // lower two rows add one to each radius.
      int x = 128 + 8 * col, y = 8 * row, r = 1 + (col == 1 || col == 2);
      img.ShadedEllipse(x + 4, y + 4, r + row / 2, r + row / 2, icon);
    }
  // Menu background colour and text shadow index.
  img.Set(0, 32, menuBack);
  img.Set(16, 32, shadow);
  // Timer digits and colon, 8 x 16 each.
  TRamp digit = p.AddRamp({160, 160, 180}, {255, 255, 255}, 3);
  // Pass 10 draws the colon, which follows directly after the nine in the row.
  for (int d = 0; d <= 10; ++d) {
    char c = d < 10 ? static_cast<char>('0' + d) : ':';
    TIndexedImage cell(8, 16);
    DrawBlockText(cell, 1, 1, std::string_view(&c, 1), 1, 1);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i) {
        // Each font dot becomes 1 x 2 pixels so the digits fill the cell.
        uint8_t on = cell.Get(i, 1 + j / 2);
        // The shade gets darker every six rows. With j at most 15 the index stays between 2 and 0.
        if (on) img.Set(32 + 8 * d + i, 32 + 1 + j, digit[2 - j / 6]);
      }
  }
  // Airship shadow pieces.
  uint8_t dark = p.Add({20, 20, 20});
  img.Ellipse(136, 40, 7, 4, dark);
  img.Ellipse(152, 40, 5, 3, dark);
  // Twenty text colours as 16 x 16 swatches with a vertical sheen.
  const TRgb kColours[20][2] = {
      {{200, 200, 210}, {255, 255, 255}}, {{120, 170, 255}, {200, 230, 255}},
      {{80, 200, 80}, {190, 255, 170}},   {{110, 110, 120}, {160, 160, 170}},
      {{230, 190, 30}, {255, 250, 140}},  {{200, 40, 40}, {255, 130, 120}},
      {{230, 120, 30}, {255, 200, 130}},  {{150, 80, 210}, {220, 170, 255}},
      {{40, 190, 200}, {170, 250, 255}},  {{60, 210, 110}, {180, 255, 200}},
      {{240, 120, 170}, {255, 200, 230}}, {{160, 120, 70}, {230, 200, 150}},
      {{90, 90, 220}, {170, 170, 255}},   {{40, 140, 60}, {140, 220, 140}},
      {{200, 200, 60}, {250, 250, 170}},  {{180, 60, 120}, {250, 150, 200}},
      {{100, 160, 160}, {190, 230, 230}}, {{220, 220, 120}, {255, 255, 220}},
      {{140, 140, 200}, {220, 220, 255}}, {{250, 160, 60}, {255, 230, 170}},
  };
  for (int c = 0; c < 20; ++c) {
    // The ramp is built from the light colour to the dark one, so a downward gradient puts the
    // light at the top. Colour 13 lands at x = 48, y = 64, as each row holds ten swatches.
    TRamp swatch = p.AddRamp(kColours[c][1], kColours[c][0], 4);
    Gradient(img, 16 * (c % 10), 48 + 16 * (c / 10), 16, 16, swatch, true);
  }
  return img;
}

TIndexedImage MakeSystem2Graphic() {
  TIndexedImage img(80, 96);
  TPalette& p = img.Palette();
  TRamp gold = p.AddRamp({160, 110, 20}, {255, 240, 140}, 3);
  TRamp blue = p.AddRamp({40, 80, 180}, {170, 210, 255}, 3);
  TRamp frame = p.AddRamp({60, 60, 80}, {220, 220, 240}, 3);
  TRamp fills[3] = {p.AddRamp({30, 120, 40}, {150, 240, 120}, 3),
                    p.AddRamp({40, 70, 190}, {150, 200, 255}, 3),
                    p.AddRamp({190, 120, 20}, {255, 230, 120}, 3)};
  // Animated icons: a spinning star and a pulsing orb.
  for (int f = 0; f < 3; ++f) {
    // The star's width radius grows 3, 4, 5 while its height radius shrinks 7, 6, 5, which reads
    // as turning. The orb grows evenly in both directions.
    int r = 3 + f;
    img.ShadedEllipse(16 * f + 8, 8, r, 7 - f, gold);
    img.ShadedEllipse(16 * f + 8, 24, 3 + f, 3 + f, blue);
  }
  // Three gauges, one per 16-pixel row, share the same frame pieces: left cap, body and right cap.
  // The last two cells hold the fill colours for a partial and a full gauge, so the fills ramps
  // must stay in the order of the rows.
  for (int k = 0; k < 3; ++k) {
    int y = 32 + 16 * k;
    img.Fill(4, y + 4, 12, 8, frame[0]);  // left cap
    img.Fill(4, y + 5, 12, 6, frame[1]);
    img.Fill(16, y + 4, 16, 8, frame[0]);  // body
    img.Fill(16, y + 6, 16, 4, frame[2] - 0);
    img.Fill(32, y + 4, 12, 8, frame[0]);  // right cap
    img.Fill(32, y + 5, 12, 6, frame[1]);
    img.Fill(48, y + 6, 16, 4, fills[k][1]);  // partial fill
    img.Fill(64, y + 6, 16, 4, fills[k][2]);  // full fill
    img.Fill(64, y + 6, 16, 1, fills[k][0]);
  }
  TRamp digit = p.AddRamp({200, 200, 200}, {255, 255, 255}, 2);
  uint8_t outline = p.Add({20, 20, 30});
  for (int d = 0; d < 10; ++d) {
    char c = static_cast<char>('0' + d);
    // Nine shifted copies make the outline, then the digit goes on top. Glyph and outline together
    // span 7 of the cell's 8 pixels, so the next digit's outline doesn't touch this one.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        DrawBlockText(img, 8 * d + 1 + dx, 84 + dy, {&c, 1}, 1, outline);
    DrawBlockText(img, 8 * d + 1, 84, {&c, 1}, 1, digit[1]);
  }
  return img;
}

TIndexedImage MakeTitlePicture() {
  TIndexedImage img(320, 240);
  TPalette& p = img.Palette();
  TRamp sky = p.AddRamp({250, 170, 110}, {40, 60, 140}, 8);
  TRamp sea = p.AddRamp({20, 40, 90}, {90, 130, 190}, 5);
  TRamp far = p.AddRamp({70, 60, 110}, {120, 100, 150}, 3);
  TRamp near = p.AddRamp({30, 40, 60}, {60, 70, 90}, 3);
  TRamp sun = p.AddRamp({250, 190, 90}, {255, 250, 210}, 3);
  TRamp face = p.AddRamp({240, 160, 40}, {255, 250, 200}, 5);
  uint8_t snow = p.Add({230, 220, 240}), outline = p.Add({30, 16, 24}),
          glow = p.Add({255, 230, 120});
  uint8_t light = p.Add({255, 210, 90});
  // The sky gradient starts at the bottom, so its warm first shade meets the horizon at y = 150.
  // The sun's lower edge touches that line, and both mountain ranges are painted over it.
  Gradient(img, 0, 0, 320, 150, sky, false);
  img.ShadedEllipse(232, 128, 22, 22, sun);
  Mountains(img, 150, 60, 1, far, snow);
  // The nearer range is lower and passes its own lightest rock shade as the snow colour, so its
  // peaks show no white.
  Mountains(img, 150, 30, 4, near, near[2]);
  Gradient(img, 0, 150, 320, 90, sea, false);
  // The sun's reflection on the water.
  for (int j = 152; j < 240; j += 3)
    for (int i = 0; i < 30 - (j - 150) / 6; ++i)
      if (Hash(i, j, 5) > 90)
        img.Set(232 - 15 + (j - 150) / 12 + i + (j % 2) * 3, j, sun[1 + (j % 6 == 0)]);
  // A lighthouse on the left shore with its lantern lit.
  for (int j = 96; j < 160; ++j) {
    // The tower widens downwards from a half-width of 4 at the top to 9 at the foot, and the
    // colour changes every eight rows to form its bands.
    int half = 4 + (j - 96) / 12;
    img.Fill(48 - half, j, 2 * half, 1, (j / 8) % 2 ? near[2] : snow);
  }
  img.Fill(20, 156, 60, 8, near[0]);
  img.Fill(43, 88, 10, 8, outline);
  img.Fill(45, 89, 6, 6, glow);
  // The beam starts beside the lantern and climbs one pixel every six columns, ending at x = 112,
  // y = 83.
  for (int k = 1; k < 60; ++k) img.Set(53 + k, 92 - k / 6, light);
  // Painted last so that nothing in the scene covers the title.
  Headline(img, 28, kDemoTitle, 4, face, outline);
  return img;
}

TIndexedImage MakeGameOverPicture() {
  TIndexedImage img(320, 240);
  TPalette& p = img.Palette();
  TRamp back = p.AddRamp({0, 0, 0}, {70, 10, 20}, 6);
  TRamp face = p.AddRamp({120, 10, 20}, {250, 120, 110}, 4);
  uint8_t outline = p.Add({10, 0, 0});
  // Black at the top runs into dark red at the bottom, the reverse of the title's bottom-up
  // gradients.
  Gradient(img, 0, 0, 320, 240, back, true);
  Headline(img, 96, "GAME OVER", 5, face, outline);
  return img;
}

TIndexedImage MakeSkyPanorama() {
  TIndexedImage img(320, 240);
  TPalette& p = img.Palette();
  TRamp sky = p.AddRamp({60, 120, 210}, {170, 210, 250}, 6);
  TRamp cloud = p.AddRamp({180, 190, 220}, {255, 255, 255}, 3);
  Gradient(img, 0, 0, 320, 240, sky, true);
  const int cx[] = {40, 150, 260, 90, 210}, cy[] = {50, 90, 40, 170, 200};
  // Sizes run 7, 9, 11, 7, 9. With these centres each cloud fits inside the picture, so none is
  // cut off at an edge.
  for (int k = 0; k < 5; ++k) Cloud(img, cx[k], cy[k], 7 + k % 3 * 2, cloud);
  return img;
}

}  // namespace quorin::demo
