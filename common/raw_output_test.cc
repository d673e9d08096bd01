#include "common/raw_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace common {
namespace {

TEST(FormatInteger, ShortestDecimalForm) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"},       {7, "7"},     {-7, "-7"},
               {10, "10"},     {-32768, "-32768"},
               {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"},
               {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) {
    char out[IntegerTextSize];
    int length = FormatInteger(c.value, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.text);
  }
}

}  // namespace
}  // namespace common
