#pragma once
// Event command lists: the compact encoding inside map events, common events
// and troop pages. Each line is code, indent, counted text, parameter count
// and the parameters, all variable-length integers; the buffer's end ends the
// list.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/Stream.h"

namespace quorin {

class TLcfEventScriptLine {
 public:
  int32_t Code = 0;
  int32_t Indent = 0;
  std::string Text;  // raw bytes
  std::vector<int32_t> Params;

  TLcfEventScriptLine() = default;
  TLcfEventScriptLine(int32_t code, int32_t indent, std::string text = {},
                      std::vector<int32_t> params = {})
      : Code(code), Indent(indent), Text(std::move(text)), Params(std::move(params)) {}

  int32_t ParamCount() const { return static_cast<int32_t>(Params.size()); }
  // Parameter i, or 0 outside the list.
  int32_t Param(int64_t i) const {
    return i >= 0 && static_cast<uint64_t>(i) < Params.size() ? Params[static_cast<size_t>(i)] : 0;
  }
  // Ignored outside the list.
  void SetParam(int64_t i, int32_t value) {
    if (i >= 0 && static_cast<uint64_t>(i) < Params.size()) Params[static_cast<size_t>(i)] = value;
  }
  void SetParamCount(size_t n) { Params.resize(n, 0); }
  bool operator==(const TLcfEventScriptLine&) const = default;
};

class TLcfEventScriptList {
 public:
  size_t Count() const { return lines_.size(); }
  TLcfEventScriptLine& LineAt(size_t i) { return lines_.at(i); }
  const TLcfEventScriptLine& LineAt(size_t i) const { return lines_.at(i); }
  void Add(TLcfEventScriptLine line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  // Clear, then read lines until the reader's end. A line cut off by the end
  // is a read error (the list is left empty).
  void Decode(TReader& reader);
  void Decode(std::span<const uint8_t> bytes, std::string_view source = {}, uint64_t origin = 0);
  void Encode(TWriter& writer) const;
  TBytes Encode() const;
  void CopyFrom(const TLcfEventScriptList& other);

  // The decoded lines always end with a code-0 line when read through a page.
  bool EndsWithTerminator() const { return !lines_.empty() && lines_.back().Code == 0; }

  std::vector<TLcfEventScriptLine>& Lines() { return lines_; }
  const std::vector<TLcfEventScriptLine>& Lines() const { return lines_; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }
  bool operator==(const TLcfEventScriptList&) const = default;

 private:
  std::vector<TLcfEventScriptLine> lines_;
};

// The 4-byte empty list: one line with code 0, indent 0, no text, no parameters.
inline constexpr uint8_t kEmptyScript[4] = {0, 0, 0, 0};

}  // namespace quorin
