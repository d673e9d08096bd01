// The Windows error mapping and the Windows file layer, on real files.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/explanation.h"
#include "common/failure.h"
#include "common/file_io.h"
#include "common/os_error.h"
#include "common/reader.h"
#include "common/writer.h"
#include "testing/in_process.h"

namespace common {
namespace {

TEST(FailureFromWindowsCode, Table) {
  const struct {
    int code;
    int number;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},       {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4},  {ERROR_ACCESS_DENIED, 5},
      {ERROR_DISK_FULL, 101},          {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_WRITE_PROTECT, 150},      {ERROR_NOT_READY, 152},
      {ERROR_WRITE_FAULT, 160},        {ERROR_READ_FAULT, 161},
      {ERROR_GEN_FAILURE, 162},        {ERROR_SHARING_VIOLATION, 32},
      {ERROR_BROKEN_PIPE, 109},        {ERROR_NO_DATA, 232},
      {ERROR_DIRECTORY, 255},
  };
  for (const auto& c : cases) {
    for (FileOperation op : {FileOperation::Open, FileOperation::Create, FileOperation::Write}) {
      EXPECT_EQ(FailureFromSystemError(c.code, op), c.number) << c.code;
    }
  }
  EXPECT_EQ(OpenFailure(ERROR_PATH_NOT_FOUND, "sub\\input.txt"), 3);
}

// The system's text of code, whole, as the system gives it.
std::string SystemText(int code) {
  char buffer[512];
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
  return std::string(buffer, length);
}

TEST(SystemReason, IsTheSystemsTextWithoutItsFullStopAndLineEnd) {
  // ERROR_BAD_EXE_FORMAT's text holds an insert (%1), left as it stands.
  for (const int code : {ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION, ERROR_BAD_EXE_FORMAT}) {
    char buffer[256];
    const char* text = SystemReason(code, buffer, sizeof buffer);
    ASSERT_NE(text, nullptr) << code;
    const std::string reason = text;
    const std::string whole = SystemText(code);
    EXPECT_FALSE(reason.empty()) << code;
    EXPECT_EQ(whole.rfind(reason, 0), 0u) << reason << " | " << whole;
    EXPECT_EQ(whole.find_first_not_of(". \r\n", reason.size()), std::string::npos) << reason;
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
    EXPECT_NE(reason.back(), '.') << reason;
  }
  // A code the system has no text for has no reason: the explanation
  // names its number instead.
  char buffer[256];
  EXPECT_EQ(SystemReason(0x2000ABCD, buffer, sizeof buffer), nullptr);
}

// The reason given after a failed write to standard output (--help into
// a pipe whose reader has gone) is the failed write's.
TEST(LastSystemError, IsTheFailedWritesCode) {
  int pipe[2];
  ASSERT_EQ(_pipe(pipe, 64, _O_BINARY), 0);
  _close(pipe[0]);
  SetLastError(0);
  int code = 0;
  EXPECT_FALSE(WriteFully(pipe[1], "x", 1, &code));
  EXPECT_TRUE(code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE) << code;
  _close(pipe[1]);
}

// The failure numbers that opening and creating name record.
struct OpenAndCreate {
  int open;
  int create;
};

// Opening comes first, since Create may make the file that Open must find missing. The reader is
// closed before Create, as a handle still open on the same file could make the creation fail for a
// reason of its own.
OpenAndCreate Failures(const char* name) {
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open(name);
  OpenAndCreate got{PendingFailure(), 0};
  if (reader.IsOpen()) reader.Close();
  StartProgram(FailureMode::Strict);
  TextWriter writer;
  writer.Create(name);
  got.create = PendingFailure();
  if (writer.IsOpen()) writer.Close();
  StartProgram(FailureMode::Strict);
  return got;
}

TEST(WindowsFiles, FailureNumbersOfRealFiles) {
  test::ScratchDir dir;
  std::filesystem::create_directory("folder");
  dir.Write("readonly.txt", "1\r\n");
  ASSERT_TRUE(SetFileAttributesA("readonly.txt", FILE_ATTRIBUTE_READONLY));
  const struct {
    const char* name;
    int open;
    int create;
  } cases[] = {
      {"missing.txt", 2, 0},          // created by the writer
      {"nowhere\\input.txt", 3, 3},   // a missing folder on the way
      {"folder", 5, 5},               // a folder where a file is expected
      {"readonly.txt", 0, 5},         // read, never replaced
  };
  // Under wine the read-only attribute is the file's mode, which root
  // writes anyway: that row shows nothing then.
  const HANDLE probe = CreateFileA("readonly.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool readOnlyHolds = probe == INVALID_HANDLE_VALUE;
  if (!readOnlyHolds) CloseHandle(probe);
  for (const auto& c : cases) {
    if (!readOnlyHolds && std::string(c.name) == "readonly.txt") continue;
    const OpenAndCreate got = Failures(c.name);
    EXPECT_EQ(got.open, c.open) << c.name;
    EXPECT_EQ(got.create, c.create) << c.name;
  }
  SetFileAttributesA("readonly.txt", FILE_ATTRIBUTE_NORMAL);
}

// What another program that holds the file allows: a reader or a writer
// that shares it is no obstacle to reading it (and a reader that shares
// writing none to replacing it); one that shares nothing stops both with
// the system's sharing violation.
TEST(WindowsFiles, AFileHeldByAnotherProgram) {
  const struct {
    const char* holder;
    DWORD access;
    DWORD share;
    int open;
    int create;
  } cases[] = {
      {"reader sharing all", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0, 0},
      {"reader sharing reading", GENERIC_READ, FILE_SHARE_READ, 0, ERROR_SHARING_VIOLATION},
      {"writer sharing all", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
       ERROR_SHARING_VIOLATION},
      {"holder sharing nothing", GENERIC_READ | GENERIC_WRITE, 0, ERROR_SHARING_VIOLATION,
       ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    test::ScratchDir dir;
    dir.Write("input.txt", "1\r\n");
    const HANDLE held = CreateFileA("input.txt", c.access, c.share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << c.holder;
    const OpenAndCreate got = Failures("input.txt");
    CloseHandle(held);
    EXPECT_EQ(got.open, c.open) << c.holder;
    EXPECT_EQ(got.create, c.create) << c.holder;
  }
}

TEST(WindowsFiles, BytesPassUnchangedBothWays) {
  test::ScratchDir dir;
  const std::string bytes("a\r\nb\nc\r\r\n\x1a" "d", 11);
  dir.Write("input.txt", bytes);
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open("input.txt");
  std::string read;
  for (size_t i = 0; i < bytes.size(); ++i) read += static_cast<char>(reader.ReadChar());
  reader.Close();
  EXPECT_EQ(read, bytes);
  TextWriter writer;
  writer.Create("output.txt");
  writer.WriteString("x\n");
  writer.EndLine();
  writer.Close();
  EXPECT_EQ(PendingFailure(), 0);
  EXPECT_EQ(dir.Read("output.txt"), "x\n\r\n");
}

}  // namespace
}  // namespace common
