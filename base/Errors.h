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

// Base of what unwinds the running game on purpose: the return to the title
// (F12 and everything that acts like it) and the window closing. These are
// no errors and nothing shows them. They derive neither from EQuorinError
// nor from std::exception, so code that runs frames inside a catch of data
// errors (the save screen, message waits, movies) cannot stop them on their
// way to the display's idle handler; only catch (...) would, and must
// rethrow.
class EQuorinUnwind {
 public:
  virtual ~EQuorinUnwind() = default;
  virtual const char* what() const noexcept = 0;
};

}  // namespace quorin
