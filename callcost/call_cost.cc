// call_cost: reads "input.txt" by column. Line 1 holds the number of tariff
// lines and the number of call lines. A tariff line holds a start time in
// columns 1-5 ("22:00"), an end time in columns 9-13 and, from column 15,
// the rate per 60 minutes; a call line holds its start and end time in the
// same columns. Tariffs and calls that run over midnight are split there.
// The program adds up the price of every call, rounds the total to the
// nearest twentieth and writes it as short decimal text ("12.5") and a line
// end to "output.txt".
//
// Strict mode: a malformed count stops the run with 106, a count or rate
// outside 16 bits or more than 20 tariff records with 201, a call over
// midnight that cannot be split with 202, and a total too large to round
// with 207; "output.txt" is then left as it was.

#include "callcost/call_cost.h"

#include <string>

#include "callcost/amount_text.h"
#include "callcost/call_price.h"
#include "callcost/fields.h"
#include "callcost/tariff_table.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"

namespace callcost {

void RunCallCost() {
  TariffTable table{};
  Counts counts{};
  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  ReadCounts(input, &counts);
  ReadTariffs(input, counts.tariffs, table);
  NormaliseTariffs(table);

  Amount total = 0;  // calls are priced as they are read; only the total carries over
  for (int32_t i = 1; i <= counts.calls; ++i) {
    std::string line = input.ReadString(MaxLineLength);
    input.SkipLine();
    common::CheckFailure();
    int16_t from = ParseClock(Columns(line, 1, 5));
    int16_t to = ParseClock(Columns(line, 9, 13));
    total = total + CallPrice(table, from, to);
  }
  common::CloseInput(input);

  const std::string text = FormatAmount(total);

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  output.WriteString(text);
  output.EndLine();
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace callcost
