#include "termite/world.h"

#include <cstring>
#include <memory>

#include "common/arith.h"

namespace termite {
namespace {

using move_rule::PlaceChange;
using move_rule::WrapCoordinate;
using move_rule::WrapPlace;
using move_rule::kChangeX;
using move_rule::kChangeY;

constexpr int kStride = TermiteGrid::kStride;
constexpr uint8_t kBorder = TermiteGrid::kBorder;

// A termite as the step loop keeps it: the table index of its cell, its
// heading, and the index change of its next advance (that of the heading).
// Indexes are unsigned so that they address the table without widening;
// a change to a lower index wraps around 2^32 to the right entry.
struct Walker {
  uint32_t place;
  uint32_t heading;
  uint32_t change;
};

// What follows a flip, for a heading and the cell's state before the flip
// (entry heading * 2 + old state): the heading after the turn and the
// index change of the next advance. The turn is TurnAfterFlip itself; the
// table only saves the step loop from waiting on it.
struct AfterFlip {
  uint32_t change;
  uint32_t heading;
};
struct AfterFlipTable {
  AfterFlip entry[8];
};
constexpr AfterFlipTable MakeAfterFlipTable() {
  AfterFlipTable table{};
  for (uint32_t heading = 0; heading < 4; ++heading) {
    for (uint8_t old = 0; old < 2; ++old) {
      Heading turned = TurnAfterFlip(static_cast<Heading>(heading), old ^ 1);
      table.entry[heading * 2 + old] = {PlaceChange(turned), turned};
    }
  }
  return table;
}
constexpr AfterFlipTable kAfterFlip = MakeAfterFlipTable();

// While a run watches for a return, the cell on which the first walker
// started carries this mark beside its state, so that landing there takes
// the same rare path as landing on the border and the common path carries
// no test of its own.
constexpr uint8_t kStartMark = 0x40;

// One move of the move rule on a walker without listener: advance, wrap,
// flip, turn. Returns the cell's state before the flip (1 when it was
// cleared); calls onMark() when the cell carries the start mark.
// REQUIRES: the walker lies in 1..side.
template <class OnMark>
inline uint32_t MoveWalker(Walker& walker, uint8_t* cells, int16_t side, OnMark onMark) {
  uint32_t place = walker.place + walker.change;
  uint32_t entry = cells[place];
  uint32_t old = entry;
  if (entry > 1) [[unlikely]] {
    if ((entry & kBorder) != 0) {
      place = WrapPlace(place, side);
      entry = cells[place];
    }
    if ((entry & kStartMark) != 0) onMark();
    old = entry & 1;
  }
  cells[place] = static_cast<uint8_t>(entry ^ 1);
  const AfterFlip& next = kAfterFlip.entry[walker.heading * 2 + old];
  walker.place = place;
  walker.heading = next.heading;
  walker.change = next.change;
  return old;
}

// The net change of a step in which moves moves cleared cleared cells.
inline int32_t NetChange(int moves, int32_t cleared) { return moves - 2 * cleared; }

// The summary of the state a watched run started from, tested after a
// step in which a walker landed on the start mark: the net change since
// the start is 0 and the first walker stands where it started, heading the
// same way.
struct Summary {
  int32_t net;
  uint32_t place;
  uint32_t heading;
};

inline bool Matches(const Summary& summary, int32_t net, const Walker& first) {
  return net == summary.net && first.place == summary.place &&
         first.heading == summary.heading;
}

// Runs steps while *done < limit, adding their net change to *net. With
// kWatch it stops after the first step whose state matches the summary and
// returns true; otherwise it returns false once *done reaches limit.
// REQUIRES: 1 <= moves <= MaxTermites; every walker lies in 1..side.
template <bool kWatch>
bool RunWalkers(Walker* walkers, int moves, uint8_t* cells, int16_t side,
                int32_t limit, int32_t* done, int32_t* net, const Summary& summary) {
  int32_t d = *done;
  int32_t n = *net;
  bool matched = false;
  // A landing on the start mark ends the inner loop after the current step
  // by lowering its bound; the steps test nothing else for the watch.
  while (d < limit && !matched) {
    int32_t stopAt = limit;
    bool marked = false;
    auto onMark = [&] {
      if (kWatch) {
        marked = true;
        stopAt = d + 1;
      }
    };
    if (moves == 1) {
      // A lone walker stays in registers: each move waits on the one before.
      Walker w = walkers[0];
      for (; d < stopAt; ++d) n += NetChange(1, MoveWalker(w, cells, side, onMark));
      walkers[0] = w;
    } else {
      for (; d < stopAt; ++d) {
        int32_t cleared = 0;
        for (int i = 0; i < moves; ++i) {
          cleared += MoveWalker(walkers[i], cells, side, onMark);
        }
        n += NetChange(moves, cleared);
      }
    }
    matched = kWatch && marked && Matches(summary, n, walkers[0]);
  }
  *done = d;
  *net = n;
  return matched;
}

// The whole state a watched run started from.
struct StartState {
  Walker walkers[MaxTermites];
  uint8_t cells[(MaxSide + 2) * kStride];
};

// Whether walkers and the cells of the square equal those of start.
bool SameState(const StartState& start, const Walker* walkers, int moves,
               const uint8_t* cells, int16_t side) {
  for (int i = 0; i < moves; ++i) {
    if (walkers[i].place != start.walkers[i].place ||
        walkers[i].heading != start.walkers[i].heading) {
      return false;
    }
  }
  for (int x = 1; x <= side; ++x) {
    const int row = TermiteGrid::Place(x, 1);
    if (std::memcmp(cells + row, start.cells + row, static_cast<size_t>(side)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

int HeadingFromLetter(uint8_t letter) {
  switch (letter) {
    case 'N': return North;
    case 'O': return East;
    case 'S': return South;
    case 'W': return West;
    default: return -1;
  }
}

void TermiteGrid::Clear(int16_t n) {
  side_ = n;
  if (n <= 0) return;
  // Rows 0 and n + 1 are all border; rows 1..n are border, n cells, border.
  std::memset(&cells_[Place(0, 0)], kBorder, static_cast<size_t>(n) + 2);
  std::memset(&cells_[Place(n + 1, 0)], kBorder, static_cast<size_t>(n) + 2);
  for (int16_t x = 1; x <= n; ++x) {
    cells_[Place(x, 0)] = kBorder;
    std::memset(&cells_[Place(x, 1)], 0, static_cast<size_t>(n));
    cells_[Place(x, n + 1)] = kBorder;
  }
}

int32_t TermiteGrid::CountSet() const {
  int32_t count = 0;
  for (int16_t x = 1; x <= side_; ++x) {
    const uint8_t* column = &cells_[Place(x, 1)];
    for (int16_t y = 0; y < side_; ++y) count += column[y];
  }
  return count;
}

uint8_t Termite::Move(TermiteGrid& grid) {
  const int16_t side = grid.Size();
  x = WrapCoordinate(common::Add16(x, kChangeX[heading]), side);
  y = WrapCoordinate(common::Add16(y, kChangeY[heading]), side);
  uint8_t state = grid.Toggle(x, y);
  heading = TurnAfterFlip(heading, state);
  return state;
}

int32_t TermiteWorld::RunStep() {
  // The grid's listener, when there is one, through its virtual call.
  struct GridListener {
    CellListener* listener;
    void CellChanged(int16_t x, int16_t y, uint8_t state) {
      if (listener != nullptr) listener->CellChanged(x, y, state);
    }
  } told{grid.Listener()};
  return RunStepWith(told);
}

int32_t TermiteWorld::RunSteps(int32_t count) { return RunStepsFrom(count, false); }

int32_t TermiteWorld::RunStepsSkippingPeriods(int32_t count) {
  return RunStepsFrom(count, true);
}

int32_t TermiteWorld::RunStepsFrom(int32_t count, bool watch) {
  if (count <= 0 || termiteCount <= 0) return 0;
  const int16_t side = grid.Size();
  int32_t net = 0;
  int32_t done = 0;
  // A start outside 1..N comes into range with the first move's wrap; the
  // listener, when there is one, is told of every flip.
  bool inside = side >= 1;
  for (int i = 0; i < termiteCount && inside; ++i) {
    const Termite& t = termites[i];
    inside = t.x >= 1 && t.x <= side && t.y >= 1 && t.y <= side;
  }
  if (!inside || grid.Listener() != nullptr) {
    net += RunStep();
    ++done;
  }
  if (grid.Listener() != nullptr || side < 1) {
    for (; done < count; ++done) net += RunStep();
    return net;
  }

  const int moves = termiteCount;
  Walker walkers[MaxTermites];
  for (int i = 0; i < moves; ++i) {
    const Termite& t = termites[i];
    walkers[i] = {static_cast<uint32_t>(TermiteGrid::Place(t.x, t.y)), t.heading,
                  PlaceChange(t.heading)};
  }
  uint8_t* cells = grid.cells_;

  if (watch && done < count) {
    cells[walkers[0].place] |= kStartMark;
    std::unique_ptr<StartState> start(new StartState);
    std::memcpy(start->walkers, walkers, sizeof(Walker) * static_cast<size_t>(moves));
    std::memcpy(start->cells, cells, sizeof(start->cells));
    const Summary summary = {net, walkers[0].place, walkers[0].heading};
    const int32_t startDone = done;
    while (RunWalkers<true>(walkers, moves, cells, side, count, &done, &net, summary)) {
      if (SameState(*start, walkers, moves, cells, side)) {
        // Back at the start after period steps: whole periods of the steps
        // still to run change nothing.
        const int32_t period = done - startDone;
        count = done + (count - done) % period;
        break;
      }
    }
    cells[start->walkers[0].place] &= 1;
  }
  RunWalkers<false>(walkers, moves, cells, side, count, &done, &net, Summary{});

  for (int i = 0; i < moves; ++i) {
    termites[i].x = static_cast<int16_t>(walkers[i].place / kStride);
    termites[i].y = static_cast<int16_t>(walkers[i].place % kStride);
    termites[i].heading = static_cast<Heading>(walkers[i].heading);
  }
  return net;
}

}  // namespace termite
