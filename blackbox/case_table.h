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
// "output.txt" unless the table says otherwise).
//
// Every other line is one case, its fields separated by "|" and trimmed:
//
//   name | setup | input | status | console | output
//
// - setup: space-separated words: no-input (no input file), input-dir (the
//   input is a directory), input-fifo (the input is a named pipe that no
//   one writes, so the program waits in its open), output-dir (the output is a directory),
//   output-full (the output is a link to /dev/full), no-output (no output
//   file beforehand), nofile=N (descriptor limit N), sigint=MS (SIGINT after
//   MS milliseconds).
// - input: the bytes of the input file, with escapes (below), or
//   @NAME for the file NAME in the folder named like the table.
// - status: the exit status expected.
// - console: standard output expected; "????:????" matches any location.
// - output: the bytes of the output file afterwards; "<unchanged>" means the
//   file made beforehand is left as it was, "<absent>" that there is none,
//   "<any>" that it is not checked.
//
// Escapes: \r \n \t \s (space) \| \\ \xHH, and \R<count>{text} for text
// repeated count times (text may hold the other escapes).

#ifndef BLACKBOX_CASE_TABLE_H_
#define BLACKBOX_CASE_TABLE_H_

#include <string>
#include <vector>

namespace blackbox {

struct Case {
  std::string table;    // the table's file name without its ending
  int line = 0;         // line number in the table
  std::string name;
  std::vector<std::string> setup;
  std::string input;
  int status = 0;
  std::string console;
  std::string output;
};

struct CaseTable {
  std::vector<std::string> programs;
  std::string inputName = "input.txt";
  std::string outputName = "output.txt";
  std::vector<Case> cases;
};

// Expands the escapes of text. Returns false on a malformed escape.
bool Unescape(const std::string& text, std::string* out);

// True when actual matches expected, "????:????" matching four hexadecimal
// digits, a colon and four more.
bool ConsoleMatches(const std::string& expected, const std::string& actual);

// Parses the table at path; on a malformed line sets *error and returns
// false. Fixture inputs (@NAME) are read from the folder beside the table.
bool ParseCaseTable(const std::string& path, CaseTable* table, std::string* error);

}  // namespace blackbox

#endif  // BLACKBOX_CASE_TABLE_H_
