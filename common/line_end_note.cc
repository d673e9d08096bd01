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

void FormatLineEndMend(System system, const char* file, const char* program, char* buffer,
                       size_t size) {
  if (system == System::Windows) {
    std::snprintf(buffer, size,
                  "%s has no CR LF line ends; convert it with: powershell -Command "
                  "\"(Get-Content %s) | Set-Content -Encoding ascii %s\" (see %s.txt)",
                  file, file, file, program);
  } else {
    std::snprintf(buffer, size,
                  "%s has no CR LF line ends; convert it with: unix2dos %s (see %s(1))", file,
                  file, program);
  }
}

void FormatLineEndNote(System system, const char* file, const char* program, char* buffer,
                       size_t size) {
  if (size == 0) return;
  std::snprintf(buffer, size, "note: ");
  const size_t used = std::strlen(buffer);
  FormatLineEndMend(system, file, program, buffer + used, size - used);
}

bool InputLacksCrLf() { return haveInput && sawLF && !sawCR; }

void WriteLineEndNote(int fd) {
  if (!InputLacksCrLf()) return;
  char text[1024];
  FormatLineEndNote(ThisSystem(), inputName, ProgramName(), text, sizeof text);
  MessageLine note;
  note.Add(text);
  note.WriteTo(fd);
}

}  // namespace common
