// The product of two polynomials, cut off at MaxDegree: terms of higher
// degree are dropped without a message. Coefficients wrap in 16 bits.

#ifndef POLYMUL_POLY_PRODUCT_H_
#define POLYMUL_POLY_PRODUCT_H_

#include "polymul/polynomial.h"

namespace polymul {

// Fills product with first times second, dropping degrees above MaxDegree.
// REQUIRES: product is neither first nor second.
void MultiplyPolynomials(Polynomial& product, const Polynomial& first,
                         const Polynomial& second);

}  // namespace polymul

#endif  // POLYMUL_POLY_PRODUCT_H_
