// Fuzz target running one whole program in-process on arbitrary input
// bytes. The program must end through ExitProgram or RunError with a status
// among the ones its failure conventions allow; anything else, a crash, an
// access outside a table or undefined behaviour, stops the fuzzer.

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "testing/in_process.h"
#include PROGRAM_HEADER

namespace {

constexpr int Allowed[] = {PROGRAM_STATUSES};

#ifdef PROGRAM_NAME_termite_count
// A world's work grows with termites times steps; the run itself is not
// the subject here, so inputs asking for more than a few million moves are
// passed over. The first line is read the way the program reads it.
bool TooMuchWork() {
  common::StartProgram(common::FailureMode::Strict);
  common::TextReader reader;
  reader.Open("input.txt");
  int64_t termites = reader.ReadInteger();
  reader.ReadInteger();  // the side
  int64_t steps = reader.ReadInteger();
  reader.Close();
  if (termites > 100) termites = 100;
  return termites > 0 && steps > 0 && termites * steps > 4000000;
}
#else
bool TooMuchWork() { return false; }
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::ScratchDir* dir = new test::ScratchDir();
  std::string input(reinterpret_cast<const char*>(data), size);
  dir->Write(PROGRAM_INPUT, input);
  dir->Remove("output.txt");
  if (TooMuchWork()) return 0;
  test::ProgramResult result =
      test::RunInProcess([] { PROGRAM_RUN(); }, common::FailureMode::Strict);
  bool allowed = false;
  for (int status : Allowed) allowed = allowed || status == result.status;
  if (!allowed) std::abort();
  // A failed run writes nothing; a completed one writes one output file.
  bool exists = false;
  dir->Read("output.txt", &exists);
  if (result.status != 0 && exists) std::abort();
  if (result.status == 0 && !exists) std::abort();
  return 0;
}
