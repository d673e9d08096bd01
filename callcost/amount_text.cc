#include "callcost/amount_text.h"

#include <cmath>

#include "common/failure.h"
#include "common/raw_output.h"

namespace callcost {

std::string TwentiethsText(int32_t k) {
  std::string text;
  if (k < 0) text += '-';
  const uint32_t magnitude = k < 0 ? 0u - static_cast<uint32_t>(k) : static_cast<uint32_t>(k);
  char digits[common::IntegerTextSize];
  int length = common::FormatInteger(magnitude / 20, digits);
  text.append(digits, static_cast<size_t>(length));
  const uint32_t hundredths = magnitude % 20 * 5;
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

std::string FormatAmount(Amount total) {
  // k = round(total * 20) is then written as the fixed-point text of k / 20
  // with two decimals and trailing zeros (and a bare point) removed; that
  // text depends on k alone, so it is formed from k directly.
  const Amount scaled = total * 20;
  // Written so that a value that is not a number stops the run as well.
  if (!(std::fabs(scaled) < 2147483647.5)) {
    common::RunError(common::FailureFloatOverflow);
  }
  return TwentiethsText(static_cast<int32_t>(std::round(scaled)));
}

}  // namespace callcost
