// poly_mul: reads two polynomials in x from "input.txt", one a line in the
// compact form 3x2-x+1 (blanks anywhere, x or X, exponent right behind the
// letter, degrees 0 to 40), multiplies them, drops the terms above degree
// 40, and writes the product in the same form to "output.txt" as one line.
//
// Strict mode: an exponent outside 0..40 stops the run with 201, a character
// outside the grammar with 106, both before "output.txt" is created.
// Coefficients, exponents and sums wrap in 16 bits without a message, so
// x65536 is a term of degree 0.

#include "polymul/poly_mul.h"

#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"
#include "polymul/poly_product.h"
#include "polymul/poly_reader.h"
#include "polymul/poly_writer.h"
#include "polymul/polynomial.h"

namespace polymul {

void RunPolyMul() {
  Polynomial first{};
  Polynomial second{};
  Polynomial product{};

  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  ReadPolynomial(input, first);
  ReadPolynomial(input, second);
  common::CloseInput(input);

  MultiplyPolynomials(product, first, second);

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  WritePolynomial(output, product);
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace polymul
