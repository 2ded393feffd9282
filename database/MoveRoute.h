#pragma once
// Move routes: a byte buffer of movement commands with two flags.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/Catalog.h"

namespace quorin {

// One movement command. Codes 32 and 33 (switch on / off) use Param as the
// switch ID; code 34 (change graphic) uses Text and Param (the cell index);
// code 35 (play sound) uses Text, Volume, Tempo and Balance. Unused fields
// stay zero or empty.
struct TLcfMoveRouteItem {
  int32_t Code = 0;
  int32_t Param = 0;
  std::string Text;
  int32_t Volume = 0;
  int32_t Tempo = 0;
  int32_t Balance = 0;
  bool operator==(const TLcfMoveRouteItem&) const = default;
};

class TLcfMoveRoute : public TCatalogBaseItem {
 public:
  int32_t RouteSize = 0;
  TBytes RouteData;
  uint8_t RouteRepeat = 1;
  uint8_t RouteSkippable = 0;
  std::vector<TLcfMoveRouteItem> Items;

  TLcfMoveRoute() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Replaces the buffer and decodes it (a read error when a command is cut off).
  void SetRouteData(std::span<const uint8_t> bytes);
  // Encodes Items into RouteData and RouteSize.
  void EncodeItems();
  // Same number of commands and the same code at every position.
  bool SameRoute(const TLcfMoveRoute& other) const;

  static std::vector<TLcfMoveRouteItem> DecodeItems(TReader& reader);
  static TBytes EncodeItems(const std::vector<TLcfMoveRouteItem>& items);

 protected:
  void AfterClear() override { Items.clear(); }
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override { EncodeItems(); }

 private:
  uint64_t routeOrigin_ = 0;
};

}  // namespace quorin
