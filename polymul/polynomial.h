// Polynomial: the coefficient table of one polynomial in x, indexed by
// degree from 0 to MaxDegree. A degree outside stops the run with 201 at the
// place that names it. Coefficients are 16-bit; all arithmetic on them wraps
// (common/arith.h).

#ifndef POLYMUL_POLYNOMIAL_H_
#define POLYMUL_POLYNOMIAL_H_

#include <cstdint>

#include "common/table.h"

namespace polymul {

// The highest degree a table holds.
constexpr int32_t MaxDegree = 40;

// Entry k is the coefficient of x to the power k; 0 means no such term.
using Polynomial = common::Table<int16_t, 0, MaxDegree>;

}  // namespace polymul

#endif  // POLYMUL_POLYNOMIAL_H_
