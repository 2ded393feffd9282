#pragma once

namespace quorin::bench {

// The vector path the benchmarked code takes, printed with the processor at
// the start of every run. Each benchmark program defines it.
const char* VectorPath();

}  // namespace quorin::bench
