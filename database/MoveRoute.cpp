/*
 * Converts move routes between their raw bytes and a list of commands. After loading, the buffer
 * is decoded into Items; before saving, Items is encoded back over the buffer and its size. Items
 * is therefore the side to edit, since a change made to RouteData alone is overwritten on save.
 */
#include "database/MoveRoute.h"

namespace quorin {

void TLcfMoveRoute::DescribeField(TFieldTable& t) {
  t.Integer(11, RouteSize, 0);
  // Also records where the buffer came from, which AfterLoad hands to its reader as the origin.
  t.Buffer(12, RouteData, {}, &routeOrigin_);
  t.Boolean(21, RouteRepeat, true);
  t.Boolean(22, RouteSkippable, false);
}

// The commands have no count or terminator; the end of the data ends the list. Bytes 32, 5, 0 give
// code 32 with Param 5, then code 0 without operands.
std::vector<TLcfMoveRouteItem> TLcfMoveRoute::DecodeItems(TReader& reader) {
  std::vector<TLcfMoveRouteItem> items;
  while (!reader.AtEnd()) {
    TLcfMoveRouteItem& item = items.emplace_back();
    item.Code = reader.ReadVarInt();
    switch (item.Code) {
      case 32:
      case 33:
        item.Param = reader.ReadVarInt();
        break;
      case 34:
        item.Text = reader.ReadCountedString();
        item.Param = reader.ReadVarInt();
        break;
      case 35:
        item.Text = reader.ReadCountedString();
        item.Volume = reader.ReadVarInt();
        item.Tempo = reader.ReadVarInt();
        item.Balance = reader.ReadVarInt();
        break;
      // Other codes take no operands, so the next number is read as a new command.
      default:
        break;
    }
  }
  return items;
}

// Must write the operands in the order DecodeItems reads them; a mismatch would shift all the
// commands that follow.
TBytes TLcfMoveRoute::EncodeItems(const std::vector<TLcfMoveRouteItem>& items) {
  TWriter w;
  for (const TLcfMoveRouteItem& item : items) {
    w.WriteVarInt(item.Code);
    switch (item.Code) {
      case 32:
      case 33:
        w.WriteVarInt(item.Param);
        break;
      case 34:
        w.WriteCountedString(item.Text);
        w.WriteVarInt(item.Param);
        break;
      case 35:
        w.WriteCountedString(item.Text);
        w.WriteVarInt(item.Volume);
        w.WriteVarInt(item.Tempo);
        w.WriteVarInt(item.Balance);
        break;
      default:
        break;
    }
  }
  return w.Take();
}

void TLcfMoveRoute::AfterLoad(const TReader& reader) {
  TReader data(RouteData, reader.Source(), routeOrigin_);
  Items = DecodeItems(data);
}

// Decodes before touching the buffer, so a read error leaves Items, RouteData and RouteSize as
// they were.
void TLcfMoveRoute::SetRouteData(std::span<const uint8_t> bytes) {
  TReader data(bytes);
  Items = DecodeItems(data);
  RouteData.assign(bytes.begin(), bytes.end());
  RouteSize = static_cast<int32_t>(RouteData.size());
}

void TLcfMoveRoute::EncodeItems() {
  RouteData = EncodeItems(Items);
  RouteSize = static_cast<int32_t>(RouteData.size());
}

// Operands and the two flags are not compared: code 32 with Param 5 matches code 32 with Param 9.
bool TLcfMoveRoute::SameRoute(const TLcfMoveRoute& other) const {
  if (Items.size() != other.Items.size()) return false;
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Code != other.Items[i].Code) return false;
  return true;
}

}  // namespace quorin
