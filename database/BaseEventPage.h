#pragma once
// Base of every record that carries an event command list (map event pages,
// troop pages, common events). The list is kept twice: as the encoded buffer
// of the file and decoded into lines. Reading decodes the buffer; writing
// encodes the lines first, so code that edits the lines need not touch the
// buffer.
#include <cstdint>

#include "database/EventScript.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfBaseEventPageItem : public TCatalogItem {
 public:
  int32_t ScriptSize = 4;
  TBytes Script;
  TLcfEventScriptList Commands;

 protected:
  // The two script rows, under the chunk numbers of the subclass.
  void DescribeScript(TFieldTable& table, int32_t sizeChunk, int32_t scriptChunk);
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;

 private:
  uint64_t scriptOrigin_ = 0;
};

}  // namespace quorin
