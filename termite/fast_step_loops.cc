// The fast path of the termite world's runs (declared in
// termite/fast_step_loops.h): hand-tuned step loops for runs without a
// listener, the lone termite's loop with its inline assembly and the
// portable selections beside it, the many-termite loop, and the watch for
// a return that skips whole periods.

#include "termite/fast_step_loops.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "common/signals.h"
#include "termite/world_detail.h"

namespace termite {
namespace {

using detail::Border;
using detail::Stride;
using detail::PlaceChange;
using detail::WrapPlace;

// The fast path. A termite without listener is one 32-bit word, a Walker:
// the table index of the cell its next move lands on in the low 16 bits
// and its heading in the top two. A move loads the cell, flips it and adds
// one table entry to the word, which both turns the heading (the top bits
// wrap around) and advances the index to the next cell ahead; with many
// termites it also counts the cells cleared in bits 16 to 28, which the
// step loop collects every few thousand steps. Any entry other than 0 or 1
// (the border, or the start mark of a watched run) takes the rare path,
// which wraps the index and tells the watch.
//
// A lone termite waits on each load before it knows where the next one is,
// so its loop (RunLoneWalker) reads two moves ahead and the states it
// loads only select among cells already read.
//
// The plain path is TermiteWorld::RunStep (world.cc): x, y and a listener
// call per move.
using Walker = uint32_t;

constexpr int HeadingShift = 30;
constexpr Walker PlaceBits = 0xFFFF;
constexpr int ClearedShift = 16;
constexpr Walker ClearedBits = Walker{0x1FFF} << ClearedShift;
// The most steps between two collections of the cleared counts.
constexpr int32_t MaxCountedSteps = 0x1FFF;

constexpr Walker MakeWalker(uint32_t target, uint32_t heading) {
  return target | (heading << HeadingShift);
}
constexpr uint32_t TargetOf(Walker walker) { return walker & PlaceBits; }
constexpr uint32_t HeadingOf(Walker walker) { return walker >> HeadingShift; }

// What a walker adds to itself after landing, for its heading and the
// landed cell's state before the flip (entry heading * 2 + old state): the
// turn (in the top bits, modulo 4) and the index change of the next advance.
struct AfterFlipTable {
  Walker add[8];
};
constexpr AfterFlipTable MakeAfterFlipTable(bool countCleared) {
  AfterFlipTable table{};
  for (uint32_t heading = 0; heading < 4; ++heading) {
    for (uint8_t old = 0; old < 2; ++old) {
      const Heading turned = TurnAfterFlip(static_cast<Heading>(heading), old ^ 1);
      table.add[heading * 2 + old] =
          PlaceChange(turned) + (((turned - heading) & 3u) << HeadingShift) +
          (countCleared ? Walker{old} << ClearedShift : 0);
    }
  }
  return table;
}
constexpr AfterFlipTable AfterFlip = MakeAfterFlipTable(false);
constexpr AfterFlipTable AfterFlipCounting = MakeAfterFlipTable(true);

// The table index of heading * 2 + old; bit 29 of a walker is always 0.
inline uint32_t AfterFlipIndex(Walker walker, uint32_t old) {
  return (walker >> (HeadingShift - 1)) | old;
}

// While a run watches for a return, the cell on which the first walker
// landed in the first step carries this mark beside its state, so that
// landing there takes the same rare path as landing on the border and the
// common path carries no test of its own.
constexpr uint8_t StartMark = 0x40;

// The rare path of a landing: wraps a walker whose target is a border
// entry and calls onMark() on the start mark. Returns the landed cell's
// entry; *walker then holds the real target. REQUIRES: entry > 1.
template <class OnMark>
inline uint32_t RareLanding(Walker* walker, uint32_t entry, const uint8_t* cells, int16_t side,
                            OnMark onMark) {
  if ((entry & Border) != 0) {
    const uint32_t target = WrapPlace(TargetOf(*walker), side);
    *walker = target | (*walker & ~PlaceBits);
    entry = cells[target];
  }
  if ((entry & StartMark) != 0) onMark();
  return entry;
}

// One move of walker: land, flip, turn, advance. Returns the landed cell's
// state before the flip (1 when the move cleared it).
// REQUIRES: the walker's target lies next to a cell or on one.
template <class OnMark>
inline uint32_t MoveWalker(Walker* walker, uint8_t* cells, int16_t side, OnMark onMark) {
  Walker w = *walker;
  uint32_t target = TargetOf(w);
  uint32_t entry = cells[target];
  uint32_t old = entry;
  if (entry > 1) [[unlikely]] {
    entry = RareLanding(&w, entry, cells, side, onMark);
    target = TargetOf(w);
    old = entry & 1;
  }
  cells[target] ^= 1;
  *walker = w + AfterFlip.add[AfterFlipIndex(w, old)];
  return old;
}

// The lone walker's selections. XorSelect sets *c to *c ^ a and, when the
// result is not 0, replaces each *to by its from. On x86-64 the flags of
// the xor drive conditional moves; elsewhere (and with
// TERMITE_PORTABLE_SELECT, which the tests build too) masks do the same.
// Neither branches: no branch could predict the turns.
// REQUIRES: *c ^ a is 0 or 1.
#if defined(__x86_64__) && !defined(TERMITE_PORTABLE_SELECT)
inline void XorSelect(uint32_t* c, uint32_t a, uint8_t* fromT, uint8_t** toT, uint32_t fromV,
                      uint32_t* toV) {
  asm("xor %[a], %[c]\n\t"
      "cmovnz %[fromT], %[toT]\n\t"
      "cmovnz %[fromV], %[toV]"
      : [c] "+r"(*c), [toT] "+r"(*toT), [toV] "+r"(*toV)
      : [a] "r"(a), [fromT] "r"(fromT), [fromV] "r"(fromV)
      : "cc");
}
inline void XorSelect(uint32_t* c, uint32_t a, uint8_t* fromT, uint8_t** toT, uint32_t fromV,
                      uint32_t* toV, uint32_t fromN, uint32_t* toN, uint32_t fromS,
                      uint32_t* toS) {
  asm("xor %[a], %[c]\n\t"
      "cmovnz %[fromT], %[toT]\n\t"
      "cmovnz %[fromV], %[toV]\n\t"
      "cmovnz %[fromN], %[toN]\n\t"
      "cmovnz %[fromS], %[toS]"
      : [c] "+r"(*c), [toT] "+r"(*toT), [toV] "+r"(*toV), [toN] "+r"(*toN), [toS] "+r"(*toS)
      : [a] "r"(a), [fromT] "r"(fromT), [fromV] "r"(fromV), [fromN] "r"(fromN),
        [fromS] "r"(fromS)
      : "cc");
}
#else
inline void XorSelect(uint32_t* c, uint32_t a, uint8_t* fromT, uint8_t** toT, uint32_t fromV,
                      uint32_t* toV) {
  *c ^= a;
  const uint32_t mask = 0u - *c;
  // The pointer is chosen by its offset, so no pointer is made from an integer.
  *toT += (fromT - *toT) & -static_cast<intptr_t>(*c);
  *toV ^= (*toV ^ fromV) & mask;
}
inline void XorSelect(uint32_t* c, uint32_t a, uint8_t* fromT, uint8_t** toT, uint32_t fromV,
                      uint32_t* toV, uint32_t fromN, uint32_t* toN, uint32_t fromS,
                      uint32_t* toS) {
  XorSelect(c, a, fromT, toT, fromV, toV);
  const uint32_t mask = 0u - *c;
  *toN ^= (*toN ^ fromN) & mask;
  *toS ^= (*toS ^ fromS) & mask;
}
#endif

// A piece of a run: out of line in WebAssembly, inline elsewhere. An
// engine that compiles WebAssembly in tiers (V8: a quick first form, the
// optimized one later) swaps in the optimized code of a function only when
// the function is entered again, never within a running call; a run spends
// its time in these pieces, each of a few thousand steps (the many-termite
// loop) or up to a report (the lone termite's), so kept out of line they
// run in the optimized code from the first or second piece on. Inline, as
// native builds keep them, the whole run is one call: the run loop and the
// steps compile as one function, with no call between the pieces. (The
// link keeps them out of line too: CMakeLists.txt.)
#if defined(__EMSCRIPTEN__)
#define PIECE_OF_RUN [[gnu::noinline]]
#else
#define PIECE_OF_RUN
#endif

// Runs the lone walker from step *done while *done < stopAt and returns
// how many moves cleared their cell; onMark may lower stopAt, and sees in
// *done the step being moved.
//
// A lone termite waits on each load before it knows where the next one is,
// so this loop reads two moves ahead. It runs in rounds of two moves from a
// cell t that a north or south move reached: the first move goes west or
// east (t -+ Stride), the second north or south (-+ 1 more). As soon as t
// is known the round reads the six cells these two moves can land on; the
// states of t and of the first cell then only select among them (see west
// and north below). None of the six is t, and the first move's cell is
// none of the four the second may land on, so the round's own flips change
// no value it read. A border entry or the start mark stops the round before
// a value read across it is used. MoveWalker, the plain path beside it,
// takes that move, a move after a west or east arrival and the last move of
// an odd count (on side 1, every move).
template <class OnMark>
PIECE_OF_RUN int32_t RunLoneWalker(Walker* walker, uint8_t* cells, int16_t side, int32_t* done,
                      const int32_t& stopAt, OnMark onMark) {
  int32_t d = *done;
  int32_t cleared = 0;
  while (d < stopAt) {
    const int32_t stop = stopAt;
    const uint32_t heading = HeadingOf(*walker);
    if ((heading & 1) == 0 && stop - d >= 2) {
      uint8_t* t = cells + TargetOf(*walker);
      uint32_t old = *t;
      uint32_t north = heading == North;
      uint32_t h = North + 4;  // until a round stops halfway
      int32_t rounds = (stop - d) / 2;
      for (; rounds > 0; --rounds) {
        const uint32_t atW = t[-Stride], atE = t[Stride];
        const uint32_t atWN = t[-Stride - 1], atWS = t[-Stride + 1];
        const uint32_t atEN = t[Stride - 1], atES = t[Stride + 1];
        if (old > 1) [[unlikely]] break;
        uint8_t* const first = t;
        const uint32_t firstOld = old;
        cleared += static_cast<int32_t>(old);
        // Heading north, a clear cell (old 0) turns left to west and a set
        // one right to east; heading south the other way round: west when
        // north ^ old is 1.
        uint32_t west = north;
        uint8_t* second = t + Stride;
        uint32_t secondOld = atE, atN = atEN, atS = atES;
        XorSelect(&west, old, t - Stride, &second, atW, &secondOld, atWN, &atN, atWS, &atS);
        if (secondOld > 1) [[unlikely]] {
          *first = static_cast<uint8_t>(firstOld ^ 1);
          t = second;
          h = west ? West : East;
          ++d;
          break;
        }
        cleared += static_cast<int32_t>(secondOld);
        // Heading west, a clear cell turns left to south and a set one
        // right to north; heading east the other way round: north when
        // west ^ 1 ^ secondOld is 1.
        north = west ^ 1;
        t = second + 1;
        old = atS;
        XorSelect(&north, secondOld, second - 1, &t, atN, &old);
        // The two flips go last: stored before the selections, they made
        // the loop a fifth slower (AMD Zen 3).
        *first = static_cast<uint8_t>(firstOld ^ 1);
        *second = static_cast<uint8_t>(secondOld ^ 1);
        d += 2;
      }
      if (h > West) h = north ? North : South;
      *walker = MakeWalker(static_cast<uint32_t>(t - cells), h);
    }
    if (d < stop) {
      // The border, the start mark, a west or east arrival or a last move.
      *done = d;
      cleared += static_cast<int32_t>(MoveWalker(walker, cells, side, onMark));
      ++d;
    }
  }
  *done = d;
  return cleared;
}

// Runs the walkers, moves of them, from step *done while *done < stopAt;
// onMark may lower stopAt, and sees in *done the step being moved. Each
// walker counts the cells it cleared in its ClearedBits.
// REQUIRES: stopAt - *done <= MaxCountedSteps, and the counts were
// collected since.
template <class OnMark>
PIECE_OF_RUN void RunManyWalkers(Walker* walkers, int moves, uint8_t* cells, int16_t side,
                                 int32_t* done, const int32_t& stopAt, OnMark onMark) {
  int32_t& d = *done;
  // The moves of MoveWalker, with the flip made through a second copy of
  // the table's address that the compiler cannot tell from the first: it
  // then flips the cell in memory with one instruction (an xor to memory
  // on x86-64) instead of three, and the loop runs some 6 % faster.
  uint8_t* flips = cells;
  asm("" : "+r"(flips));
  for (; d < stopAt; ++d) {
#pragma GCC unroll 4
    for (int i = 0; i < moves; ++i) {
      Walker w = walkers[i];
      uint32_t target = TargetOf(w);
      uint32_t old = cells[target];
      if (old > 1) [[unlikely]] {
        old = RareLanding(&w, old, cells, side, onMark) & 1;
        target = TargetOf(w);
      }
      flips[target] ^= 1;
      walkers[i] = w + AfterFlipCounting.add[AfterFlipIndex(w, old)];
    }
  }
}

// The summary of the state a watched run started from, tested after a
// step in which a walker landed on the start mark: the net change since
// the start is 0 and the first walker is as it was.
struct Summary {
  int32_t net;
  Walker first;
};

// The whole state a watched run started from.
struct StartState {
  Walker walkers[MaxTermites];
  uint8_t cells[detail::TableSize];
};

// Whether walkers and the cells of the square equal those of start.
bool SameState(const StartState& start, const Walker* walkers, int moves,
               const uint8_t* cells, int16_t side) {
  if (std::memcmp(walkers, start.walkers, sizeof(Walker) * static_cast<size_t>(moves)) != 0) {
    return false;
  }
  for (int x = 1; x <= side; ++x) {
    const int row = detail::Place(x, 1);
    if (std::memcmp(cells + row, start.cells + row, static_cast<size_t>(side)) != 0) {
      return false;
    }
  }
  return true;
}

// The moves between two calls of RunWatcher::StepsDone, about.
constexpr int32_t MovesPerReport = 1 << 22;

// Runs steps while *done < limit, adding their net change to *net, telling
// watcher every MovesPerReport moves. It stops after the first step that
// landed on the start mark and matches the summary and returns true;
// otherwise it returns false once *done reaches limit. Watched and
// unwatched runs share this one loop (an unwatched run has no mark in the
// cells), so the watch adds no code to the moves and both run the same
// machine code (it is kept out of line for that).
// REQUIRES: 1 <= moves <= MaxTermites; every walker's target lies next to
// a cell or on one.
[[gnu::noinline]] bool RunWalkers(Walker* walkers, int moves, uint8_t* cells, int16_t side,
                                  int32_t limit, int32_t count, int32_t* done, int32_t* net,
                                  const Summary& summary, RunWatcher* watcher) {
  const int32_t stepsPerReport = std::max(1, MovesPerReport / moves);
  int32_t d = *done;
  int32_t n = *net;
  int32_t nextReport = limit - d > stepsPerReport ? d + stepsPerReport : limit;
  bool matched = false;
  // A landing on the start mark ends the inner loop after the current step
  // by lowering its bound; the steps test nothing else for the watch.
  while (d < limit && !matched) {
    int32_t stopAt = nextReport;
    bool marked = false;
    auto onMark = [&] {
      marked = true;
      stopAt = d + 1;
    };
    if (moves == 1) {
      const int32_t from = d;
      const int32_t cleared = RunLoneWalker(&walkers[0], cells, side, &d, stopAt, onMark);
      n += (d - from) - 2 * cleared;
    } else {
      if (stopAt - d > MaxCountedSteps) stopAt = d + MaxCountedSteps;
      const int32_t from = d;
      RunManyWalkers(walkers, moves, cells, side, &d, stopAt, onMark);
      int32_t cleared = 0;
      for (int i = 0; i < moves; ++i) {
        cleared += static_cast<int32_t>((walkers[i] & ClearedBits) >> ClearedShift);
        walkers[i] &= ~ClearedBits;
      }
      n += moves * (d - from) - 2 * cleared;
    }
    matched = marked && n == summary.net && walkers[0] == summary.first;
    if (d == nextReport && d < limit) {
      // Where the system hands a keyboard interrupt over only when asked
      // (WebAssembly), here is where the run takes it.
      common::TakePendingInterrupt();
      if (!matched && watcher != nullptr) watcher->StepsDone(d, count);
      nextReport = limit - d > stepsPerReport ? d + stepsPerReport : limit;
    }
  }
  *done = d;
  *net = n;
  return matched;
}

}  // namespace

namespace detail {

int32_t RunFastSteps(TermiteWorld& world, int32_t count, bool watch, RunWatcher* watcher,
                     int32_t* steps) {
  TermiteGrid& grid = world.grid;
  const int16_t side = grid.side();
  int32_t done = *steps;
  int32_t net = 0;
  const int moves = world.termiteCount;
  Walker walkers[MaxTermites];
  for (int i = 0; i < moves; ++i) {
    const Termite& t = world.termites[i];
    walkers[i] = MakeWalker(Place(t.x, t.y) + PlaceChange(t.heading), t.heading);
  }
  uint8_t* cells = GridAccess::Cells(grid);
  int32_t skipped = 0;

  if (watch && done < count) {
    // The mark sits on the cell the first termite stands on after step 1,
    // where it lands again when the state comes back.
    const uint32_t markPlace = static_cast<uint32_t>(
        Place(world.termites[0].x, world.termites[0].y));
    cells[markPlace] |= StartMark;
    std::unique_ptr<StartState> start(new StartState);
    std::memcpy(start->walkers, walkers, sizeof(Walker) * static_cast<size_t>(moves));
    std::memcpy(start->cells, cells, sizeof(start->cells));
    const Summary summary = {net, walkers[0]};
    const int32_t startDone = done;
    while (RunWalkers(walkers, moves, cells, side, count, count, &done, &net, summary,
                      watcher)) {
      if (SameState(*start, walkers, moves, cells, side)) {
        // Back at the start after period steps: whole periods of the steps
        // still to run change nothing.
        const int32_t period = done - startDone;
        if (watcher != nullptr) watcher->PeriodFound(startDone, done);
        const int32_t end = done + (count - done) % period;
        skipped = count - end;
        count = end;
        break;
      }
    }
    cells[markPlace] &= 1;
  }
  RunWalkers(walkers, moves, cells, side, count, count + skipped, &done, &net, Summary{},
             watcher);

  for (int i = 0; i < moves; ++i) {
    const uint32_t heading = HeadingOf(walkers[i]);
    const uint32_t place = TargetOf(walkers[i]) - PlaceChange(heading);
    world.termites[i].x = PlaceX(place);
    world.termites[i].y = PlaceY(place);
    world.termites[i].heading = static_cast<Heading>(heading);
  }
  *steps = done;
  return net;
}

}  // namespace detail
}  // namespace termite
