#pragma once
#include <string>

namespace quorin::platform {

// True when text is well-formed UTF-8.
bool IsValidUtf8(const std::string& text);

// Windows-1252 bytes converted to UTF-8 (undefined bytes become U+FFFD).
std::string Cp1252ToUtf8(const std::string& text);

// Text from the game or the settings file made fit for the desktop (window
// title, message boxes, stderr): kept when it already is UTF-8, otherwise read
// as Windows-1252.
std::string DisplayText(const std::string& text);

}  // namespace quorin::platform
