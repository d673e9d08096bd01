#include "boxpack/box_pack.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace boxpack {
namespace {

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunBoxPack, EachRunInOneProcessStartsClean) {
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(
      dir, RunBoxPack, {{"item as high as inside", "10 10 10\r\n10 10 10\r\n6 6 6\r\n", "1\r\n"}},
      {{"stop with a pending failure", "100 60 40\r\n30 2O 12\r\n7 5 3\r\n", 106},
       {"stop in the division", "100 60 40\r\n0 20 12\r\n7 5 3\r\n", 200}});
}

}  // namespace
}  // namespace boxpack
