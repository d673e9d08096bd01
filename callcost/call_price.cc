#include "callcost/call_price.h"

#include "common/arith.h"
#include "common/failure.h"

namespace callcost {

Amount CallPrice(const TariffTable& table, int16_t from, int16_t to) {
  if (from > to) {
    // Splitting at midnight only ends when both halves lie inside the day;
    // otherwise one half would be the same call again, without end.
    if (to < 0 || from > DayEnd) common::RunError(common::FailureUnsplittableCall);
    Amount early = CallPrice(table, 0, to);
    return early + CallPrice(table, from, DayEnd);
  }
  Amount result = 0;
  for (int32_t p = 1; p <= table.tariffCount; ++p) {
    const Tariff& record = table.records.At(p);
    int16_t lo = record.start > from ? record.start : from;
    int16_t hi = record.finish < to ? record.finish : to;
    if (lo < hi) {
      // Clock values lie in -549..6039, so the product stays below 2^28.
      int32_t piece = common::Mul32(int32_t{hi} - lo, record.rate);
      result += static_cast<Amount>(piece) / 60;
    }
  }
  return result;
}

}  // namespace callcost
