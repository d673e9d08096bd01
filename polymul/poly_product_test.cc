#include "polymul/poly_product.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "polymul/poly_testing.h"
#include "testing/in_process.h"

namespace polymul {
namespace {

// Describe of first times second, computed into a table full of junk.
std::string Product(const Polynomial& first, const Polynomial& second) {
  Polynomial product = Filled(-3);
  test::ProgramResult result = test::RunInProcess(
      [&] {
        MultiplyPolynomials(product, first, second);
        common::ExitProgram(0);
      },
      common::FailureMode::Strict);
  EXPECT_EQ(result.status, 0) << result.console;
  return Describe(product);
}

TEST(MultiplyPolynomials, Products) {
  // In "product wraps", 200 * 200 = 40000, which is 40000 - 65536 = -25536 in 16 bits. In "sum
  // wraps", degree 1 collects 1 + 32767 = 32768, stored as -32768.
  const struct {
    const char* name;
    Polynomial first, second;
    const char* product;
  } cases[] = {
      {"difference of squares", FromTerms({{1, 1}, {0, 1}}), FromTerms({{1, 1}, {0, -1}}),
       "2:1 0:-1"},
      {"times one", FromTerms({{2, 3}, {1, -1}, {0, 1}}), FromTerms({{0, 1}}),
       "2:3 1:-1 0:1"},
      {"zero factor", FromTerms({}), FromTerms({{40, 9}, {0, 5}}), ""},
      {"mixed", FromTerms({{3, 5}, {1, 2}, {0, -7}}), FromTerms({{1, 1}, {0, -1}}),
       "4:5 3:-5 2:2 1:-9 0:7"},
      {"degree 40 kept", FromTerms({{20, 1}}), FromTerms({{20, 2}}), "40:2"},
      {"degree 41 dropped", FromTerms({{20, 1}}), FromTerms({{21, 1}}), ""},
      {"only the high part dropped", FromTerms({{40, 1}, {0, 2}}), FromTerms({{1, 1}, {0, 3}}),
       "40:3 1:2 0:6"},
      {"product wraps", FromTerms({{1, 200}}), FromTerms({{1, 200}}), "2:-25536"},
      {"sum wraps", FromTerms({{1, 1}, {0, 1}}), FromTerms({{1, 32767}, {0, 1}}),
       "2:32767 1:-32768 0:1"},
      {"least value times -1", FromTerms({{0, -32768}}), FromTerms({{0, -1}}), "0:-32768"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Product(c.first, c.second), c.product) << c.name;
    EXPECT_EQ(Product(c.second, c.first), c.product) << c.name << " (swapped)";
  }
}

TEST(MultiplyPolynomials, EveryPairUpToDegree40Counts) {
  // With every coefficient 1, degree k collects the k + 1 pairs i + j = k.
  std::string expected;
  for (int k = 40; k >= 0; --k) {
    if (!expected.empty()) expected += ' ';
    expected += std::to_string(k) + ':' + std::to_string(k + 1);
  }
  // Of the 41 * 41 = 1681 pairs, 861 land on degrees 0 to 40; the other 820 must leave no trace.
  EXPECT_EQ(Product(Filled(1), Filled(1)), expected);
}

}  // namespace
}  // namespace polymul
