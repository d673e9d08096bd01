// How long the text reader takes over a 1 MB input: opening (the whole file
// is read in a few system calls) and scanning every number or every line.

#include <benchmark/benchmark.h>

#include <string>

#include "common/failure.h"
#include "common/in_process.h"
#include "common/reader.h"

namespace {

// About 1 MB of lines holding three numbers each; *lines is their count.
std::string MegabyteOfNumbers(int* lines) {
  std::string text;
  int i = 0;
  for (; text.size() < (1 << 20); ++i) {
    text += std::to_string(i) + " -" + std::to_string(i * 7 % 32768) + " $" +
            std::to_string(i % 1000) + "\r\n";
  }
  *lines = i;
  return text;
}

// Opens the megabyte input once per iteration and hands the reader and the
// line count to readLines, which reads every line and returns a checksum.
template <class ReadLines>
void OpenAndRead(benchmark::State& state, ReadLines readLines) {
  common::ScratchDir dir;
  int lines = 0;
  const std::string input = MegabyteOfNumbers(&lines);
  dir.Write("input.txt", input);
  common::StartProgram(common::FailureMode::kStrict);
  for (auto _ : state) {
    common::TextReader reader;
    reader.Open("input.txt");
    benchmark::DoNotOptimize(readLines(reader, lines));
    reader.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_OpenAndReadIntegers(benchmark::State& state) {
  OpenAndRead(state, [](common::TextReader& reader, int lines) {
    int64_t sum = 0;
    for (int line = 0; line < lines; ++line) {
      sum += reader.ReadInteger();
      sum += reader.ReadInteger();
      sum += reader.ReadInteger();
      reader.SkipLine();
    }
    return sum;
  });
}
BENCHMARK(BM_OpenAndReadIntegers)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadLines(benchmark::State& state) {
  OpenAndRead(state, [](common::TextReader& reader, int lines) {
    size_t total = 0;
    for (int line = 0; line < lines; ++line) {
      total += reader.ReadString(255).size();
      reader.SkipLine();
    }
    return total;
  });
}
BENCHMARK(BM_OpenAndReadLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
