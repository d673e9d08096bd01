#include "callcost/tariff_table.h"

#include <string>

#include "callcost/fields.h"
#include "common/arith.h"

namespace callcost {

void ReadCounts(common::TextReader& input, Counts* counts) {
  counts->tariffs = common::Narrow16(input.ReadInteger());
  counts->calls = common::Narrow16(input.ReadInteger());
  input.SkipLine();
  common::CheckFailure();
}

void ReadTariffs(common::TextReader& input, int16_t count, TariffTable& table) {
  for (int32_t p = 1; p <= count; ++p) {
    std::string line = input.ReadString(MaxLineLength);
    input.SkipLine();  // the rest of a tariff line
    common::CheckFailure();
    // A line is read before its record is stored, so a failed read of a 21st
    // line stops the run with its own number rather than with 201.
    int16_t start = ParseClock(Columns(line, 1, 5));
    table.records.At(p).start = start;
    int16_t finish = ParseClock(Columns(line, 9, 13));
    table.records.At(p).finish = finish;
    int16_t rate = common::Narrow16(TextToInteger(Columns(line, 15, LineEnd)));
    table.records.At(p).rate = rate;
  }
  table.tariffCount = count;
}

void NormaliseTariffs(TariffTable& table) {
  // Records appended below lie past this count and are not visited.
  const int16_t visited = table.tariffCount;
  for (int32_t p = 1; p <= visited; ++p) {
    if (table.records.At(p).start == DayEnd) table.records.At(p).start = 0;
    if (table.records.At(p).finish == 0) table.records.At(p).finish = DayEnd;
    const Tariff record = table.records.At(p);
    if (record.start >= record.finish) {
      // Over midnight: the part after midnight goes to a new last record.
      table.tariffCount = common::Add16(table.tariffCount, 1);
      table.records.At(table.tariffCount).start = 0;
      table.records.At(table.tariffCount).finish = record.finish;
      table.records.At(table.tariffCount).rate = record.rate;
      table.records.At(p).finish = DayEnd;
    }
  }
}

}  // namespace callcost
