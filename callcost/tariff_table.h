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

// The two counts that open the input.
struct Counts {
  int16_t tariffs;  // tariff lines that follow
  int16_t calls;    // call lines after them
};

// Reads the tariff count, then the call count, each narrowed to 16 bits,
// into *counts, then skips the rest of the line of the call count. Stops
// the run with 106 for a malformed count and with 201 for one outside 16
// bits. REQUIRES: strict mode; input is open and nothing of it read.
void ReadCounts(common::TextReader& input, Counts* counts);

// Reads count tariff lines into positions 1..count of table and sets its
// tariffCount to count (no lines for a count of 0 or less). A tariff line
// holds the start time in columns 1-5, the end time in columns 9-13 and
// the rate from column 15 to the end of the line. Stops the run with 201
// for a rate outside 16 bits and on a 21st tariff line: the table holds 20
// records, so a larger count never reads past the 21st line.
// REQUIRES: strict mode; input stands at the first tariff line.
void ReadTariffs(common::TextReader& input, int16_t count, TariffTable& table);

// The midnight pass over the records present when it begins: a start of
// 1440 becomes 0, a finish of 0 becomes 1440, and a record whose start is
// not below its finish keeps start..1440 while a copy 0..finish at the same
// rate is appended. A split that needs a 21st record stops the run with
// 201. REQUIRES: tariffCount <= MaxTariffs.
void NormaliseTariffs(TariffTable& table);

}  // namespace callcost

#endif  // CALLCOST_TARIFF_TABLE_H_
