/*
 * Pairs each file operation with a failure test that reports at the caller's place.
 */
#include "common/run.h"

namespace common {

void OpenInput(TextReader& input, const char* name, SourcePlace where) {
  input.Open(name);
  CheckFailure(where);
}

void CloseInput(TextReader& input, SourcePlace where) {
  input.Close();
  CheckFailure(where);
}

void CreateOutput(TextWriter& output, const char* name, SourcePlace where) {
  output.Create(name);
  CheckFailure(where);
}

void FinishOutput(TextWriter& output, SourcePlace where) {
  CheckFailure(where);
  // Close writes out held text, so a full medium may show only here.
  output.Close();
  CheckFailure(where);
}

}  // namespace common
