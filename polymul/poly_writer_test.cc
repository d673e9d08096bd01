#include "polymul/poly_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "common/failure.h"
#include "common/reader.h"
#include "common/writer.h"
#include "polymul/poly_reader.h"
#include "polymul/poly_testing.h"
#include "testing/in_process.h"

namespace polymul {
namespace {

// The bytes WritePolynomial puts into a fresh file for poly.
std::string Written(const Polynomial& poly) {
  test::ScratchDir dir;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        common::TextWriter writer;
        writer.Create("output.txt");
        WritePolynomial(writer, poly);
        writer.Close();
        common::ExitProgram(0);
      },
      common::FailureMode::Strict);
  EXPECT_EQ(result.status, 0) << result.console;
  return dir.Read("output.txt");
}

TEST(WritePolynomial, CompactForm) {
  const struct {
    Polynomial poly;
    const char* text;
  } cases[] = {
      {FromTerms({}), "0"},
      {FromTerms({{0, 1}}), "1"},
      {FromTerms({{0, -1}}), "-1"},
      {FromTerms({{1, 1}}), "x"},
      {FromTerms({{1, -1}}), "-x"},
      {FromTerms({{2, 1}, {1, -1}, {0, 1}}), "x2-x+1"},
      {FromTerms({{2, -2}, {0, 1}}), "-2x2+1"},
      {FromTerms({{4, 5}, {3, -5}, {2, 2}, {1, -9}, {0, 7}}), "5x4-5x3+2x2-9x+7"},
      {FromTerms({{40, 2}, {10, 1}, {0, 3}}), "2x40+x10+3"},
      {FromTerms({{1, 32767}}), "32767x"},
      {FromTerms({{0, -32768}}), "-32768"},
      {FromTerms({{3, -32768}}), "-32768x3"},
      {FromTerms({{2, -25536}}), "-25536x2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.poly), std::string(c.text) + "\r\n") << Describe(c.poly);
  }
}

TEST(WritePolynomial, ReadsBackAsTheSameTable) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> coefficient(-32768, 32767);
  std::uniform_int_distribution<int> small(-2, 2);
  std::bernoulli_distribution present(0.3);
  for (int round = 0; round < 50; ++round) {
    Polynomial poly{};
    for (int32_t degree = 0; degree <= MaxDegree; ++degree) {
      if (!present(random)) continue;
      poly.At(degree) =
          static_cast<int16_t>(round % 2 == 0 ? coefficient(random) : small(random));
    }
    const std::string text = Written(poly);
    test::ScratchDir dir;
    dir.Write("output.txt", text);
    Polynomial back{};
    test::ProgramResult result = test::RunInProcess(
        [&] {
          common::TextReader reader;
          reader.Open("output.txt");
          ReadPolynomial(reader, back);
          reader.Close();
          common::ExitProgram(0);
        },
        common::FailureMode::Strict);
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(Describe(back), Describe(poly)) << text;
  }
}

}  // namespace
}  // namespace polymul
