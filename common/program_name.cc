/*
 * Holds one process-wide name by its pointer, without copying the characters.
 */
#include "common/program_name.h"

namespace common {
namespace {

const char* programName = "";

}  // namespace

void SetProgramName(const char* name) { programName = name; }

const char* ProgramName() { return programName; }

}  // namespace common
