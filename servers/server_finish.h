// server_finish: reads a number of jobs and the job times of the servers
// from "input.txt", hands the jobs out event by event, and writes which
// servers came free at the last event to "output.txt".

#ifndef SERVERS_SERVER_FINISH_H_
#define SERVERS_SERVER_FINISH_H_

namespace servers {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(kStrict) has been called.
[[noreturn]] void RunServerFinish();

}  // namespace servers

#endif  // SERVERS_SERVER_FINISH_H_
