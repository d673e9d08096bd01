// The table format of black-box cases. A table is a text file; lines that
// are empty or start with "#" are comments. Header lines name the program
// and its file names:
//
//   program termite_count
//   input input.txt
//   output output.txt
//
// or "programs NAME NAME ..." for a table whose every case runs against each
// of the programs named (all of them reading "input.txt" and writing
// "output.txt" unless the table says otherwise); "programs strict" names
// every strict program of the build (all but the window program).
//
// Every other line is one case, its fields separated by "|" and trimmed:
//
//   name | setup | input | status | console | output [| errors]
//
// - setup: space-separated words, read into a RunSetup (below) when the
//   table is read; a word not listed here, a malformed value, a word given
//   twice and two words of one group (such as two kinds of input file) are
//   errors of the table.
//   The input file: no-input (none), input-dir (a directory), input-fifo
//   (a named pipe that no one writes, so the program waits in its open),
//   input-zero (a link to /dev/zero, input without end), input-dangling (a
//   link to a missing file in the run's directory), input-dangling-dir (a
//   link into a directory that does not exist), input-dangling-slash (a
//   link to "sub/missing/", with the slash, where the folder sub exists
//   and sub/missing does not), input-link-chain=N (the first of a chain
//   of N symbolic links, N at least 1, the last leading into a directory
//   that does not exist), input-terminal (a link to
//   a pseudo-terminal, into which the input is typed at the start, in
//   lines without echo: \x04, Ctrl-D, ends a read, and at the start of a
//   line gives that read the end of file; reading may go on after it),
//   blanks-before=SIZE and
//   blanks-after=SIZE (SIZE spaces before or after the input, made when the
//   case runs), example (the program's bundled example input in place of
//   the input field, which stays empty). The output file: output-dir (a directory), output-full (a
//   link to /dev/full), output-dangling, output-dangling-dir (as for the
//   input), no-output (none beforehand), output-fifo-reader-gone (a named
//   pipe, full, whose one reader leaves once the program has it open, so
//   the program's first write fails with EPIPE; the output field is not
//   checked). The run: cwd-deleted (the program runs in a directory that
//   was deleted), nofile=N (descriptor limit N; the program starts with
//   descriptors 0 to 2 only, so nofile=4 leaves it exactly one file at a
//   time), file-size-limit=SIZE
//   (the limit of ulimit -f, in bytes; standard error, a file, has it too),
//   read-eio=N (the program's Nth read(2) on a descriptor above 2 fails
//   with EIO), write-cut=N (every write(2) of the program, on any
//   descriptor, takes at most N bytes, as a pipe or a slow terminal may),
//   close-eio=N (the program's Nth close(2) of a descriptor above 2
//   releases it and fails with EIO, as a late write fault of the medium
//   does),
//   memory=SIZE (address-space limit, not in the sanitizer
//   build), stack=SIZE (stack size limit, as ulimit -s sets it; not in the
//   sanitizer build), sigint=MS (SIGINT after MS milliseconds), sigint-ignored (the
//   program starts with SIGINT ignored), feed=MS (after MS milliseconds the
//   input is written into the input-fifo and the pipe closed),
//   stdin-closed (standard input closed when the program starts, so that
//   its first file takes descriptor 0; otherwise it is /dev/null),
//   stdout-broken-pipe and stderr-broken-pipe (standard output or error
//   is a pipe whose reader has gone; nothing of it is seen), stderr-pty
//   (standard error is a pseudo-terminal, with NO_PROGRESS unset; the
//   errors field is what reached it, LF shown as CR LF), no-progress
//   (NO_PROGRESS=1 in the program's environment), stderr-closed
//   (standard error closed when the program starts), stderr-full
//   (standard error is /dev/full), stderr-to-stdout (standard error is
//   the file that standard output is, as 2>&1 makes it; the console field
//   holds both in the order written, and the case has no errors field),
//   only=NAME (the case runs against
//   program NAME of the table only), create-errno=N (every open(2) that
//   may create a file fails with errno N), no-memory (every allocation
//   fails from the program's first open(2) on; not in the sanitizer
//   build), no-display (DISPLAY and WAYLAND_DISPLAY unset, so that a
//   window program finds no display), args=A,B,... (the program is
//   started with the arguments A, B, ..., commas between them),
//   also-with=A,B,... (the case runs twice, as it stands and with the
//   arguments A, B, ... after those of args=, and both runs must give what
//   the fields say: an option that must change nothing). SIZE is a number
//   with an optional K, M or G (powers of 1024).
//   Each word says what it needs of the system the programs run on (a
//   named pipe, a pseudo-terminal, a resource limit, the preloaded fault
//   shim, ...: blackbox/target.h), beside its spelling in case_table.cc;
//   a case whose target lacks one of these is skipped with the reason.
// - input: the bytes of the input file, with escapes (below), or
//   @NAME for the file NAME in the folder named like the table.
// - status: the exit status expected.
// - console: standard output expected, matched as the errors field is
//   (below); "????:????" matches any location, and "<location after
//   FILE:TEXT>" stands for the location of the line of FILE (a path in
//   the tree) that follows the first line holding TEXT, so that a case
//   can say which failure test reports a failure; "<location at
//   FILE:TEXT>" for that line itself (a file step of common/run.h, which
//   reports at its caller's line). A FILE without a folder is the one
//   file of that name in a folder of the tree, so that "<program>.cc"
//   names each program's main file in a table of several programs.
//   "<message>" matches the rest of a line, one character or more, the
//   first not a space (a message of another library, worded its own way).
// - output: the bytes of the output file afterwards; "<unchanged>" means the
//   file made beforehand is left as it was, "<absent>" that there is none,
//   "<any>" that it is not checked, "<example>" the expected output of the
//   program's bundled example.
// - errors (optional): standard error expected, with escapes; "<program>"
//   stands for the program's name and "<line>" for a source line number
//   (one or more digits), so that a case does not change with every edit
//   of a source file; "????:????" matches a location here too. Without
//   this field standard error is not checked.
//   Where it holds an explanation of a failure that names a source place
//   ("(failure N at FILE:LINE)"), the place must be a line of that file in
//   the tree and the one that the report's location stands for.
//
// Escapes: \r \n \t \s (space) \| \\ \xHH, and \R<count>{text} for text
// repeated count times: count has one to nine digits, text ends at the
// first "}" and may hold every escape but \R (a "}" in it is \x7d), and
// the repeat makes at most 256 MiB. Any other escape is an error of the
// table that names its line.
//
// A line with no "|" is a header line or a comment; a line with one is a
// case, whatever its name (a case may be named "input").

#ifndef BLACKBOX_CASE_TABLE_H_
#define BLACKBOX_CASE_TABLE_H_

#include <string>
#include <vector>

#include "blackbox/target.h"

namespace blackbox {

// The input file as a case sets it up.
enum class InputFile {
  Bytes, None, Directory, Fifo, Zero, Dangling, DanglingDir, DanglingSlash, LinkChain, Terminal
};
// The output file as a case sets it up; Previous holds known text.
enum class OutputFile { Previous, None, Directory, Full, Dangling, DanglingDir, FifoReaderGone };
// What the program's standard output is.
enum class ConsoleStream { Pipe, BrokenPipe };
// What the program's standard error is; IntoConsole is the console's file.
enum class ErrorStream { Memory, BrokenPipe, Pty, Closed, Full, IntoConsole };

// How a case runs, read from its set-up words. A number or size of -1 is
// a word that was not given.
struct RunSetup {
  InputFile input = InputFile::Bytes;
  long long linkChain = -1;      // links in the chain of input-link-chain=
  bool example = false;          // the bundled example is the input
  long long blanksBefore = 0;    // spaces before the input
  long long blanksAfter = 0;     // spaces after the input
  OutputFile output = OutputFile::Previous;
  bool inputClosed = false;      // standard input closed at the start
  ConsoleStream console = ConsoleStream::Pipe;
  ErrorStream errors = ErrorStream::Memory;
  bool cwdDeleted = false;
  long long nofile = -1;         // descriptor limit
  long long readEio = -1;        // the read(2) that fails with EIO
  long long writeCut = -1;       // most bytes one write(2) takes
  long long closeEio = -1;       // the close(2) that fails with EIO
  long long createErrno = -1;    // errno of every open(2) that may create
  bool noMemory = false;
  long long memory = -1;         // address-space limit in bytes
  long long stack = -1;          // stack size limit in bytes
  long long fileSizeLimit = -1;  // ulimit -f in bytes
  long long sigintAfter = -1;    // milliseconds to the SIGINT
  bool sigintIgnored = false;
  long long feedAfter = -1;      // milliseconds to feeding the input pipe
  std::string only;              // the one program of the table, or ""
  bool noDisplay = false;        // DISPLAY and WAYLAND_DISPLAY unset
  std::vector<std::string> args;      // the program's arguments
  std::vector<std::string> alsoWith;  // more arguments of a second run, or none
  bool noProgress = false;       // NO_PROGRESS=1 set
  unsigned needs = 0;            // what the words need of the system (Need)
};

struct Case {
  std::string table;    // the table's file name without its ending
  int line = 0;         // line number in the table
  std::string name;
  RunSetup setup;
  std::string input;
  int status = 0;
  std::string console;
  std::string output;
  bool checkErrors = false;  // whether the errors field was given
  std::string errors;
};

struct CaseTable {
  std::vector<std::string> programs;
  std::string inputName = "input.txt";
  std::string outputName = "output.txt";
  std::vector<Case> cases;
};

// Reads a SIZE of the set-up words into *size. Returns false when text is
// not digits with an optional K, M or G.
bool ParseSize(const std::string& text, unsigned long long* size);

// Reads the space-separated set-up words into *setup. On an unknown word,
// a malformed value, a word given twice or two words of one group sets
// *error (naming the word) and returns false; only= is not checked
// against the table here.
bool ParseSetup(const std::string& words, RunSetup* setup, std::string* error);

// Expands the escapes of text. Returns false on a malformed escape.
bool Unescape(const std::string& text, std::string* out);

// Parses the table at path; on a malformed line, a set-up word that
// ParseSetup refuses, an only= naming no program of the table or an
// errors field beside stderr-to-stdout sets *error (naming the table,
// its line and the case) and returns false. Fixture inputs (@NAME) are
// read from the folder beside the table.
bool ParseCaseTable(const std::string& path, CaseTable* table, std::string* error);

}  // namespace blackbox

#endif  // BLACKBOX_CASE_TABLE_H_
