#include "maxsegment/max_segment.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "testing/in_process.h"
#include "testing/program_testing.h"

namespace maxsegment {
namespace {

// The black-box cases run each input in a fresh process; here the runs
// follow one another in one process, as in the fuzz targets, and each must
// start clean after a stopped one.
TEST(RunMaxSegment, EachRunInOneProcessStartsClean) {
  test::ScratchDir dir;
  test::ExpectEachRunStartsClean(dir, RunMaxSegment, {{"one zero", "1\r\n0\r\n", "1 1\r\n"}},
                                   {{"stop with a pending failure", "2\r\n1.5\r\n1\r\n", 106},
                                    {"stop on a number above 32767", "2\r\n1\r\n40000\r\n", 201}});
}

}  // namespace
}  // namespace maxsegment
