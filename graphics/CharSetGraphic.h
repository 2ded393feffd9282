#pragma once
// The cache of character sheets (288 x 256, eight characters of 3 x 4
// frames of 24 x 32 each) and the drawing of one character frame with bush
// depth, translucency and the grey look of the shop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Sheet.h"

namespace quorin {

class TLcfCharSetGraphic {
 public:
  static constexpr int kSheetWidth = 288;
  static constexpr int kSheetHeight = 256;
  // Purge keeps at least this many sheets cached.
  static constexpr int kKeptSheets = 20;

  // Fills a new 288 x 256 sheet with the image of that name; errors
  // propagate. The default looks the name up in the folder "CharSet".
  using TLoader = std::function<void(TKireloSheet& sheet, const std::string& name)>;

  TLcfCharSetGraphic();
  ~TLcfCharSetGraphic();
  TLcfCharSetGraphic(const TLcfCharSetGraphic&) = delete;
  TLcfCharSetGraphic& operator=(const TLcfCharSetGraphic&) = delete;

  void SetLoader(TLoader loader) { loader_ = std::move(loader); }

  // Frees every sheet; Transparent false, TranslucentLevel 0.
  void ClearAll();
  void ClearUsedMarks();
  // The index of the named sheet, loading and appending it when it is not
  // cached yet; marks it used.
  int Acquire(const std::string& name);
  int IndexOf(const std::string& name) const;
  // Drops unmarked sheets from the front while more than kKeptSheets are
  // cached; the last entry always stays.
  void Purge();
  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_.at(index); }
  bool Used(int index) const { return used_.at(index); }
  TKireloSheet& Sheet(int index) { return *sheets_.at(index); }

  // One frame with its bottom centre at (x, y). Pattern 3 is drawn as 1;
  // bush mode 0 plain, 1 the bottom 11 rows at half opacity, 2 the bottom
  // 16 rows, 3 all of it; other modes draw nothing. Leaves the opacity on
  // the sheet. An index outside the cache draws nothing.
  void DrawCharacter(TKireloBoard& board, int x, int y, int sheetIndex, int character,
                     int direction, int pattern, int bushMode);

  bool Transparent = false;
  int TranslucentLevel = 0;
  bool Grey = false;

 private:
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<TKireloSheet>> sheets_;
  std::vector<bool> used_;
  TLoader loader_;
};

}  // namespace quorin
