#include "common/failure.h"
#include "maxsegment/max_segment.h"

int main() {
  common::StartProgram(common::FailureMode::kStrict);
  maxsegment::RunMaxSegment();
}
