#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "storage/Catalog.h"

namespace quorin::testing {

// Writes the list, reads it into a fresh list, and checks that writing that
// again gives the same bytes. Returns the fresh list for field checks.
template <class List>
std::unique_ptr<List> RoundTrip(List& list) {
  const TBytes first = list.Encode();
  auto copy = std::make_unique<List>();
  copy->Decode(first);
  EXPECT_EQ(copy->Encode(), first);
  return copy;
}

}  // namespace quorin::testing
