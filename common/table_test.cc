#include "common/table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "common/failure.h"
#include "testing/in_process.h"

namespace common {
namespace {

struct Record {
  int16_t a;
  int16_t b;
};

using Records = Table<Record, 1, 5>;
using Degrees = Table<int16_t, 0, 3>;

// The report RunError 201 gives for a stop at line of this file.
std::string ReportAt(unsigned line) {
  char location[10];
  FormatLocation(SourcePlace(__FILE__, line), location);
  return std::string("Runtime error 201 at ") + location + ".\r\n";
}

TEST(Table, EveryPositionHasItsOwnEntry) {
  Records records{};
  // Entry p holds p and -p, so positions that shared an entry or swapped fields would show.
  for (int32_t p = 1; p <= 5; ++p) records.At(p) = {static_cast<int16_t>(p), static_cast<int16_t>(-p)};
  const Records& view = records;
  for (int32_t p = 1; p <= 5; ++p) {
    EXPECT_EQ(view.At(p).a, p);
    EXPECT_EQ(view.At(p).b, -p);
  }
  Degrees degrees{};
  for (int32_t d = 0; d <= 3; ++d) degrees.At(d) = static_cast<int16_t>(10 * d);
  EXPECT_EQ(degrees.At(0), 0);
  EXPECT_EQ(degrees.At(3), 30);
}

TEST(Table, StrictStopsWith201AtTheCallersPlace) {
  for (int32_t p : {0, 6, -1, INT32_MIN, INT32_MAX}) {
    unsigned line = 0;
    test::ProgramResult store = test::RunInProcess(
        [&] {
          Records records{};
          line = __LINE__; records.At(p).a = 1;
          ExitProgram(0);
        },
        FailureMode::Strict);
    EXPECT_EQ(store.status, 201) << p;
    EXPECT_EQ(store.console, ReportAt(line)) << p;
  }
  for (int32_t d : {-1, 4}) {
    unsigned line = 0;
    test::ProgramResult load = test::RunInProcess(
        [&] {
          const Degrees degrees{};
          line = __LINE__; int16_t value = degrees.At(d);
          ExitProgram(value);
        },
        FailureMode::Strict);
    EXPECT_EQ(load.status, 201) << d;
    EXPECT_EQ(load.console, ReportAt(line)) << d;
  }
}

// A routine over a table that hands its caller's place on to At.
int16_t FirstField(Records& records, int32_t p, SourcePlace where = SourcePlace()) {
  return records.At(p, where).a;
}

TEST(Table, PlaceHandedOnNamesTheOuterCaller) {
  unsigned line = 0;
  test::ProgramResult result = test::RunInProcess(
      [&] {
        Records records{};
        line = __LINE__; FirstField(records, 7);
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(result.console, ReportAt(line));
}

TEST(Table, LenientNeverTouchesTheEntriesOutsideTheRange) {
  Records records{};
  Degrees degrees{};
  test::ProgramResult result = test::RunInProcess(
      [&] {
        for (int32_t p = 1; p <= 5; ++p) records.At(p) = {7, 7};
        for (int32_t d = 0; d <= 3; ++d) degrees.At(d) = 7;
        for (int32_t p : {0, 6, -1, INT32_MIN, INT32_MAX}) {
          records.At(p) = {99, 99};
          // A load outside yields T{}, whatever was stored outside before.
          EXPECT_EQ(records.At(p).a, 0) << p;
          EXPECT_EQ(std::as_const(records).At(p).b, 0) << p;
        }
        degrees.At(-1) = 99;
        degrees.At(4) += 5;
        EXPECT_EQ(degrees.At(4), 0);
        ExitProgram(0);
      },
      FailureMode::Lenient);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, "");
  for (int32_t p = 1; p <= 5; ++p) {
    EXPECT_EQ(records.At(p).a, 7) << p;
    EXPECT_EQ(records.At(p).b, 7) << p;
  }
  for (int32_t d = 0; d <= 3; ++d) EXPECT_EQ(degrees.At(d), 7) << d;
}

TEST(TableView, SameRulesOverAPlainArray) {
  // Guards around the array show that nothing outside it is touched.
  struct {
    Record before;
    Record entries[3];
    Record after;
  } held{};
  TableView<Record, 1, 3> view(held.entries);
  view.At(1).a = 1;
  view.At(3).a = 3;
  EXPECT_EQ(held.entries[0].a, 1);
  EXPECT_EQ(held.entries[2].a, 3);

  test::ProgramResult lenient = test::RunInProcess(
      [&] {
        view.At(0) = {9, 9};
        view.At(4) = {9, 9};
        EXPECT_EQ(view.At(4).a, 0);
        ExitProgram(0);
      },
      FailureMode::Lenient);
  EXPECT_EQ(lenient.status, 0);
  EXPECT_EQ(held.before.a, 0);
  EXPECT_EQ(held.after.a, 0);
  EXPECT_EQ(held.entries[0].a, 1);
  EXPECT_EQ(held.entries[2].a, 3);

  unsigned line = 0;
  test::ProgramResult strict = test::RunInProcess(
      [&] {
        line = __LINE__; view.At(4).a = 1;
        ExitProgram(0);
      },
      FailureMode::Strict);
  EXPECT_EQ(strict.status, 201);
  EXPECT_EQ(strict.console, ReportAt(line));
  EXPECT_EQ(held.after.a, 0);
}

}  // namespace
}  // namespace common
