#include "common/line_end_note.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/failure.h"
#include "common/program_name.h"

namespace common {
namespace {

// The input file's name as given to Open, cut to the array's size.
char inputName[256];
bool haveInput = false;
bool sawCR = false;
bool sawLF = false;

}  // namespace

void ClearLineEndRecord() {
  haveInput = false;
  sawCR = false;
  sawLF = false;
  inputName[0] = '\0';
}

void RecordInputFile(const char* name) {
  std::snprintf(inputName, sizeof inputName, "%s", name);
  haveInput = true;
  sawCR = false;
  sawLF = false;
}

void RecordLineEnds(bool cr, bool lf) {
  sawCR = sawCR || cr;
  sawLF = sawLF || lf;
}

void WriteLineEndNote(int fd) {
  if (!haveInput || !sawLF || sawCR) return;
  const char* program = ProgramName();
  char note[1024];
  int length = std::snprintf(note, sizeof note,
                             "%s: note: %s has no CR LF line ends; see %s(1)\n",
                             program, inputName, program);
  if (length <= 0) return;
  size_t left = static_cast<size_t>(length) < sizeof note ? static_cast<size_t>(length)
                                                          : sizeof note - 1;
  WriteAll(fd, note, left);
}

}  // namespace common
