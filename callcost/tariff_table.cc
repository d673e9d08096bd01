#include "callcost/tariff_table.h"

#include <string>

#include "callcost/fields.h"
#include "common/arith.h"

namespace callcost {

int16_t ReadTariffs(common::TextReader& input, TariffTable& table) {
  table.tariffCount = common::Narrow16(input.ReadInteger());
  int16_t callCount = common::Narrow16(input.ReadInteger());
  input.SkipLine();
  common::CheckFailure();

  // The store test of position 21 ends the loop, so p stays small.
  for (int32_t p = 1; p <= table.tariffCount; ++p) {
    std::string line = input.ReadString(kMaxLineLength);
    input.SkipLine();
    common::CheckFailure();
    // Each value is formed before its store tests the position, so a 21st
    // line is read and its start converted before the run stops.
    int16_t start = ParseClock(Columns(line, 1, 5));
    TariffAt(table, p).start = start;
    int16_t finish = ParseClock(Columns(line, 9, 13));
    TariffAt(table, p).finish = finish;
    int16_t rate = common::Narrow16(TextToInteger(Columns(line, 15, kLineEnd)));
    TariffAt(table, p).rate = rate;
  }
  return callCount;
}

void NormaliseTariffs(TariffTable& table) {
  // Records appended below lie past this count and are not visited.
  const int16_t visited = table.tariffCount;
  for (int32_t p = 1; p <= visited; ++p) {
    if (TariffAt(table, p).start == kDayEnd) TariffAt(table, p).start = 0;
    if (TariffAt(table, p).finish == 0) TariffAt(table, p).finish = kDayEnd;
    const Tariff record = TariffAt(table, p);
    if (record.start >= record.finish) {
      // Over midnight: the part after midnight goes to a new last record.
      table.tariffCount = common::Add16(table.tariffCount, 1);
      TariffAt(table, table.tariffCount).start = 0;
      TariffAt(table, table.tariffCount).finish = record.finish;
      TariffAt(table, table.tariffCount).rate = record.rate;
      TariffAt(table, p).finish = kDayEnd;
    }
  }
}

}  // namespace callcost
