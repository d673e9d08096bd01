// The WebAssembly form of the console. emscripten's isatty says yes for
// every standard stream under node, a file or a pipe too; the program asks
// node itself (tty.isatty) about the descriptor that node holds for it. In
// the page standard error is a terminal when the page says so
// (terminal of web/contract.js): it shows the progress line in place
// and keeps the rest as written. The manual is a man page as on Linux (the
// npm package installs the pages, the page shows them).

#include <emscripten.h>

#include "common/console.h"

namespace common {
namespace {

// 1 when the program's descriptor fd is a terminal: of node's process, or
// standard error in the page.
EM_JS(int, NodeIsTerminal, (int fd), {
  if (globalThis.sevenPrograms.terminal) return fd == 2 ? 1 : 0;
  if (typeof process != 'object' || typeof require != 'function') return 0;
  var stream = FS.getStream(fd);
  if (!stream || stream.nfd === undefined) return 0;
  return require('tty').isatty(stream.nfd) ? 1 : 0;
});

}  // namespace

// Under node and in the page the programs speak as on Linux: the same
// line-end note (unix2dos, NAME(1)), the same manual names.
System ThisSystem() { return System::Linux; }

bool IsTerminal(int fd) { return NodeIsTerminal(fd) != 0; }

bool TerminalErasesLine(int) { return true; }

std::string ManualReference(const char* program) { return std::string("man ") + program; }

bool WindowsVersion(unsigned*, unsigned*, unsigned*) { return false; }

}  // namespace common
