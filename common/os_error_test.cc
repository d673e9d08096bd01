#include "common/os_error.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"
#include "testing/in_process.h"

namespace common {
namespace {

// Any other error keeps Linux's own number for it (EPIPE 32, EINVAL 22),
// whatever number the C library gives it.
TEST(FailureFromSystemError, Table) {
  const struct {
    int err;
    FileOperation op;
    int number;
  } cases[] = {{ENOENT, FileOperation::Open, 2},    {ENOENT, FileOperation::Create, 3},
               {ENOTDIR, FileOperation::Open, 3},   {EMFILE, FileOperation::Create, 4},
               {EACCES, FileOperation::Create, 5},  {EISDIR, FileOperation::Open, 5},
               {ENOSPC, FileOperation::Write, 101}, {EFBIG, FileOperation::Write, 101},
               {EPIPE, FileOperation::Write, 32},   {EROFS, FileOperation::Create, 150},
               {EIO, FileOperation::Read, 161},     {EIO, FileOperation::Write, 160},
               {EIO, FileOperation::Close, 162},    {EIO, FileOperation::Open, 162},
               {EINVAL, FileOperation::Read, 22},   {300, FileOperation::Read, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(FailureFromSystemError(c.err, c.op), c.number) << c.err;
  }
}

// The failure numbers that opening name for reading and creating it record.
struct OpenAndCreate {
  int open;
  int create;
};

// Opening comes before creating, since Create may make the very file whose absence Open must see.
// Each StartProgram clears the number recorded before it, so the two results stay apart and the
// caller is left with none pending.
OpenAndCreate Failures(const char* name) {
  StartProgram(FailureMode::Strict);
  TextReader reader;
  reader.Open(name);
  OpenAndCreate got{PendingFailure(), 0};
  StartProgram(FailureMode::Strict);
  TextWriter writer;
  writer.Create(name);
  got.create = PendingFailure();
  if (writer.IsOpen()) writer.Close();
  StartProgram(FailureMode::Strict);
  return got;
}

TEST(MissingFile, TwoInAnExistingDirectoryThreeWhenTheDirectoryIsMissing) {
  namespace fs = std::filesystem;
  test::ScratchDir dir;
  fs::create_directory("sub");
  fs::create_symlink("missing/input.txt", "into_missing");
  fs::create_symlink("sub/gone.txt", "into_sub");
  fs::create_symlink("into_missing", "chain");
  fs::create_symlink(dir.path() + "/nowhere/x", "absolute_into_missing");
  fs::create_symlink("missing", "dir_link");
  const struct {
    const char* name;
    OpenAndCreate expected;  // Create through a link into "sub" makes its target
  } cases[] = {{"input.txt", {2, 0}},
               {"sub/input.txt", {2, 0}},
               {"missing/input.txt", {3, 3}},
               {"sub/missing/input.txt", {3, 3}},
               {"into_missing", {3, 3}},
               {"chain", {3, 3}},
               {"absolute_into_missing", {3, 3}},
               {"dir_link/input.txt", {3, 3}},
               {"into_sub", {2, 0}}};
  for (const auto& c : cases) {
    // Each Open sees the state before any Create made the file.
    dir.Remove("input.txt");
    dir.Remove("sub/input.txt");
    dir.Remove("sub/gone.txt");
    OpenAndCreate got = Failures(c.name);
    EXPECT_EQ(got.open, c.expected.open) << c.name;
    EXPECT_EQ(got.create, c.expected.create) << c.name;
  }
  EXPECT_TRUE(fs::exists("sub/gone.txt"));  // made by the Create through into_sub
}

TEST(MissingFile, DeletedWorkingDirectoryIsThree) {
  test::ScratchDir dir;
  const std::string gone = dir.path() + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  OpenAndCreate got = Failures("input.txt");
  EXPECT_EQ(got.open, 3);
  EXPECT_EQ(got.create, 3);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace
}  // namespace common
