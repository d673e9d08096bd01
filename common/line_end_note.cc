/*
 * Keeps one process-wide record of the current input file: its name and whether a CR or an LF was
 * seen. RecordInputFile starts it, RecordLineEnds adds to it, WriteLineEndNote judges it.
 */
#include "common/line_end_note.h"

#include <cstdio>
#include <cstring>

#include "common/message_line.h"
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
  // A flag once set stays set, so an LF in one call and a CR in a later one still suppress the
  // note.
  sawCR = sawCR || cr;
  sawLF = sawLF || lf;
}

void WriteLineEndNote(int fd) {
  if (!haveInput || !sawLF || sawCR) return;
  MessageLine note;
  note.Add("note: ").Add(inputName).Add(" has no CR LF line ends; convert it with: unix2dos ");
  note.Add(inputName).Add(" (see ").Add(ProgramName()).Add("(1))");
  note.WriteTo(fd);
}

}  // namespace common
