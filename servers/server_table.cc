// The event loop over the server table. There is no queue of events: each
// event scans the table twice, once for the least remaining time and once to
// hand out the jobs and move the other servers on. Moving every remaining
// time on by subtraction is what makes those times wrap in 16 bits.

#include "servers/server_table.h"

#include "common/arith.h"

namespace servers {

EventResult RunEvents(ServerTable& servers, int16_t serverCount, int16_t jobsLeft) {
  EventResult result = {jobsLeft, 0};
  // Without a server no event ever hands out a job; the loop would not end.
  if (serverCount < 1) return result;
  while (result.jobsLeft > 0) {
    int16_t minRemaining = servers.At(1).remaining;
    for (int16_t i = 2; i <= serverCount; ++i) {
      const int16_t remaining = servers.At(i).remaining;
      if (remaining < minRemaining) minRemaining = remaining;
    }
    result.dueCount = 0;
    for (int16_t i = 1; i <= serverCount; ++i) {
      Server& server = servers.At(i);
      if (server.remaining == minRemaining) {
        result.dueCount = common::Add16(result.dueCount, 1);
        result.jobsLeft = common::Sub16(result.jobsLeft, 1);
        server.remaining = server.period;
      } else {
        server.remaining = common::Sub16(server.remaining, minRemaining);
      }
    }
  }
  return result;
}

}  // namespace servers
