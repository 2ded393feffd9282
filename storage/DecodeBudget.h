#pragma once
// A bound on the memory that decoding one file may build. Record encodings
// leave defaults out, so a few bytes can stand for a large record: a small
// crafted file could ask for millions of them. While a TDecodeBudget lives,
// the records created and the lists decoded count their size against it,
// and reading fails once they pass it. Without one nothing is counted.
//
//   TDecodeBudget budget(DecodeBudgetFor(bytes.size()));
//   map.LoadFromStream(reader);   // raises EReadError past the budget
#include <cstdint>

#include "storage/Stream.h"

namespace quorin {

// What a file of this many bytes may decode into: far more than any file an
// editor writes needs (its defaults cost at most a few dozen times their
// bytes), with a floor for small files.
uint64_t DecodeBudgetFor(uint64_t fileBytes);

class TDecodeBudget {
 public:
  // Installs itself for this thread, inside any budget already installed.
  explicit TDecodeBudget(uint64_t limit);
  ~TDecodeBudget();
  TDecodeBudget(const TDecodeBudget&) = delete;
  TDecodeBudget& operator=(const TDecodeBudget&) = delete;

  // Counts bytes against the innermost budget of this thread.
  static void Spend(uint64_t bytes);
  // Raises EReadError at the reader's position when the innermost budget is
  // spent.
  static void Check(const TReader& reader);

 private:
  uint64_t limit_;
  uint64_t spent_ = 0;
  TDecodeBudget* outer_;
};

}  // namespace quorin
