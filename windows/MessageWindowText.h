#pragma once
// The text codes of message lines that are expanded when a line is added:
// variables (\V[n]), the half-width space (\_) and actor names (\N[n]).
// Codes are a backslash and a letter in either case; a lead byte and its
// trail always travel together, so a trail byte that looks like a backslash
// or a bracket never starts or ends a code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/CodePage.h"

namespace quorin {

class IMessageGame;

// The number of a code: `pos` is the byte after the code letter. With a
// "[" there, the bytes up to "]" (or the end of the text) are read and the
// last prefix that reads as a decimal number is the value (-1 when none
// does); the "]" is skipped. Without "[" the value is -1 and End is pos.
struct TCodeNumber {
  int32_t Value = -1;
  size_t End = 0;
};
TCodeNumber ReadCodeNumber(std::string_view text, size_t pos, ECodePage page);

// Both passes: \V[n] and \_ first, then \N[n] over the result, so that
// \N[\V[m]] names the actor whose number variable m holds. \\ stays as it
// is. A number that names no actor, and \N[0] with an empty party, give an
// empty name.
std::string ExpandMessageCodes(std::string_view text, ECodePage page, const IMessageGame& game);

}  // namespace quorin
