// The tariff table of call_cost: up to 20 time-of-day intervals, each with a
// rate per 60 minutes, read from the tariff lines of the input and then
// normalised once so that no interval runs over midnight. The records may
// overlap, leave gaps and stand in any order; nothing sorts or merges them.

#ifndef CALLCOST_TARIFF_TABLE_H_
#define CALLCOST_TARIFF_TABLE_H_

#include <cstdint>

#include "common/reader.h"
#include "common/table.h"

namespace callcost {

// Positions of the tariff table, split halves included.
constexpr int16_t MaxTariffs = 20;

// The midnight at the end of the day, in minutes.
constexpr int16_t DayEnd = 1440;

// The longest line text read, in characters.
constexpr int MaxLineLength = 255;

// One interval: the minutes t with start <= t < finish, at rate per 60
// minutes (0 and negative rates are allowed).
struct Tariff {
  int16_t start;
  int16_t finish;
  int16_t rate;
};

// The tariff records, positions 1 to MaxTariffs. A position outside stops
// the run with 201 at the place that names it.
struct TariffTable {
  common::Table<Tariff, 1, MaxTariffs> records;
  int16_t tariffCount;  // positions in use; may be 0 or negative
};

// Reads line 1 (tariffCount, then callCount, each narrowed to 16 bits,
// then the rest of the line skipped) and the tariffCount tariff lines into
// table, and returns callCount. A tariff line holds the start time in
// columns 1-5, the end time in columns 9-13 and the rate from column 15 to
// the end of the line. Stops the run with 106 for a malformed count, with
// 201 for a count or rate outside 16 bits and on a 21st tariff line.
// REQUIRES: strict mode; input is open; table.tariffCount is 0.
int16_t ReadTariffs(common::TextReader& input, TariffTable& table);

// The midnight pass over the records present when it begins: a start of
// 1440 becomes 0, a finish of 0 becomes 1440, and a record whose start is
// not below its finish keeps start..1440 while a copy 0..finish at the same
// rate is appended. A split that needs a 21st record stops the run with
// 201. REQUIRES: tariffCount <= MaxTariffs.
void NormaliseTariffs(TariffTable& table);

}  // namespace callcost

#endif  // CALLCOST_TARIFF_TABLE_H_
