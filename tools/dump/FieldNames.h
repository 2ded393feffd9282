#pragma once
// Names of the record classes' fields by chunk number, for the dump. The
// list is kept beside the tables; a test checks that every chunk a printed
// class declares has a name and that every name belongs to a declared chunk.
#include <cstdint>
#include <span>
#include <string>
#include <typeinfo>

namespace quorin::dump {

struct TFieldName {
  const char* Class;
  int32_t Chunk;
  const char* Name;
};

// Every entry of the list.
std::span<const TFieldName> AllFieldNames();
// The field's name, or null when the list has none.
const std::string* FieldName(const std::string& className, int32_t chunk);
// The class name without its namespace ("TLcfMusic").
std::string ClassName(const std::type_info& type);

}  // namespace quorin::dump
