#include "blackbox/launcher.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blackbox/case_files.h"
#include "testing/read_file.h"

namespace blackbox {
namespace {

namespace fs = std::filesystem;

// A run of sh with script in a case folder with setup, on target.
Outcome RunScript(const Target& target, const std::string& words, const std::string& script,
                  std::string* dir = nullptr) {
  RunSetup setup;
  std::string error;
  EXPECT_TRUE(ParseSetup(words, &setup, &error)) << error;
  CaseFolder folder;
  EXPECT_TRUE(folder.Make("in.txt", "out.txt", setup, "", &error)) << error;
  if (dir != nullptr) *dir = folder.files().dir.string();
  return RunProgram(target, {"/bin/sh", "-c", script}, setup, folder.files());
}

TEST(RunProgram, StreamsEnvironmentAndStatus) {
  setenv("BLACKBOX_LAUNCHER_TEST", "kept", 1);
  setenv("DISPLAY", ":99", 1);
  const Target& native = *TargetNamed("native");
  Outcome run = RunScript(native, "no-display",
                          "echo \"$BLACKBOX_LAUNCHER_TEST ${DISPLAY-none}\"; echo e >&2; exit 3");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.console, "kept none\n");
  EXPECT_EQ(run.errors, "e\n");
  run = RunScript(native, "stderr-to-stdout", "echo a; echo b >&2; echo c");
  EXPECT_EQ(run.console, "a\nb\nc\n");
  // The program starts in the case folder, or in one that is gone.
  std::string dir;
  run = RunScript(native, "", "pwd", &dir);
  EXPECT_EQ(run.console, dir + "\n");
  run = RunScript(native, "cwd-deleted", 
                   "case \"$(readlink /proc/$$/cwd)\" in *' (deleted)') echo gone;; *) echo there;; esac");
  EXPECT_EQ(run.console, "gone\n");
  const std::string input = "[ -e /proc/$$/fd/0 ] && echo open || echo closed";
  EXPECT_EQ(RunScript(native, "stdin-closed", input).console, "closed\n");
  EXPECT_EQ(RunScript(native, "", input).console, "open\n");
  run = RunScript(native, "", "kill -9 $$");
  EXPECT_EQ(run.status, 1009);
  unsetenv("BLACKBOX_LAUNCHER_TEST");
  unsetenv("DISPLAY");
}

// A start that failed on the target's side is made again there, and only
// there: the first start of the script fails as wine's start now and then
// does, the second runs.
TEST(RunProgram, AFailedStartIsMadeAgainOnATargetThatHasThem) {
  const std::string silent = "if [ -e tried ]; then echo ran; else : > tried; exit 1; fi";
  const std::string said =
      "if [ -e tried ]; then echo ran; else : > tried; echo Application could not be started; "
      "exit 1; fi";
  const Target& wine = *TargetNamed("wine");
  const Target& native = *TargetNamed("native");
  for (const std::string& script : {silent, said}) {
    SCOPED_TRACE(script);
    // The case folder stays for the second start, as in a case's run.
    const Outcome again = RunScript(wine, "", script);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.console, "ran\n");
    const Outcome once = RunScript(native, "", script);
    EXPECT_EQ(once.status, 1);
    EXPECT_NE(once.console, "ran\n");
  }
  // Status 1 with nothing said is the program's own when its report could
  // not have been seen: its standard output a pipe whose reader has gone.
  const Outcome broken = RunScript(wine, "stdout-broken-pipe", silent);
  EXPECT_EQ(broken.status, 1);
  // A program that always ends so is started 1 + startRetries times, no
  // more: the third start says how many there were, and ends the retries.
  const Outcome always =
      RunScript(wine, "", "echo x >> starts; n=$(wc -l < starts); [ $n -lt 3 ] || echo $n >&2; exit 1");
  EXPECT_EQ(always.status, 1);
  EXPECT_EQ(always.errors, "3\n");
}

}  // namespace
}  // namespace blackbox
