#pragma once
#include <string>
#include <string_view>

namespace quorin::dump {

// The bytes decoded from the encoding into UTF-8, quoted; bytes that do not
// decode, control characters, quotes and backslashes appear escaped.
std::string QuoteText(std::string_view bytes, const std::string& encoding);

}  // namespace quorin::dump
