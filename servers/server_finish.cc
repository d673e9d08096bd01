// server_finish: reads "input.txt" (line 1: the number of jobs K; line 2:
// the number of servers N; then one period a line, the time a job takes on
// server 1, 2, ..., N), lets every free server take the next job until all
// K are handed out, and writes to "output.txt" how many servers came free
// at the last event, then the number of every server whose time to its next
// due moment equals its period, one a line. All values are 16-bit and wrap.
//
// Strict mode: a number outside -32768..32767, or a server beyond the 100th,
// stops the run with 201; a malformed number with 106 at the end of its
// line. With no jobs (K <= 0) or no servers (N < 1) no event runs and the
// count is 0.

#include "servers/server_finish.h"

#include "common/arith.h"
#include "common/failure.h"
#include "common/reader.h"
#include "common/run.h"
#include "common/writer.h"
#include "servers/server_table.h"

namespace servers {
namespace {

// Reads one number into a 16-bit value and skips the rest of its line.
int16_t ReadLineValue(common::TextReader& input) {
  const int16_t value = common::Narrow16(input.ReadInteger());
  input.SkipLine();
  common::CheckFailure();
  return value;
}

}  // namespace

void RunServerFinish() {
  ServerTable servers{};

  common::TextReader& input = common::InputReader();
  common::OpenInput(input, "input.txt");
  const int16_t jobsLeft = ReadLineValue(input);
  const int16_t serverCount = ReadLineValue(input);
  // The table holds 100 servers: storing the period of a 101st stops the run
  // with 201, so a larger count never reads past the 101st period.
  for (int16_t i = 1; i <= serverCount; ++i) {
    const int16_t period = common::Narrow16(input.ReadInteger());
    servers.At(i).period = period;
    input.SkipLine();
    common::CheckFailure();
    servers.At(i).remaining = 0;
  }
  common::CloseInput(input);

  const EventResult result = RunEvents(servers, serverCount, jobsLeft);

  common::TextWriter output;
  common::CreateOutput(output, "output.txt");
  output.WriteInteger(result.dueCount);
  output.EndLine();
  common::CheckFailure();
  for (int16_t i = 1; i <= serverCount; ++i) {
    const Server& server = servers.At(i);
    if (server.period == server.remaining) {
      output.WriteInteger(i);
      output.EndLine();
      common::CheckFailure();
    }
  }
  common::FinishOutput(output);
  common::ExitProgram(0);
}

}  // namespace servers
