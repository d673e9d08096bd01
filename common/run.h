// The file steps of a strict program's run, in the order the run takes
// them: open the input, close it, create the output, finish the output.
// Each step is the file operation with the failure test that follows it;
// the run then ends with ExitProgram(0).
//
// Every step takes the caller's place and hands it to its failure tests, so
// that a report names the line of the program that took the step. The two
// failure tests of FinishOutput share that line; the failure number tells
// the failed writes from the failed Close.

#ifndef COMMON_RUN_H_
#define COMMON_RUN_H_

#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"

namespace common {

// Opens the file name for reading, then the failure test.
void OpenInput(TextReader& input, const char* name, SourcePlace where = SourcePlace());

// Closes the input, then the failure test. REQUIRES: input was opened by
// OpenInput.
void CloseInput(TextReader& input, SourcePlace where = SourcePlace());

// Creates the file name (truncating an existing one), then the failure
// test.
void CreateOutput(TextWriter& output, const char* name, SourcePlace where = SourcePlace());

// The failure test of the writes so far, Close, and the failure test of the
// Close. REQUIRES: output was created by CreateOutput.
void FinishOutput(TextWriter& output, SourcePlace where = SourcePlace());

}  // namespace common

#endif  // COMMON_RUN_H_
