// compare_builds NAME NATIVE_BUILD CROSS_BUILD CASE_DIR EXAMPLE_DIR COUNT:
// runs every strict program of both builds on the same inputs, as many at
// once as there are processors, and compares what each run leaves: the
// output file (or its absence), standard output, standard error and the
// exit status; the work of scripts/compare-arch. The inputs: every bundled
// example, the input of every case table row (its bytes only: the set-up
// of a row, a pipe, a limit or a fault, is the case runner's to test; a
// row that an interrupt ends is left out), and COUNT generated inputs per
// strict program. A build's programs are in its bin/, started behind the
// words of its program_runner.txt on the machine that its test_target.txt
// names (blackbox/target.h), through the runners' launcher: a start that
// failed on that machine's side is made again, and where it words the
// system's reasons its own way these are left out of both sides. Prints
// each difference, then "NAME: N inputs compared, N differences"; the
// status is 0 when there are none.
//
// The generated inputs come from a fixed seed, so every run makes the same
// bytes. They draw their numbers from the edges where another word size or
// byte order would show (16- and 32-bit limits and one past them, 0, -1,
// powers of two), put bytes of 128 and above where a signed char would
// read them as negative, and end lines with CR LF, a lone LF, the end mark
// (26) or nothing; half of them keep to the form their program reads, so
// that they run their computation to the end and write a result.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "blackbox/case_files.h"
#include "blackbox/case_table.h"
#include "blackbox/launcher.h"
#include "blackbox/target.h"
#include "blackbox/text_match.h"
#include "testing/read_file.h"

namespace {

namespace fs = std::filesystem;

// The generator's numbers: a 32-bit Mersenne Twister, whose sequence the
// C++ standard fixes, with the ranges formed here rather than by a
// library distribution, whose results the standard leaves open.
std::mt19937 generator(20261224);

// 0..n-1. REQUIRES: n >= 1.
uint32_t Below(uint32_t n) { return static_cast<uint32_t>(generator() % n); }
// lo..hi. REQUIRES: lo <= hi, hi - lo < 2^32 - 1.
int64_t Between(int64_t lo, int64_t hi) {
  return lo + static_cast<int64_t>(Below(static_cast<uint32_t>(hi - lo + 1)));
}
bool OneIn(uint32_t n) { return Below(n) == 0; }

// Whether the input being made may stray from the form its program reads:
// numbers out of range, stray bytes, odd line ends. Half the inputs do, so
// that the other half runs its computation to the end.
bool rough = false;
// One in n, in a rough input only.
bool Rarely(uint32_t n) { return rough && OneIn(n); }

// A number at an edge, or one near it.
int64_t EdgeNumber() {
  static const int64_t Edges[] = {0,          1,           -1,         2,          9,
                                  10,         59,          60,         99,         100,
                                  127,        128,         255,        256,        32767,
                                  32768,      -32768,      -32769,     65535,      65536,
                                  2147483647, -2147483648, 2147483648, 4294967295, 4294967296};
  const int64_t edge = Edges[Below(sizeof Edges / sizeof Edges[0])];
  return edge + (OneIn(3) ? Between(-2, 2) : 0);
}

// A number: mostly lo..hi, now and then an edge.
int64_t Number(int64_t lo, int64_t hi) { return Rarely(8) ? EdgeNumber() : Between(lo, hi); }

// The text of value, now and then with a plus sign or leading zeros.
std::string NumberText(int64_t value) {
  std::string text = std::to_string(value);
  if (value >= 0 && OneIn(20)) text = "+" + text;
  if (OneIn(25)) text.insert(text[0] == '-' || text[0] == '+' ? 1 : 0, "00");
  return text;
}

// A byte that does not belong: a letter, a blank, or one of 128 and above.
char StrayByte() {
  static const char Strays[] = {'a', 'Z', ' ', '\t', '.', '-', '+', '\x1a', '\0'};
  if (OneIn(2)) return static_cast<char>(Between(128, 255));
  return Strays[Below(sizeof Strays)];
}

// A line end: mostly CR LF, now and then a lone LF, a lone CR or a stray
// byte before the CR LF.
std::string LineEnd() {
  if (Rarely(30)) return "\n";
  if (Rarely(40)) return "\r";
  if (Rarely(40)) return std::string(1, StrayByte()) + "\r\n";
  return "\r\n";
}

// How the input ends after its lines: as it is, with the end mark, with
// stray bytes, or cut short.
std::string Finish(std::string text) {
  if (Rarely(15)) text += '\x1a';
  if (Rarely(15)) {
    for (int i = Between(1, 8); i > 0; --i) text += StrayByte();
  }
  if (Rarely(15) && !text.empty()) text.resize(Below(static_cast<uint32_t>(text.size())));
  return text;
}

// Bytes of any value, a few hundred.
std::string Noise() {
  std::string text;
  for (int i = Between(0, 300); i > 0; --i) {
    text += OneIn(4) ? StrayByte() : static_cast<char>(Between(0, 255));
  }
  return text;
}

std::string TermiteInput() {
  const bool small = OneIn(3);
  const int64_t side = small ? Between(1, 4) : Number(1, 250);
  const int64_t count = small ? Between(1, 2) : Number(0, 100);
  // Long runs only where the world comes back soon or is tiny.
  const int64_t steps = small ? (OneIn(2) ? 2147483647 : Between(0, 1000000)) : Between(0, 300000);
  std::string text = NumberText(count) + " " + NumberText(side) + " " + NumberText(steps) + LineEnd();
  static const char Headings[] = "NOSW";
  static const char OddHeadings[] = "nEx";
  const int64_t lines = count < 0 ? 1 : count > 101 ? 101 : count;
  for (int64_t i = 0; i < lines; ++i) {
    const int64_t far = side > 0 && side <= 250 ? side : 250;
    const int64_t x = Rarely(20) ? EdgeNumber() : Between(1, far);
    const int64_t y = Rarely(20) ? EdgeNumber() : Between(1, far);
    text += NumberText(x) + " " + NumberText(y) + " ";
    if (Rarely(30)) {
      text += OneIn(2) ? StrayByte() : OddHeadings[Below(sizeof OddHeadings - 1)];
    } else {
      text += Headings[Below(sizeof Headings - 1)];
    }
    text += LineEnd();
  }
  return Finish(text);
}

// A clock time in five columns, mostly well formed.
std::string Clock() {
  char text[16];
  if (Rarely(15)) {
    std::string odd;
    for (int i = 0; i < 5; ++i) odd += OneIn(2) ? StrayByte() : static_cast<char>('0' + Below(10));
    return odd;
  }
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(Rarely(10) ? Between(24, 99) : Between(0, 23)),
                static_cast<int>(Rarely(10) ? Between(60, 99) : Between(0, 59)));
  return text;
}

std::string CallCostInput() {
  const int64_t tariffs = Number(0, 20);
  const int64_t calls = Number(0, 40);
  std::string text = NumberText(tariffs) + " " + NumberText(calls) + LineEnd();
  for (int64_t i = 0; i < (tariffs < 0 ? 0 : tariffs > 21 ? 21 : tariffs); ++i) {
    text += Clock() + " - " + Clock() + " " + NumberText(Number(-100, 500)) + LineEnd();
  }
  for (int64_t i = 0; i < (calls < 0 ? 0 : calls > 60 ? 60 : calls); ++i) {
    text += Clock() + " - " + Clock() + LineEnd();
  }
  return Finish(text);
}

// A polynomial line: terms with signs, coefficients, x or X and exponents.
std::string Polynomial() {
  std::string text;
  for (int64_t i = Between(0, 12); i > 0; --i) {
    if (!text.empty() || OneIn(3)) text += OneIn(2) ? '+' : '-';
    if (OneIn(6)) text += ' ';
    if (!OneIn(4)) text += NumberText(Number(0, 99));
    if (!OneIn(5)) {
      text += OneIn(8) ? 'X' : 'x';
      if (!OneIn(4)) text += NumberText(Rarely(10) ? EdgeNumber() : Between(0, rough ? 45 : 20));
    }
    if (Rarely(30)) text += StrayByte();
  }
  return text + LineEnd();
}

std::string PolyMulInput() { return Finish(Polynomial() + Polynomial()); }

std::string BoxPackInput() {
  std::string text;
  for (int line = 0; line < 3; ++line) {
    for (int i = 0; i < 3; ++i) {
      text += NumberText(line == 0 ? Number(0, 400) : Number(0, 60));
      text += i < 2 ? (OneIn(20) ? "\t" : " ") : LineEnd();
    }
  }
  return Finish(text);
}

std::string ServerFinishInput() {
  const int64_t servers = Number(0, 100);
  std::string text = NumberText(Number(0, 30000)) + LineEnd() + NumberText(servers) + LineEnd();
  for (int64_t i = 0; i < (servers < 0 ? 0 : servers > 101 ? 101 : servers); ++i) {
    text += NumberText(Number(1, 1000)) + LineEnd();
  }
  return Finish(text);
}

std::string MaxSegmentInput() {
  const int64_t count = Rarely(10) ? EdgeNumber() : Between(0, 3000);
  std::string text = NumberText(count) + LineEnd();
  const int64_t lines = count < 0 ? 0 : count > 3001 ? 3001 : count;
  const int64_t spread = OneIn(2) ? 10 : rough ? 40000 : 30000;
  for (int64_t i = 0; i < lines; ++i) {
    text += NumberText(Rarely(50) ? EdgeNumber() : Between(-spread, spread)) + LineEnd();
  }
  return Finish(text);
}

struct Program {
  const char* name;
  const char* inputName;
  std::string (*generate)();
};

const Program Programs[] = {
    {"termite_count", "input.txt", TermiteInput}, {"call_cost", "input.txt", CallCostInput},
    {"poly_mul", "input.txt", PolyMulInput},      {"box_pack", "input.txt", BoxPackInput},
    {"server_finish", "input.txt", ServerFinishInput},
    {"max_segment", "input.txt", MaxSegmentInput},
};

// One input: the program it is for, its name, and its file's name and bytes.
struct Input {
  std::string program;
  std::string name;  // <source>.<name>
  std::string inputName;
  std::string outputName;
  std::string bytes;
};

// Every input, in the order the generator makes them; false with the
// table's error printed when a table cannot be read.
bool MakeInputs(const fs::path& caseDir, const fs::path& exampleDir, int count,
                std::vector<Input>* inputs) {
  for (const Program& p : Programs) {
    const fs::path example = exampleDir / p.name / p.inputName;
    inputs->push_back({p.name, "example", p.inputName, "output.txt",
                       test::ReadFile(example.string())});
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "generated.%05d", i);
      rough = OneIn(2);
      std::string bytes = OneIn(25) ? Noise() : p.generate();
      inputs->push_back({p.name, name, p.inputName, "output.txt", std::move(bytes)});
    }
  }
  std::vector<fs::path> tables;
  for (const auto& entry : fs::directory_iterator(caseDir)) {
    if (entry.path().extension() == ".cases") tables.push_back(entry.path());
  }
  std::sort(tables.begin(), tables.end());
  for (const fs::path& path : tables) {
    blackbox::CaseTable table;
    std::string error;
    if (!blackbox::ParseCaseTable(path.string(), &table, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    for (const std::string& program : table.programs) {
      // Only the programs compared here: the strict ones, each with its
      // generator (not the window program).
      if (std::none_of(std::begin(Programs), std::end(Programs),
                       [&](const Program& p) { return program == p.name; })) {
        continue;
      }
      for (const blackbox::Case& c : table.cases) {
        if (!c.setup.only.empty() && c.setup.only != program) continue;
        // A run that an interrupt ends has no result to compare.
        if (c.setup.sigintAfter >= 0) continue;
        const std::string bytes =
            c.setup.example ? test::ReadFile((exampleDir / program / table.inputName).string()) : c.input;
        inputs->push_back({program, c.table + "." + c.name, table.inputName, table.outputName, bytes});
      }
    }
  }
  return true;
}

// A build whose programs are compared: where they are, the words before
// each, and the machine they run on.
struct Build {
  fs::path bin;
  std::string runner;
  const blackbox::Target* target = nullptr;
};

// The first line of file, without its line end; "" when there is none.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Reads the build in dir; false with the reason printed when it is not one.
bool ReadBuild(const fs::path& dir, Build* build) {
  build->bin = dir / "bin";
  build->runner = FirstLine(dir / "program_runner.txt");
  const std::string target = FirstLine(dir / "test_target.txt");
  build->target = blackbox::TargetNamed(target);
  if (build->target == nullptr) {
    std::fprintf(stderr, "compare_builds: %s names no machine (test_target.txt): build it first\n",
                 dir.c_str());
    return false;
  }
  if (build->target->name != std::string("native") && build->runner.empty()) {
    std::fprintf(stderr, "compare_builds: %s names no emulator (program_runner.txt): build it first\n",
                 dir.c_str());
    return false;
  }
  return true;
}

// What one run left.
struct Left {
  blackbox::Outcome outcome;
  bool outputExists = false;
  std::string output;
};

// Runs input's program of build in a folder of its own; the reasons and
// the line-end note in words common to both sides, as the cross target
// needs them.
Left RunSide(const Build& build, const blackbox::Target& words, const Input& input) {
  Left left;
  blackbox::RunSetup setup;
  blackbox::CaseFolder folder;
  std::string error;
  if (!folder.Make(input.inputName, input.outputName, setup, input.bytes, &error)) {
    left.outcome.console = error;
    return left;
  }
  const std::string program = (build.bin / input.program).string();
  left.outcome = blackbox::RunProgram(*build.target, test::CommandOf(build.runner, program),
                                      setup, folder.files());
  left.outcome.console =
      blackbox::InCommonWords(words, left.outcome.console, input.inputName, input.program);
  left.outcome.errors =
      blackbox::InCommonWords(words, left.outcome.errors, input.inputName, input.program);
  left.output = test::ReadFile(folder.files().output.string(), &left.outputExists);
  return left;
}

// The start of text on one line, for a difference's line.
std::string Shown(const std::string& text) {
  std::string shown = text.substr(0, 200);
  std::replace(shown.begin(), shown.end(), '\r', ' ');
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return shown;
}

// The lines of the differences between the two runs of input.
std::string Differences(const std::string& name, const Input& input, const Left& native,
                        const Left& cross) {
  std::string lines;
  const std::string what = "differs: " + input.program + " " + input.name + ": ";
  auto add = [&](const char* part, const std::string& a, const std::string& b) {
    lines += what + part + ": native '" + Shown(a) + "', " + name + " '" + Shown(b) + "'\n";
  };
  if (native.outcome.status != cross.outcome.status) {
    add("status", std::to_string(native.outcome.status), std::to_string(cross.outcome.status));
  }
  if (native.outcome.console != cross.outcome.console) {
    add("out", native.outcome.console, cross.outcome.console);
  }
  if (native.outcome.errors != cross.outcome.errors) {
    add("err", native.outcome.errors, cross.outcome.errors);
  }
  if (native.outputExists != cross.outputExists || native.output != cross.output) {
    add("output file", native.outputExists ? native.output : "<absent>",
        cross.outputExists ? cross.output : "<absent>");
  }
  return lines;
}

// The compare mode; its exit status.
int Compare(const std::string& name, const fs::path& nativeDir, const fs::path& crossDir,
            const fs::path& caseDir, const fs::path& exampleDir, int count) {
  Build native, cross;
  if (!ReadBuild(nativeDir, &native) || !ReadBuild(crossDir, &cross)) return 1;
  std::vector<Input> inputs;
  if (!MakeInputs(caseDir, exampleDir, count, &inputs)) return 1;
  std::printf("== %zu inputs, %s against %s (%s)\n", inputs.size(), nativeDir.c_str(),
              crossDir.c_str(), cross.target->name);
  std::fflush(stdout);
  std::vector<std::string> found(inputs.size());
  std::atomic<size_t> next{0};
  std::mutex print;
  auto work = [&] {
    for (size_t i; (i = next++) < inputs.size();) {
      const Left a = RunSide(native, *cross.target, inputs[i]);
      const Left b = RunSide(cross, *cross.target, inputs[i]);
      found[i] = Differences(name, inputs[i], a, b);
      if (!found[i].empty()) {
        std::lock_guard<std::mutex> lock(print);
        std::fputs(found[i].c_str(), stdout);
        std::fflush(stdout);
      }
    }
  };
  const unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < jobs; ++j) workers.emplace_back(work);
  for (std::thread& t : workers) t.join();
  size_t differences = 0;
  for (const std::string& lines : found) differences += !lines.empty();
  std::printf("%s: %zu inputs compared, %zu differences\n", name.c_str(), inputs.size(),
              differences);
  return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: compare_builds NAME NATIVE_BUILD CROSS_BUILD CASE_DIR EXAMPLE_DIR COUNT\n");
    return 2;
  }
  return Compare(argv[1], argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6]));
}
