// The polynomial reader: turns one line of compact polynomial text
// (3x2-x+1) into a coefficient table.
//
// A line is a sum of terms, each an optional sign, optional coefficient
// digits, and an optional letter x or X with optional exponent digits right
// behind it. Blanks other than CR (space, tab, a lone LF, ...) are skipped
// anywhere, even inside a digit run, whose digits then join into one number.
// A term without digits or letter is the constant +1 or -1, so an empty line
// reads as 1. Coefficients, exponents and sums wrap in 16 bits; an exponent
// outside 0..40 stops the program with 201. Any other character (a caret, an
// asterisk, a parenthesis, a full stop, another letter, ...) stops it with
// 106, the failure of a malformed number.

#ifndef POLYMUL_POLY_READER_H_
#define POLYMUL_POLY_READER_H_

#include "common/reader.h"
#include "polymul/polynomial.h"

namespace polymul {

// Reads one line of reader into poly, overwriting every entry, and leaves
// reader at the start of the next line or at the end mark. At the end mark
// with no line left poly becomes the constant 1. A failure stops the
// program. REQUIRES: strict mode; reader is open at the start of a line.
void ReadPolynomial(common::TextReader& reader, Polynomial& poly);

}  // namespace polymul

#endif  // POLYMUL_POLY_READER_H_
