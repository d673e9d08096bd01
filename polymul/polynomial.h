// Polynomial: the coefficient table of one polynomial in x, indexed by
// degree from 0 to MaxDegree, and the index-tested access to its entries.
// Coefficients are 16-bit; all arithmetic on them wraps (common/arith.h).

#ifndef POLYMUL_POLYNOMIAL_H_
#define POLYMUL_POLYNOMIAL_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/failure.h"

namespace polymul {

// The highest degree a table holds.
constexpr int32_t MaxDegree = 40;

// Entry k is the coefficient of x to the power k; 0 means no such term.
using Polynomial = std::array<int16_t, MaxDegree + 1>;

// The entry of poly for degree, after the index test 0..MaxDegree, which
// stops the program with 201 (reported at the caller's place) outside it.
// REQUIRES: strict mode, so that a failed test never returns.
inline int16_t& Entry(Polynomial& poly, int32_t degree,
                      common::SourcePlace where = common::SourcePlace()) {
  common::CheckRange(degree, 0, MaxDegree, where);
  return poly[static_cast<size_t>(degree)];
}

// Read-only form of Entry. REQUIRES: strict mode.
inline int16_t Entry(const Polynomial& poly, int32_t degree,
                     common::SourcePlace where = common::SourcePlace()) {
  common::CheckRange(degree, 0, MaxDegree, where);
  return poly[static_cast<size_t>(degree)];
}

}  // namespace polymul

#endif  // POLYMUL_POLYNOMIAL_H_
