// How long max_segment and server_finish take on their largest inputs, each
// run whole in-process (reading "input.txt", computing, writing
// "output.txt"): max_segment on 32767 numbers, server_finish on 32767 jobs
// for 100 servers, once with one fast server among 99 slow ones (one server
// due at almost every event, so the most events) and once with the periods
// 1 to 100. Each run should take well under a tenth of a second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "common/failure.h"
#include "maxsegment/max_segment.h"
#include "servers/server_finish.h"
#include "testing/in_process.h"

namespace {

// Runs program on input in a fresh directory once per iteration; stops the
// benchmark with an error when a run does not end with status 0.
void RunProgram(benchmark::State& state, void (*program)(), const std::string& input) {
  test::ScratchDir dir;
  dir.Write("input.txt", input);
  for (auto _ : state) {
    test::ProgramResult result = test::RunInProcess(program, common::FailureMode::Strict);
    if (result.status != 0) {
      state.SkipWithError("the program did not end with status 0");
      break;
    }
  }
}

std::string LargestSegmentInput() {
  std::string text = "32767\r\n";
  uint32_t seed = 7;
  for (int i = 0; i < 32767; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += std::to_string(static_cast<int>(seed >> 16) - 32768) + "\r\n";
  }
  return text;
}

std::string ServerInput(bool oneFast) {
  std::string text = "32767\r\n100\r\n";
  for (int i = 1; i <= 100; ++i) {
    text += std::to_string(oneFast ? (i == 1 ? 1 : 32767) : i) + "\r\n";
  }
  return text;
}

void BM_MaxSegment32767Numbers(benchmark::State& state) {
  RunProgram(state, maxsegment::RunMaxSegment, LargestSegmentInput());
}

void BM_ServerFinishOneFastServer(benchmark::State& state) {
  RunProgram(state, servers::RunServerFinish, ServerInput(true));
}

void BM_ServerFinishPeriods1To100(benchmark::State& state) {
  RunProgram(state, servers::RunServerFinish, ServerInput(false));
}

BENCHMARK(BM_MaxSegment32767Numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerFinishOneFastServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerFinishPeriods1To100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
