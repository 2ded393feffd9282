/*
 * Keeps character sheets loaded by name and draws single 24 by 32 poses from them. The names,
 * sheets and used marks are parallel lists, so they must grow and shrink together. Acquire loads
 * or finds a sheet and marks it; Purge spares marked sheets, so marks are cleared first and the
 * needed names acquired before it runs. Purge shifts later sheets down, so indexes taken earlier
 * may no longer fit.
 */
#include "graphics/CharSetGraphic.h"

#include "graphics/AssetImage.h"

namespace quorin {
namespace {

void LoadFromCharSetFolder(TKireloSheet& sheet, const std::string& name) {
  LoadAssetImage(sheet, name, "CharSet");
}

}  // namespace

TLcfCharSetGraphic::TLcfCharSetGraphic() : loader_(LoadFromCharSetFolder) {}

TLcfCharSetGraphic::~TLcfCharSetGraphic() {
  ClearAll();
}

void TLcfCharSetGraphic::ClearAll() {
  names_.clear();
  sheets_.clear();
  used_.clear();
  Transparent = false;
  TranslucentLevel = 0;
}

void TLcfCharSetGraphic::ClearUsedMarks() {
  used_.assign(used_.size(), false);
}

int TLcfCharSetGraphic::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int TLcfCharSetGraphic::Acquire(const std::string& name) {
  int index = IndexOf(name);
  if (index < 0) {
    auto sheet = std::make_unique<TKireloSheet>(kSheetWidth, kSheetHeight);
    loader_(*sheet, name);  // a failed load leaves the cache unchanged
    names_.push_back(name);
    sheets_.push_back(std::move(sheet));
    used_.push_back(false);
    index = Count() - 1;
  }
  used_[index] = true;
  return index;
}

void TLcfCharSetGraphic::Purge() {
  size_t i = 0;
  // Goes from the oldest load on and stops dropping at kKeptSheets; the newest entry is not
  // examined. After an erase i stays, because the next entry has moved into its place.
  while (i + 1 < names_.size()) {
    if (used_[i]) {
      ++i;
      continue;
    }
    if (names_.size() <= static_cast<size_t>(kKeptSheets)) break;
    names_.erase(names_.begin() + static_cast<ptrdiff_t>(i));
    sheets_.erase(sheets_.begin() + static_cast<ptrdiff_t>(i));
    used_.erase(used_.begin() + static_cast<ptrdiff_t>(i));
  }
}

void TLcfCharSetGraphic::DrawCharacter(TKireloBoard& board, int x, int y, int sheetIndex,
                                       int character, int direction, int pattern, int bushMode) {
  if (sheetIndex < 0 || sheetIndex >= Count()) return;
  if (bushMode < 0 || bushMode > 3) return;
  TKireloSheet& sheet = *sheets_[sheetIndex];
  if (pattern == 3) pattern = 1;
  if (direction < 0 || direction > 3) direction = 0;
  // Character 5, direction 2, pattern 1 gives (96, 192).
  const int sx = 72 * (character % 4) + 24 * pattern;
  const int sy = 128 * (character / 4) + 32 * direction;

  sheet.Transparent = Transparent;
  sheet.OwnTone.SetTone(100, 100, 100, Grey ? 0 : 100, true);
  // Level 3 gives 165, and half of that is 82.
  const int opacity = 255 - 30 * TranslucentLevel;
  const int half = opacity / 2;
  switch (bushMode) {
    case 0:
      sheet.Opacity = opacity;
      // (x, y) is the middle of the pose's bottom edge.
      board.Draw(x - 12, y - 32, sheet, RectOf(sx, sy, 24, 32));
      break;
    case 1:
      sheet.Opacity = opacity;
      // The top 21 rows are drawn in full and the lower 11 at half opacity, starting at y - 32 +
      // 21.
      board.Draw(x - 12, y - 32, sheet, RectOf(sx, sy, 24, 21));
      sheet.Opacity = half;
      board.Draw(x - 12, y - 11, sheet, RectOf(sx, sy + 21, 24, 11));
      break;
    case 2:
      sheet.Opacity = opacity;
      board.Draw(x - 12, y - 32, sheet, RectOf(sx, sy, 24, 16));
      sheet.Opacity = half;
      board.Draw(x - 12, y - 16, sheet, RectOf(sx, sy + 16, 24, 16));
      break;
    default:
      sheet.Opacity = half;
      board.Draw(x - 12, y - 32, sheet, RectOf(sx, sy, 24, 32));
      break;
  }
}

}  // namespace quorin
