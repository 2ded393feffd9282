#pragma once
// The text layout shared by the dump of every kind of file.
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/MoveRoute.h"
#include "maps/Map.h"
#include "storage/Catalog.h"
#include "tools/dump/Dump.h"
#include "tools/dump/Text.h"

namespace quorin::dump {

// "01 AB FF".
std::string HexBytes(std::span<const uint8_t> bytes);

class TPrinter {
 public:
  TPrinter(std::ostream& out, const TDumpOptions& options) : out_(out), options_(options) {}

  // A loaded record or catalog, every field of its table.
  void Record(TCatalogBaseItem& record, int depth);
  void Catalog(TCatalog& catalog, int depth);
  void Layer(const TLcfMapLayer& layer, int depth);
  // Tagged bytes without a class: a record (chunks, nested records and
  // catalogs where they fit) or a catalog of such records.
  void Object(std::span<const uint8_t> bytes, int depth);
  void Generic(std::span<const uint8_t> bytes, int depth);
  void RouteItems(const std::vector<TLcfMoveRouteItem>& items, int depth);
  // Bytes in lines of 32 below the current line (which gets its newline).
  void HexLines(std::span<const uint8_t> bytes, int depth);

  std::ostream& Line(int depth) { return out_ << std::string(static_cast<size_t>(depth) * 2, ' '); }
  std::string Text(std::string_view bytes) const { return QuoteText(bytes, options_.Encoding); }
  const TDumpOptions& Options() const { return options_; }

 private:
  void Row(TCatalogBaseItem& record, const std::string& cls, const TCatalogVarData& row,
           std::map<int32_t, TBytes>* custom, int depth);
  void Commands(const TLcfEventScriptList& list, int depth);
  static bool IsRecord(std::span<const uint8_t> bytes);
  static bool IsCatalog(std::span<const uint8_t> bytes);

  std::ostream& out_;
  const TDumpOptions& options_;
};

}  // namespace quorin::dump
