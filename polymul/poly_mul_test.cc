#include "polymul/poly_mul.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace polymul {
namespace {

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunPolyMul, EachRunInOneProcessStartsClean) {
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(
      dir, RunPolyMul,
      {{"two terms by three", "5x3 + 2x - 7\r\nx - 1\r\n", "5x4-5x3+2x2-9x+7\r\n"},
       {"one line", "x\r\n", "x\r\n"}},
      {{"stop on x41", "x2+1\r\nx41\r\n", 201}, {"stop on x*x", "x2+1\r\nx*x\r\n", 106}});
}

}  // namespace
}  // namespace polymul
