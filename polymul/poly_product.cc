// The product over every pair of degrees, zero coefficients included.

#include "polymul/poly_product.h"

#include <cstdint>

#include "common/arith.h"

namespace polymul {

void MultiplyPolynomials(Polynomial& product, const Polynomial& first,
                         const Polynomial& second) {
  // The loops below add into product, so old contents must go first.
  for (int32_t degree = 0; degree <= MaxDegree; ++degree) product.At(degree) = 0;
  for (int32_t i = 0; i <= MaxDegree; ++i) {
    for (int32_t j = 0; j <= MaxDegree; ++j) {
      // With MaxDegree 40, degrees 20 and 20 still count, 20 and 21 do not; this also keeps the
      // index i + j in range.
      if (i + j > MaxDegree) continue;
      int16_t term = common::Mul16(first.At(i), second.At(j));
      int16_t& entry = product.At(i + j);
      entry = common::Add16(entry, term);
    }
  }
}

}  // namespace polymul
