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
#include "common/line_end_note.h"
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

TEST(StartProcess, DescriptorsAndTheMissingFolder) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ChildSetup setup;
  setup.command = {"/bin/sh", "-c",
                   "[ -e /proc/$$/fd/3 ] && [ ! -e /proc/$$/fd/0 ] && [ ! -e /proc/$$/fd/4 ] && "
                   "echo only 3 >&3"};
  setup.extra = {ends[1]};
  setup.unset = {"PATH"};
  const pid_t pid = StartProcess(setup);
  ASSERT_GT(pid, 0);
  close(ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(StatusOf(status), 0);
  // 0 to 2 closed as asked, the extra one as 3, and nothing else.
  EXPECT_EQ(text, "only 3\n");

  ChildSetup missing;
  missing.command = {"/bin/true"};
  missing.dir = "/nonexistent/blackbox/folder";
  const pid_t child = StartProcess(missing);
  ASSERT_GT(child, 0);
  waitpid(child, &status, 0);
  EXPECT_EQ(StatusOf(status), 127);
  EXPECT_NE(FindOnPath("sh"), "");
  EXPECT_EQ(CommandOf("", "bin/p"), std::vector<std::string>{"bin/p"});
  EXPECT_EQ(CommandOf("env A=1  wine", "bin/p"),
            (std::vector<std::string>{"env", "A=1", "wine", "bin/p"}));
  EXPECT_EQ(FindOnPath("no-such-tool-of-blackbox"), "");
}

TEST(InCommonWords, ReasonsLeftOutWhereTheTargetWordsThemItsOwnWay) {
  const std::string line = "p: input.txt: cannot open: No such file (failure 2)\n";
  EXPECT_EQ(InCommonWords(*TargetNamed("wine"), line, "input.txt", "p"),
            "p: input.txt: cannot open: (failure 2)\r\n");
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), line, "input.txt", "p"), line);
}

// Under wine the Linux words of the line-end note become Windows'; a note
// already in Windows' words, and every note elsewhere, stays as it is.
TEST(InCommonWords, LineEndNoteInTheTargetsWords) {
  char linuxNote[1024], windowsNote[1024];
  common::FormatLineEndNote(common::System::Linux, "input.txt", "poly_mul", linuxNote,
                            sizeof linuxNote);
  common::FormatLineEndNote(common::System::Windows, "input.txt", "poly_mul", windowsNote,
                            sizeof windowsNote);
  const std::string before = std::string("poly_mul: input.txt:1: x\n") + linuxNote;
  const std::string after = std::string("poly_mul: input.txt:1: x\n") + windowsNote;
  ASSERT_NE(before, after);
  const Target& wine = *TargetNamed("wine");
  const std::string crlf = std::string("poly_mul: input.txt:1: x\r\n") + windowsNote;
  EXPECT_EQ(InCommonWords(wine, before, "input.txt", "poly_mul"), crlf);
  EXPECT_EQ(InCommonWords(wine, crlf, "input.txt", "poly_mul"), crlf);
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), before, "input.txt", "poly_mul"), before);
  // termite_view's line on bad input ends with the same words.
  char linuxMend[1024], windowsMend[1024];
  common::FormatLineEndMend(common::System::Linux, "Termiit.in", "termite_view", linuxMend,
                            sizeof linuxMend);
  common::FormatLineEndMend(common::System::Windows, "Termiit.in", "termite_view", windowsMend,
                            sizeof windowsMend);
  EXPECT_EQ(InCommonWords(wine, std::string("termite_view: Termiit.in:1: y; ") + linuxMend + "\n",
                          "Termiit.in", "termite_view"),
            std::string("termite_view: Termiit.in:1: y; ") + windowsMend + "\r\n");
}

// Under wine the program's message lines end with CR LF, as Windows' text
// lines do; other lines (standard output's own) keep their ends. What a
// program wrote is compared with its own line ends.
TEST(InCommonWords, MessageLinesEndAsTheTargetsTextLines) {
  const Target& wine = *TargetNamed("wine");
  const std::string rows = "Viga sisendandmetes!\r\np: input.txt:2: x\nplain\np: y\n";
  EXPECT_EQ(InCommonWords(wine, rows, "input.txt", "p"),
            "Viga sisendandmetes!\r\np: input.txt:2: x\r\nplain\np: y\r\n");
  EXPECT_EQ(InCommonWords(*TargetNamed("native"), rows, "input.txt", "p"), rows);
  EXPECT_EQ(InCommonWords(*TargetNamed("node"), rows, "input.txt", "p"), rows);
  EXPECT_EQ(InCommonReasons(wine, rows), rows);
  EXPECT_EQ(InCommonReasons(wine, "p: f: cannot open: Gone (failure 2)\r\n"),
            "p: f: cannot open: (failure 2)\r\n");
}

}  // namespace
}  // namespace blackbox
