// The output text of a total: the total rounded to the nearest twentieth of
// a money unit, written in short decimal form ("12.5", "3.05", "-0.05",
// "10"): at most a sign, nine digits, a point and two digits.

#ifndef CALLCOST_AMOUNT_TEXT_H_
#define CALLCOST_AMOUNT_TEXT_H_

#include <cstdint>
#include <string>

#include "callcost/call_price.h"

namespace callcost {

// The text of k twentieths: a "-" when k < 0, |k| / 20 in decimal, and for
// a remainder r other than 0 a point and the digits of 5 * r without a
// trailing 0 (r = 1 gives ".05", r = 2 ".1"). REQUIRES: k != INT32_MIN.
std::string TwentiethsText(int32_t k);

// The text of total: k = total * 20 rounded to a whole number, halves away
// from zero, written by TwentiethsText. When the magnitude of total * 20 is
// 2147483647.5 or more, k does not fit in 32 bits and the run stops with
// 207.
std::string FormatAmount(Amount total);

}  // namespace callcost

#endif  // CALLCOST_AMOUNT_TEXT_H_
