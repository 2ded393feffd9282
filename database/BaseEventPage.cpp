/*
 * Keeps a record's encoded script bytes and its decoded command lines in step. Loading decodes the
 * bytes, saving encodes the lines, and clearing leaves a list of one default line.
 */
#include "database/BaseEventPage.h"

namespace quorin {

void TLcfBaseEventPageItem::DescribeScript(TFieldTable& table, int32_t sizeChunk,
                                           int32_t scriptChunk) {
  table.Integer(sizeChunk, ScriptSize, 4, 0);
  table.Buffer(scriptChunk, Script, {0, 0, 0, 0}, &scriptOrigin_);
}

void TLcfBaseEventPageItem::AfterClear() {
  Commands.Clear();
  Commands.Add(TLcfEventScriptLine());
  scriptOrigin_ = 0;
}

void TLcfBaseEventPageItem::AfterLoad(const TReader& reader) {
  Commands.Decode(Script, reader.Source(), scriptOrigin_);
  // The interpreter relies on every list ending with its code-0 line.
  if (!Commands.EndsWithTerminator()) Commands.Add(TLcfEventScriptLine());
}

void TLcfBaseEventPageItem::BeforeSave() {
  // Encode first: the size is measured on the new bytes.
  Script = Commands.Encode();
  ScriptSize = static_cast<int32_t>(Script.size());
}

}  // namespace quorin
