// The whole of server_finish as one routine, called by its main and by the
// in-process tests; server_finish.cc describes what the program does.

#ifndef SERVERS_SERVER_FINISH_H_
#define SERVERS_SERVER_FINISH_H_

namespace servers {

// The whole program, in strict mode; ends through ExitProgram or RunError.
// REQUIRES: common::StartProgram(Strict) has been called.
[[noreturn]] void RunServerFinish();

}  // namespace servers

#endif  // SERVERS_SERVER_FINISH_H_
