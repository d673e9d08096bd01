// The WebAssembly form of the console. emscripten's isatty says yes for
// every standard stream under node, a file or a pipe too; the program asks
// node itself (tty.isatty) about the descriptor that node holds for it. In
// a browser nothing is a terminal. The manual is a man page as on Linux
// (the npm package installs the pages beside the programs).

#include <emscripten.h>

#include "common/console.h"

namespace common {
namespace {

// 1 when the program's descriptor fd is a terminal of node's process.
EM_JS(int, NodeIsTerminal, (int fd), {
  if (typeof process != 'object' || typeof require != 'function') return 0;
  var stream = FS.getStream(fd);
  if (!stream || stream.nfd === undefined) return 0;
  return require('tty').isatty(stream.nfd) ? 1 : 0;
});

}  // namespace

bool IsTerminal(int fd) { return NodeIsTerminal(fd) != 0; }

bool TerminalErasesLine(int) { return true; }

std::string ManualReference(const char* program) { return std::string("man ") + program; }

}  // namespace common
