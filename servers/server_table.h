// The server table and the event loop: servers with fixed job times take
// jobs from a common pool, and the loop jumps from one moment at which
// servers come free to the next until the pool is exhausted. All values
// are 16-bit and wrap.

#ifndef SERVERS_SERVER_TABLE_H_
#define SERVERS_SERVER_TABLE_H_

#include <cstdint>

#include "common/table.h"

namespace servers {

// One server.
struct Server {
  int16_t period;     // the time one job takes on this server
  int16_t remaining;  // the time until the server is next due
};

// The capacity of the table.
constexpr int16_t MaxServers = 100;

// The servers, positions 1 to MaxServers. A position outside stops the run
// with 201 at the place that names it.
using ServerTable = common::Table<Server, 1, MaxServers>;

// The result of the event loop.
struct EventResult {
  int16_t jobsLeft;  // the jobs still to hand out; may end below 0
  int16_t dueCount;  // how many servers came due at the last event
};

// Runs events while jobs are left: at each one the servers whose remaining
// time is least are due, each takes a job and starts its period again, and
// the others move on by that least time. Every due server takes a job, so
// jobsLeft may end below 0. With no job to hand out (jobsLeft <= 0), or no
// server to take one (serverCount < 1), no event runs and dueCount is 0.
// REQUIRES: serverCount <= MaxServers.
EventResult RunEvents(ServerTable& servers, int16_t serverCount, int16_t jobsLeft);

}  // namespace servers

#endif  // SERVERS_SERVER_TABLE_H_
