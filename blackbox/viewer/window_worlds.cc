#include "blackbox/viewer/window_worlds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "testing/scratch_files.h"
#include "testing/read_file.h"

namespace test {
namespace {

const std::string LongWorldText = [] {
  std::string text = "100 250 2000000000\r\n";
  for (int i = 0; i < 100; ++i) {
    text += std::to_string(1 + 7 * i % 250) + " " + std::to_string(1 + 13 * i % 250) + " " +
            "NOSW"[i % 4] + "\r\n";
  }
  return text;
}();

}  // namespace

const char ExampleWorld[] = "1 3 12\r\n2 2 N\r\n";
const char* const LongWorld = LongWorldText.c_str();

RunDir::RunDir(const char* input) : path_(NewScratchDir()) {
  if (input == nullptr) return;
  FILE* f = fopen((path_ + "/Termiit.in").c_str(), "wb");
  if (f != nullptr) {
    fputs(input, f);
    fclose(f);
  }
}

RunDir::~RunDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string RunDir::Read(const std::string& name, bool* exists) const {
  return ReadFile(path_ + "/" + name, exists);
}

graphics::Frame ExampleFinalScreen() {
  const int landing[12][2] = {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}, {1, 2}};
  graphics::Frame frame;
  for (const auto& cell : landing) {
    frame.Set(cell[0], cell[1], frame.At(cell[0], cell[1]) == 15 ? 0 : 15);
  }
  frame.DrawText(300, 40, "12", 15);
  frame.DrawText(300, 60, "6", 15);
  return frame;
}

void ExpectEqualCountsAfterSteps(const RunDir& dir) {
  const std::string out = dir.Read("Termiit.out");
  const size_t space = out.find(' ');
  ASSERT_NE(space, std::string::npos) << out;
  EXPECT_GT(std::stoi(out.substr(0, space)), 0);
  EXPECT_EQ(out.substr(0, space) + "\r\n", out.substr(space + 1)) << "live count equals the recount";
}

}  // namespace test
