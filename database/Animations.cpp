/*
 * Describes the stored fields of animations and their parts, and spares a repeated load the
 * parsing. The list hands each animation it already holds back to the loader by ID, and the
 * animation then compares the coming bytes with its own copy. Only on a difference, or after a
 * clear, are the fields read again.
 */
#include "database/Animations.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace quorin {

void TLcfAnimationTimingItem::DescribeField(TFieldTable& t) {
  t.Integer(1, TimingFrame, 0);
  t.Object(2, TimingSound);
  t.Fixed(3, FlashScope, uint8_t{0});
  t.Integer(4, FlashRed, 31);
  t.Integer(5, FlashGreen, 31);
  t.Integer(6, FlashBlue, 31);
  t.Integer(7, FlashStrength, 31);
  t.Integer(8, Shake, 0);
}

void TLcfAnimationCellItem::DescribeField(TFieldTable& t) {
  t.Boolean(1, CellVisible, true);
  t.Integer(2, CellIndex, 0);
  t.Integer(3, CellX, 0);
  t.Integer(4, CellY, 0);
  t.Integer(5, CellZoom, 100);
  t.Integer(6, CellRed, 100);
  t.Integer(7, CellGreen, 100);
  t.Integer(8, CellBlue, 100);
  t.Integer(9, CellSaturation, 100);
  t.Integer(10, CellTransparency, 0);
}

void TLcfAnimationPatternItem::DescribeField(TFieldTable& t) {
  t.Object(1, Cells);
}

void TLcfAnimationItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, AnimationFile);
  t.Boolean(3, LargeCells, false);
  t.Object(6, Timings);
  t.Fixed(9, Scope, uint8_t{0});
  t.Fixed(10, Position, uint8_t{2});
  t.Object(12, Frames, kAnimationDefaultFrames);
}

void TLcfAnimationItem::LoadFromStream(TReader& reader) {
  const uint64_t start = reader.Position();
  // The length test comes first because subspan must not reach past the data. After a clear the
  // copy may still match, but the fields no longer hold its values, so needsParsing_ forces a
  // parse.
  if (!needsParsing_ && !rawCopy_.empty() && reader.Left() >= rawCopy_.size()) {
    // A matching copy means these bytes produced the fields already. Any
    // difference (a file changed behind an unchanged time stamp) parses anew.
    const auto ahead = reader.Data().subspan(start, rawCopy_.size());
    if (std::equal(ahead.begin(), ahead.end(), rawCopy_.begin())) {
      reader.Skip(rawCopy_.size());
      return;
    }
  }
  TCatalogItem::LoadFromStream(reader);
  const auto read = reader.Data().subspan(start, reader.Position() - start);
  rawCopy_.assign(read.begin(), read.end());
  needsParsing_ = false;
}

void TLcfAnimationItem::SaveToStream(TWriter& writer) {
  // Encoding into a scratch writer first yields exactly this item's bytes, apart from whatever the
  // target already holds.
  TWriter scratch;
  TCatalogItem::SaveToStream(scratch);
  rawCopy_ = scratch.Take();
  needsParsing_ = false;
  writer.WriteBytes(rawCopy_);
}

void TLcfAnimation::LoadFromStream(TReader& reader) {
  // The items held so far, in ID order; each is reused at most once, and
  // items the stream does not name are dropped.
  std::vector<std::unique_ptr<TCatalogItem>> previous = std::move(items_);
  items_.clear();
  // The IDs are copied out because moving an item to the new list leaves a null pointer here, and
  // the search still needs its ID.
  std::vector<int32_t> previousIDs;
  previousIDs.reserve(previous.size());
  for (const auto& item : previous) previousIDs.push_back(item->ID);
  // With 1, 3 and 7 held, ID 3 is found at position 1 and moved over; a second 3 finds null there
  // and gets a new item, as does 5.
  LoadItems(reader, [&](int32_t id) {
    const auto it = std::lower_bound(previousIDs.begin(), previousIDs.end(), id);
    const size_t at = static_cast<size_t>(it - previousIDs.begin());
    if (it != previousIDs.end() && *it == id && previous[at]) return std::move(previous[at]);
    return Create(id);
  });
}

}  // namespace quorin
