// The running program's name: the first word of every line it writes on
// standard error (the explanation of a failure, the line-end note, the
// viewer's word on bad input, the progress line) and of its --help
// and --version texts. main gives it once, first thing; everything else
// only reads it.

#ifndef COMMON_PROGRAM_NAME_H_
#define COMMON_PROGRAM_NAME_H_

namespace common {

// Makes name the program's name for the rest of the process.
// REQUIRES: name is not null and stays valid until the process ends.
void SetProgramName(const char* name);

// The name last given to SetProgramName; "" before the first call.
const char* ProgramName();

}  // namespace common

#endif  // COMMON_PROGRAM_NAME_H_
