// How fast the text reader gets through a file of numbers: opening it and
// scanning every number, or every line, on a 1 MB and a 100 MB input (the
// argument is the size in MB). Bytes per second are the file's size over
// the time from Open to Close.

#include <benchmark/benchmark.h>

#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "testing/in_process.h"

namespace {

// Lines holding three numbers each, about megabytes MB in all; *lines is
// their count.
std::string NumbersText(int megabytes, int* lines) {
  const size_t size = static_cast<size_t>(megabytes) << 20;
  std::string text;
  text.reserve(size + 64);
  int i = 0;
  for (; text.size() < size; ++i) {
    text += std::to_string(i) + " -" + std::to_string(i * 7 % 32768) + " $" +
            std::to_string(i % 1000) + "\r\n";
  }
  *lines = i;
  return text;
}

// Opens the input once per iteration and hands the reader and the line
// count to readLines, which reads every line and returns a checksum.
template <class ReadLines>
void OpenAndRead(benchmark::State& state, ReadLines readLines) {
  test::ScratchDir dir;
  int lines = 0;
  size_t size = 0;
  {
    const std::string input = NumbersText(static_cast<int>(state.range(0)), &lines);
    size = input.size();
    dir.Write("input.txt", input);
  }
  common::StartProgram(common::FailureMode::Strict);
  for (auto _ : state) {
    common::TextReader reader;
    reader.Open("input.txt");
    benchmark::DoNotOptimize(readLines(reader, lines));
    reader.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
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
BENCHMARK(BM_OpenAndReadIntegers)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_OpenAndReadLines)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
