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
  sawCR = sawCR || cr;
  sawLF = sawLF || lf;
}

void FormatLineEndNote(System system, const char* file, const char* program, char* buffer,
                       size_t size) {
  if (system == System::Windows) {
    std::snprintf(buffer, size,
                  "note: %s has no CR LF line ends; convert it with: powershell -Command "
                  "\"(Get-Content %s) | Set-Content -Encoding ascii %s\" (see %s.txt)",
                  file, file, file, program);
  } else {
    std::snprintf(buffer, size,
                  "note: %s has no CR LF line ends; convert it with: unix2dos %s (see %s(1))", file,
                  file, program);
  }
}

void WriteLineEndNote(int fd) {
  if (!haveInput || !sawLF || sawCR) return;
  char text[1024];
  FormatLineEndNote(ThisSystem(), inputName, ProgramName(), text, sizeof text);
  MessageLine note;
  note.Add(text);
  note.WriteTo(fd);
}

}  // namespace common
