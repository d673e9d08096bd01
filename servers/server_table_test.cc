/*
 * Tests RunEvents on random pools against AbsoluteClock, a second model that adds up 64-bit
 * moments instead of subtracting remaining times, and on chosen cases with zero, negative and
 * wrapping times. Each of these comparisons covers both counts of the result and the servers that
 * Listed finds in the table afterwards.
 */
#include "servers/server_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace servers {
namespace {

ServerTable TableOf(const std::vector<int16_t>& periods) {
  ServerTable servers{};
  for (size_t i = 0; i < periods.size(); ++i) {
    // A remaining time of 0 everywhere makes all servers due together at the first event.
    servers.At(static_cast<int32_t>(i + 1)) = {periods[i], 0};
  }
  return servers;
}

// The servers whose remaining time equals their period, numbered from 1.
std::vector<int> Listed(const ServerTable& servers, size_t count) {
  std::vector<int> listed;
  for (int32_t i = 1; i <= static_cast<int32_t>(count); ++i) {
    // With periods of at least 1 this picks out the servers due at the last event, as each later
    // event takes at least 1 off the others. A least time of 0 takes nothing off, so a server that
    // was not due can be listed too.
    if (servers.At(i).remaining == servers.At(i).period) listed.push_back(i);
  }
  return listed;
}

struct Reference {
  int jobsLeft = 0;
  int dueCount = 0;
  std::vector<int> due;
};

// The same pool handed out on an absolute clock: each server is next free
// at a moment of its own, and at each event the earliest of those moments
// comes. Only for periods of at least 1, where nothing wraps.
Reference AbsoluteClock(const std::vector<int16_t>& periods, int jobs) {
  std::vector<int64_t> freeAt(periods.size(), 0);
  Reference ref;
  while (jobs > 0) {
    int64_t now = freeAt[0];
    for (int64_t t : freeAt) now = std::min(now, t);
    // Cleared at each event, so that only the servers of the last one remain.
    ref.due.clear();
    for (size_t i = 0; i < periods.size(); ++i) {
      if (freeAt[i] == now) {
        ref.due.push_back(static_cast<int>(i + 1));
        freeAt[i] += periods[i];
        // Not checked against 0, to match RunEvents: three servers of period 2 with 4 jobs go from
        // 4 to 1 to -2.
        --jobs;
      }
    }
    ref.dueCount = static_cast<int>(ref.due.size());
  }
  ref.jobsLeft = jobs;
  return ref;
}

TEST(RunEvents, MatchesAbsoluteClock) {
  std::mt19937 random(61);
  // These ranges keep all values well inside 16 bits, as the reference requires; jobsLeft can fall
  // no lower than 1 - 12 = -11. At least one server is needed because AbsoluteClock reads
  // freeAt[0].
  std::uniform_int_distribution<int> count(1, 12);
  std::uniform_int_distribution<int> period(1, 30);
  std::uniform_int_distribution<int> jobs(1, 400);
  for (int round = 0; round < 3000; ++round) {
    std::vector<int16_t> periods(static_cast<size_t>(count(random)));
    for (int16_t& p : periods) p = static_cast<int16_t>(period(random));
    const int k = jobs(random);
    ServerTable servers = TableOf(periods);
    const EventResult result =
        RunEvents(servers, static_cast<int16_t>(periods.size()), static_cast<int16_t>(k));
    const Reference ref = AbsoluteClock(periods, k);
    ASSERT_EQ(result.dueCount, ref.dueCount) << "round " << round;
    ASSERT_EQ(Listed(servers, periods.size()), ref.due) << "round " << round;
    ASSERT_EQ(result.jobsLeft, ref.jobsLeft) << "round " << round;
  }
}

struct EventCase {
  const char* name;
  std::vector<int16_t> periods;
  int16_t jobs;
  EventResult result;
  std::vector<int> listed;
};

// In "negative period", the first event leaves times -1 and 5 and one job. The least time is then
// -1, so server 1 takes the job and server 2 moves to 5 + 1 = 6, which no longer equals its
// period.
const EventCase EventCases[] = {
    {"first event takes every server", {4, 6, 12}, 1, {-2, 3}, {1, 2, 3}},
    {"more servers due than jobs left", {2, 2, 2}, 4, {-2, 3}, {1, 2, 3}},
    {"period 0 is due at every event", {0, 5}, 3, {0, 1}, {1, 2}},
    {"negative period", {-1, 5}, 3, {0, 1}, {1}},
    // The time of server 2 wraps from 32768 to -32768 and makes it due.
    {"remaining time wraps", {-1, 32767}, 4, {0, 1}, {2}},
    {"no jobs", {0, 5, 0}, 0, {0, 0}, {1, 3}},
    {"fewer than no jobs", {0, 5}, -7, {-7, 0}, {1}},
};

TEST(RunEvents, Cases) {
  for (const EventCase& c : EventCases) {
    ServerTable servers = TableOf(c.periods);
    const EventResult result =
        RunEvents(servers, static_cast<int16_t>(c.periods.size()), c.jobs);
    EXPECT_EQ(result.jobsLeft, c.result.jobsLeft) << c.name;
    EXPECT_EQ(result.dueCount, c.result.dueCount) << c.name;
    EXPECT_EQ(Listed(servers, c.periods.size()), c.listed) << c.name;
  }
}

TEST(RunEvents, NoServersRunsNoEvent) {
  for (int16_t serverCount : {0, -1, -32768}) {
    ServerTable servers = TableOf({3});
    const EventResult result = RunEvents(servers, serverCount, 5);
    EXPECT_EQ(result.jobsLeft, 5);
    EXPECT_EQ(result.dueCount, 0);
    // Taking a job would have set this to the period, 3.
    EXPECT_EQ(servers.At(1).remaining, 0);
  }
}

}  // namespace
}  // namespace servers
