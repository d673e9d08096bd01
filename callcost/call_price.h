// The price of one call under the whole tariff table. Each minute of the
// call costs one sixtieth of the sum of the rates of every record covering
// it; minutes no record covers cost nothing. A call whose start lies after
// its end runs over midnight and is priced as two calls, first the part
// from midnight to its end, then the part from its start to midnight.

#ifndef CALLCOST_CALL_PRICE_H_
#define CALLCOST_CALL_PRICE_H_

#include <cstdint>

#include "callcost/tariff_table.h"

namespace callcost {

// A money value: a binary floating-point number, every operation rounded
// to the nearest representable value (on the x87 too: -mpc64 in the top
// CMakeLists.txt).
using Amount = double;

// The cost of the call covering the minutes from..to-1 (from..1440-1 and
// 0..to-1 when from > to). Each overlap (hi - lo) * rate with a record is an
// exact 32-bit product, divided by 60 as an Amount and added in position
// order. A call with from > to that cannot be split, because to < 0 or
// from > 1440, stops the run with 202. A call with from == to costs 0.
// REQUIRES: table has been normalised.
Amount CallPrice(const TariffTable& table, int16_t from, int16_t to);

}  // namespace callcost

#endif  // CALLCOST_CALL_PRICE_H_
