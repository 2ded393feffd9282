#pragma once
#include <stdexcept>
#include <string>

namespace quorin {

// Base of every error the game raises. The message is shown to the user as it
// stands (raw 8-bit text), in a box captioned with the game title.
class EQuorinError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quorin
