// The program's icon: rounded transparent corners, larger sizes the same
// picture scaled, and a PNG that says which colour is transparent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/icon/Icon.h"

namespace quorin::tools {
namespace {

TEST(Icon, CornersAreTransparentAndSizesScale) {
  const demo::TIndexedImage small = DrawIcon(32);
  // A corner of radius 4: (0, 0) and (1, 1) cut away, (2, 2) and the edge
  // midpoints kept.
  EXPECT_EQ(small.Get(0, 0), 0);
  EXPECT_EQ(small.Get(1, 1), 0);
  EXPECT_EQ(small.Get(31, 31), 0);
  EXPECT_NE(small.Get(2, 2), 0);
  EXPECT_NE(small.Get(16, 0), 0);
  EXPECT_NE(small.Get(0, 16), 0);
  const demo::TIndexedImage large = DrawIcon(128);
  for (int y = 0; y < 128; y += 3)
    for (int x = 0; x < 128; x += 5) ASSERT_EQ(large.Get(x, y), small.Get(x / 4, y / 4));
  EXPECT_THROW(DrawIcon(48), std::invalid_argument);
}

TEST(Icon, PngMarksIndexZeroTransparent) {
  const std::vector<uint8_t> png = IconPng(32);
  const std::string bytes(png.begin(), png.end());
  const size_t trns = bytes.find("tRNS");
  ASSERT_NE(trns, std::string::npos);
  // Length 1 before the type, alpha 0 after it.
  EXPECT_EQ(bytes.substr(trns - 4, 4), std::string("\0\0\0\1", 4));
  EXPECT_EQ(bytes[trns + 4], '\0');
  EXPECT_LT(trns, bytes.find("IDAT"));
  EXPECT_GT(trns, bytes.find("PLTE"));
}

}  // namespace
}  // namespace quorin::tools
