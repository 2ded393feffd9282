/*
 * Supplies readable names for record fields, keyed by class and chunk number. The constant table
 * is turned into a lookup map on first use, and ClassName derives the class half of the key from
 * runtime type information.
 */
#include "tools/dump/FieldNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace quorin::dump {

namespace {

constexpr TFieldName kFieldNames[] = {
#include "tools/dump/FieldNames.inc"
};

const std::map<std::pair<std::string, int32_t>, std::string>& NameMap() {
  // Built once. A repeated key keeps its last name, and the returned pointers stay valid because
  // the map does not change afterwards.
  static const auto names = [] {
    std::map<std::pair<std::string, int32_t>, std::string> m;
    for (const TFieldName& f : kFieldNames) m[{f.Class, f.Chunk}] = f.Name;
    return m;
  }();
  return names;
}

}  // namespace

std::span<const TFieldName> AllFieldNames() {
  return kFieldNames;
}

const std::string* FieldName(const std::string& className, int32_t chunk) {
  const auto& names = NameMap();
  const auto it = names.find({className, chunk});
  return it != names.end() ? &it->second : nullptr;
}

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw type name is used.
  std::string text = status == 0 && name ? name.get() : type.name();
  const size_t colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace quorin::dump
