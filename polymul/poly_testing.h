// Test helpers for polynomial tables: building one from its terms or with
// every entry alike, and describing one by its non-zero entries.

#ifndef POLYMUL_POLY_TESTING_H_
#define POLYMUL_POLY_TESTING_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "polymul/polynomial.h"

namespace polymul {

// A table holding the given {degree, coefficient} terms and 0 elsewhere.
// REQUIRES: each degree in 0..MaxDegree.
inline Polynomial FromTerms(std::initializer_list<std::pair<int, int>> terms) {
  Polynomial poly{};
  for (const auto& [degree, coefficient] : terms) {
    poly.At(degree) = static_cast<int16_t>(coefficient);
  }
  return poly;
}

// A table whose every entry is value.
inline Polynomial Filled(int16_t value) {
  Polynomial poly;
  for (int32_t degree = 0; degree <= MaxDegree; ++degree) poly.At(degree) = value;
  return poly;
}

// The non-zero entries by falling degree as "degree:coefficient" separated
// by spaces ("2:3 1:-1 0:1"); "" when every entry is 0.
inline std::string Describe(const Polynomial& poly) {
  std::string text;
  for (int degree = MaxDegree; degree >= 0; --degree) {
    int16_t value = poly.At(degree);
    if (value == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(degree) + ':' + std::to_string(value);
  }
  return text;
}

}  // namespace polymul

#endif  // POLYMUL_POLY_TESTING_H_
