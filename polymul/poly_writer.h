// The polynomial writer: one line of compact text, terms by falling degree,
// no blanks, a lower-case x with the exponent right behind it (3x2-x+1).
// A coefficient of 1 or -1 above degree 0 shows no digits, degree 1 shows no
// exponent, a positive first term has no sign, and the zero polynomial is
// written "0". The magnitude of -32768 is written 32768.

#ifndef POLYMUL_POLY_WRITER_H_
#define POLYMUL_POLY_WRITER_H_

#include "common/writer.h"
#include "polymul/polynomial.h"

namespace polymul {

// Writes poly to writer as one line ended by CR LF. A failed write stops the
// program. REQUIRES: strict mode; writer is open.
void WritePolynomial(common::TextWriter& writer, const Polynomial& poly);

}  // namespace polymul

#endif  // POLYMUL_POLY_WRITER_H_
