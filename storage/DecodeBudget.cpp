/*
 * Budgets of one thread form a stack linked through outer_, so they must be destroyed in the
 * reverse order of their construction.
 */
#include "storage/DecodeBudget.h"

#include <algorithm>

namespace quorin {

namespace {

constexpr uint64_t kBytesPerFileByte = 64;
constexpr uint64_t kFloor = uint64_t{1} << 20;

thread_local TDecodeBudget* current = nullptr;

}  // namespace

uint64_t DecodeBudgetFor(uint64_t fileBytes) {
  // The floor wins below 16384 bytes; 20000 bytes give 1280000.
  return std::max(kFloor, fileBytes * kBytesPerFileByte);
}

TDecodeBudget::TDecodeBudget(uint64_t limit) : limit_(limit), outer_(current) {
  current = this;
}

TDecodeBudget::~TDecodeBudget() {
  current = outer_;
}

void TDecodeBudget::Spend(uint64_t bytes) {
  if (current) current->spent_ += bytes;
}

void TDecodeBudget::Check(const TReader& reader) {
  // Spending exactly the limit still passes.
  if (current && current->spent_ > current->limit_) {
    reader.Fail("the records decode to more than " + std::to_string(current->limit_) +
                " bytes, beyond what a file of this size can hold");
  }
}

}  // namespace quorin
