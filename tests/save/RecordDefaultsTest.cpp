// The Clear value of every chunk of the save file's header record.
#include <gtest/gtest.h>

#include "save/SaveHeader.h"
#include "tests/support/RecordDefaults.h"

namespace quorin {
namespace {

// Each pair is a chunk number and the value expected there in a header this test has not filled.
// The literal's type matters too: 0.0 for a floating-point value, "" for text and 0 for a whole
// number.
TEST(SaveDefaults, Header) {
  TLcfgSaveHeader header;
  testing::ExpectClearValues(header, {{1, 0.0},
                                      {11, ""},
                                      {12, 0},
                                      {13, 0},
                                      {21, ""},
                                      {22, 0},
                                      {23, ""},
                                      {24, 0},
                                      {25, ""},
                                      {26, 0},
                                      {27, ""},
                                      {28, 0}});
}

}  // namespace
}  // namespace quorin
