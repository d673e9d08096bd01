// hold_file NAME RELEASE: opens the existing file NAME for reading and
// writing without sharing it, as another Windows program may hold a file,
// writes "held" and a line end on standard output once it has it, and keeps
// it until a file RELEASE exists (30 seconds at most). Exit status 1 when
// the file cannot be opened. A helper of the Windows fault rows
// (faults_test.sh).

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const HANDLE held = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  for (int waited = 0; waited < 30000; waited += 20) {
    if (GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(20);
  }
  CloseHandle(held);
  return 0;
}
