// The scratch files of in-process runs (testing/in_process.h): a file in
// memory that takes a run's standard output or error, and a fresh
// temporary directory. One form for each system: scratch_files_linux.cc (Linux)
// and scratch_files_windows.cc. For tests, fuzz targets and benchmarks.

#ifndef TESTING_SCRATCH_FILES_H_
#define TESTING_SCRATCH_FILES_H_

#include <string>

namespace test {

// A new empty file open for reading and writing, gone once closed; its
// descriptor, or -1 when none can be made. REQUIRES: name is not null.
int NewMemoryFile(const char* name);

// Makes a new empty directory under the system's temporary folder and
// returns its path; "" when none can be made.
std::string NewScratchDir();

}  // namespace test

#endif  // TESTING_SCRATCH_FILES_H_
