// termite_view: reads a termite world from "Termiit.in" (line 1: termite
// count, grid side N and step limit; then one line per termite: x, y and a
// direction field whose first letter after leading spaces, within its
// first three characters, is the heading N, O, S or W), opens a graphics
// window and runs the world in it, one pixel per cell, with the step count
// and the live count of set cells in a box beside the field. The run stops
// on the key q, or at the step limit, where it waits for a key. Then it
// writes the live count, a space and a recount of the set cells to
// "Termiit.out".
//
// Lenient mode: nothing read is range tested and no file failure is
// reported; a failure silences all later reading and writing, the console
// included. Input the world cannot hold (a side above 250, more than 100
// termites, termites on a side of 0 or less) and a termite line whose
// direction field holds no heading letter or another letter end the
// program with "Viga sisendandmetes!" and status 0 before the window
// opens, and one English line on standard error that names the line of
// "Termiit.in" and what is wrong there; a screen that cannot be opened
// ends it with "Graphics error:" and the screen's message, status 0. A
// "Termiit.in" that starts with the UTF-8 byte-order mark, whose bytes
// make its first number malformed and so silence the rest, gets one English
// line on standard error that says so and how to save the file without it;
// the run goes on as it would without the line.
//
// The animation runs the world in chunks of steps on its cell index, with
// no listener, and asks the keyboard and the clock once per chunk. A chunk
// is about ChunkMoves moves, a millisecond or less, so a picture is never
// late and a q is seen before the next one: the run stops at the end of the
// chunk whose poll finds it. The grid is the one record of the cells: when
// the screen has a picture due, the cells that changed since the last one
// are painted and the picture shown. A chunk ends at a multiple of 100
// steps, where the counters are drawn, or at the step limit; one that the
// keyboard cuts short (a scripted one knows at which step its next
// character comes) ends at the last multiple of 100 before that step, or at
// the step itself. So each picture shows the cells of the step it is made
// at and the counters of the last multiple of 100, or of the stop: what
// drawing every flip and the counters every 100 steps leaves on the screen.
//
// A run with a pace (termite/pace.h) takes chunks of at most a 60th of a
// second's steps, and before each the screen waits until the chunk's last
// step is due; each chunk that draws the counters also shows the picture.
// The steps, the keys read and so the result are those of the same run
// without a pace.

#include "termite/termite_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/arith.h"
#include "common/console.h"
#include "common/explanation.h"
#include "common/failure.h"
#include "common/line_end_note.h"
#include "common/message_line.h"
#include "common/program_name.h"
#include "common/raw_output.h"
#include "common/reader.h"
#include "common/writer.h"

namespace termite {
namespace {

// The counter box, and where its two counters are drawn.
constexpr int BoxLeft = 300, BoxTop = 20, BoxRight = 400, BoxBottom = 80;
constexpr int CounterX = 300, StepCountY = 40, LiveCountY = 60;
// The counters are redrawn at every multiple of this many steps.
constexpr int32_t RedrawInterval = 100;
// The characters of a direction field that count.
constexpr int DirectionFieldLength = 3;
// The key that stops the run.
constexpr uint8_t StopKey = 'q';
// The moves of a chunk, at 1 to 4 ns a move 0.3 to 1 ms.
constexpr int32_t ChunkMoves = 1 << 18;

// Starts the English line on input that cannot be run with the file and
// the line the reader stands on: "termite_view: Termiit.in:2: ".
void StartComplaint(common::MessageLine& why, const common::TextReader& input) {
  why.Add(input.name());
  if (input.IsOpen()) why.Add(":").AddNumber(static_cast<int64_t>(input.Line()));
  why.Add(": ");
}

// The message for input that cannot be run, then the end of the program.
// Behind the message, standard error gets the English line why, which
// says what is wrong, and, when what was read of the input holds an LF and
// no CR, that its lines lack CR LF and how to convert it (the strict
// programs' line-end note); a pending failure silences both.
[[noreturn]] void RejectInput(common::MessageLine& why) {
  const bool shown = common::PendingFailure() == 0;
  common::Console().WriteString("Viga sisendandmetes!");
  common::Console().EndLine();
  if (shown) {
    common::Console().Flush();  // the message comes first
    if (common::InputLacksCrLf()) {
      char mend[1024];
      common::FormatLineEndMend(common::ThisSystem(), common::InputReader().name(),
                                common::ProgramName(), mend, sizeof mend);
      why.Add("; ").Add(mend);
    }
    why.WriteTo(common::ErrorFd());
  }
  common::ExitProgram(0);
}

// The heading named by a direction field: its first character after the
// leading spaces, or -1 when there is none or it names no heading.
int HeadingOfField(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  return HeadingFromLetter(static_cast<uint8_t>(field[first]));
}

// The steps from stepCount to the next step count that is a multiple of
// RedrawInterval, the count wrapping around at its 32-bit bounds.
int32_t StepsToRedraw(int32_t stepCount) {
  const int32_t rest = stepCount % RedrawInterval;
  if (stepCount < 0) return rest == 0 ? RedrawInterval : -rest;
  const int32_t steps = RedrawInterval - rest;
  if (steps <= INT32_MAX - stepCount) return steps;
  // Past INT32_MAX the count wraps to INT32_MIN, and the first multiple
  // after it lies INT32_MIN % RedrawInterval further on.
  return INT32_MAX - stepCount + 1 - INT32_MIN % RedrawInterval;
}

// The length of the next chunk from stepCount: target steps or a little
// more, up to a multiple of RedrawInterval; no further than the step limit;
// and no further than quiet + 1 steps (the poll after quiet left out may
// find a character), ending then at the last multiple of RedrawInterval
// within them if there is one. REQUIRES: target >= 1, quiet >= 0.
int32_t ChunkSteps(int32_t stepCount, int32_t stepLimit, int32_t target, int32_t quiet) {
  const int32_t first = StepsToRedraw(stepCount);
  int64_t reach = first;
  // The multiples after the first lie RedrawInterval apart unless the count
  // wraps in between; a chunk that would wrap stops at the first.
  if (target > first && int64_t{stepCount} + target + RedrawInterval <= INT32_MAX) {
    reach = first + int64_t{target - first + RedrawInterval - 1} / RedrawInterval * RedrawInterval;
  }
  int64_t end = std::min(reach, int64_t{quiet} + 1);
  // The step count equals the limit again after this many steps; 0 stands
  // for 2^32, beyond any chunk.
  const uint32_t toLimit = static_cast<uint32_t>(stepLimit) - static_cast<uint32_t>(stepCount);
  if (toLimit != 0 && toLimit <= end) return static_cast<int32_t>(toLimit);
  if (end >= first) end = first + (end - first) / RedrawInterval * RedrawInterval;
  return static_cast<int32_t>(end);
}

// Paints the cells that changed and shows the picture.
void ShowField(ViewerState& state, graphics::Screen& screen) {
  PaintField(state.world.grid, state.shown, screen);
  screen.Show();
}

}  // namespace

void PaintField(const TermiteGrid& grid, ShownField& shown, graphics::Screen& screen) {
  const int16_t side = grid.side();
  for (int16_t x = 1; x <= side; ++x) {
    uint8_t* column = shown.cells[x - 1];
    // The rows whose cell changed, gathered without a branch per cell: in a
    // busy world about half of them change, which no processor predicts.
    int16_t changed[MaxSide];
    int count = 0;
    for (int16_t y = 1; y <= side; ++y) {
      const uint8_t cell = grid.Cell(x, y);
      changed[count] = y;
      count += cell != column[y - 1];
      column[y - 1] = cell;
    }
    for (int i = 0; i < count; ++i) {
      const int16_t y = changed[i];
      // A set cell (1) is white, a clear one (0) black.
      screen.PutPixel(x, y, static_cast<uint8_t>(column[y - 1] * graphics::White));
    }
  }
}

void ReadViewerInput(ViewerState& state) {
  common::TextReader& input = common::InputReader();
  input.Open("Termiit.in");
  const int16_t termiteCount = common::Narrow16(input.ReadInteger());
  const int16_t side = common::Narrow16(input.ReadInteger());
  state.stepLimit = input.ReadInteger();
  input.SkipLine();
  // The tables hold at most 250 x 250 cells and 100 termites, and a termite
  // needs a cell to land on.
  if (side > MaxSide || termiteCount > MaxTermites || (termiteCount >= 1 && side < 1)) {
    common::MessageLine why;
    StartComplaint(why, input);
    if (side > MaxSide) {
      why.Add("grid side ").AddNumber(side).Add(" is above ").AddNumber(MaxSide);
    } else if (termiteCount > MaxTermites) {
      why.AddNumber(termiteCount).Add(" termites, more than ").AddNumber(MaxTermites);
    } else {
      why.Add("grid side ").AddNumber(side).Add(" leaves the termites no cell");
    }
    RejectInput(why);
  }
  TermiteWorld& world = state.world;
  world.grid.MakeEmpty(side);
  world.termiteCount = 0;
  // Each termite is stored in the world's table as soon as its line has
  // been read; a start outside 1..N comes into range at its first move.
  for (int16_t i = 1; i <= termiteCount; ++i) {
    const int16_t x = common::Narrow16(input.ReadInteger());
    const int16_t y = common::Narrow16(input.ReadInteger());
    const std::string field = input.ReadString(DirectionFieldLength);
    input.SkipLine();
    const int heading = HeadingOfField(field);
    if (heading < 0) {
      common::MessageLine why;
      StartComplaint(why, input);
      why.Add("termite ").AddNumber(i).Add(": ");
      const size_t first = field.find_first_not_of(' ');
      if (first == std::string::npos) {
        why.Add("no heading letter after y");
      } else {
        why.AddQuoted(reinterpret_cast<const uint8_t*>(&field[first]), 1);
        why.Add(" is not a heading letter (N, O, S or W)");
      }
      RejectInput(why);
    }
    world.termites[i - 1] = Termite{x, y, static_cast<Heading>(heading)};
    world.termiteCount = i;
  }
  if (input.IsOpen() && input.StartsWithByteOrderMark()) {
    common::MessageLine why;
    char remedy[320];
    StartComplaint(why, input);
    why.Add("the file starts with a UTF-8 byte-order mark (EF BB BF), which makes its first ");
    why.Add("number malformed, so nothing of it is read; save it without one: ");
    common::FormatByteOrderMarkRemedy(common::ThisSystem(), input.name(), remedy, sizeof remedy);
    why.Add(remedy);
    why.WriteTo(common::ErrorFd());
  }
  input.Close();
}

void OpenGraphics(graphics::Screen& screen) {
  screen.Open(" ");
  const int result = screen.Result();
  if (result == graphics::ResultOk) return;
  common::Console().WriteString("Graphics error:");
  common::Console().WriteString(screen.Message(result));
  common::Console().EndLine();
  common::ExitProgram(0);
}

void DrawCounters(const ViewerState& state, graphics::Screen& screen) {
  char text[common::IntegerTextSize];
  screen.FillRect(BoxLeft, BoxTop, BoxRight, BoxBottom);
  screen.DrawText(CounterX, StepCountY,
                  std::string_view(text, common::FormatInteger(state.stepCount, text)));
  screen.DrawText(CounterX, LiveCountY,
                  std::string_view(text, common::FormatInteger(state.liveCount, text)));
}

void RunAnimation(ViewerState& state, graphics::Screen& screen, graphics::Keyboard& keyboard,
                  const Pace& pace) {
  state.stepCount = 0;
  state.liveCount = 0;
  state.lastKey = NoKey;
  screen.SetFillStyle(graphics::FillPattern::Empty, graphics::Black);
  // The field shows the clear grid of a freshly opened screen.
  std::memset(state.shown.cells, 0, sizeof state.shown.cells);
  TermiteWorld& world = state.world;
  world.grid.SetListener(nullptr);
  const int32_t target = ChunkMoves / std::max<int32_t>(world.termiteCount, 1);
  // A paced run: its steps done since step 1 began (64 bits, as the step
  // count wraps), on the screen's clock from here.
  Pace clock = pace;
  const bool paced = clock.paced();
  const int32_t pacedSteps = clock.ChunkSteps();
  int64_t stepsDone = 0;
  if (paced) clock.Start(screen.NowNs());
  for (;;) {
    int32_t quiet = keyboard.QuietPolls();
    if (paced) quiet = std::min(quiet, pacedSteps - 1);
    const int32_t steps = ChunkSteps(state.stepCount, state.stepLimit, target, quiet);
    if (paced) {
      // No step of the chunk is done before its last one is due.
      stepsDone += steps;
      screen.WaitUntil(clock.DueNs(stepsDone));
    }
    // One poll, after the last step of the chunk, stands for the polls of
    // its other steps.
    keyboard.SkipPolls(steps - 1);
    state.liveCount = common::Add32(state.liveCount, world.RunSteps(steps));
    state.stepCount = common::Add32(state.stepCount, steps);
    if (keyboard.CharWaiting()) state.lastKey = keyboard.ReadChar();
    const bool stop = state.lastKey == StopKey || state.stepCount == state.stepLimit;
    const bool counters = state.stepCount % RedrawInterval == 0 || stop;
    if (counters) DrawCounters(state, screen);
    if (stop) break;
    // A paced run shows every redraw of the counters.
    if (screen.PictureDue() || (paced && counters)) ShowField(state, screen);
  }
  // The last picture, which stays while the program waits and ends.
  ShowField(state, screen);
  // At the limit the last picture stays until a key is pressed; a run that
  // q ended early does not wait.
  if (state.stepCount == state.stepLimit) keyboard.ReadChar();
}

void WriteViewerResult(const ViewerState& state) {
  common::TextWriter output;
  output.Create("Termiit.out");
  output.WriteInteger(state.liveCount);
  output.WriteChar(' ');
  output.WriteInteger(state.world.grid.CountSet());
  output.EndLine();
  output.Close();
}

void RunViewer(graphics::Screen& screen, graphics::Keyboard& keyboard, const Pace& pace) {
  // The world is large (the full 250 x 250 table); it lives outside the stack.
  static ViewerState state;
  ReadViewerInput(state);
  OpenGraphics(screen);
  RunAnimation(state, screen, keyboard, pace);
  WriteViewerResult(state);
  common::ExitProgram(0);
}

}  // namespace termite
