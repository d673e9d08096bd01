#include "common/message_line.h"

#include <string.h>

#include <atomic>

#include "common/console.h"
#include "common/file_io.h"
#include "common/os_error.h"
#include "common/program_name.h"
#include "common/raw_output.h"

namespace common {
namespace {

// The terminal's control sequence that erases from the cursor to the end
// of the line.
constexpr char EraseToLineEnd[] = "\033[K";

// Writes the n bytes to fd; a line that fd cannot take is lost, as the
// message has nowhere else to go.
void WriteBytes(int fd, const char* bytes, size_t n) {
  int err = 0;
  WriteFully(fd, bytes, n, &err);
}

}  // namespace

MessageLine::MessageLine() {
  Add(ProgramName());
  Add(": ");
}

void MessageLine::Put(char c) {
  // One place stays free for the LF (and the one beyond for a CR before it).
  if (length_ + 1 < Capacity) text_[length_++] = c;
}

MessageLine& MessageLine::Add(const char* text) {
  for (; *text != '\0'; ++text) Put(*text);
  return *this;
}

MessageLine& MessageLine::AddReason(int err) {
  char buffer[256];
  const char* text = SystemReason(err, buffer, sizeof buffer);
  if (text != nullptr) return Add(text);
  return Add("system error ").AddNumber(err);
}

MessageLine& MessageLine::AddNumber(int64_t value) {
  char text[IntegerTextSize];
  const int length = FormatInteger(value, text);
  for (int i = 0; i < length; ++i) Put(text[i]);
  return *this;
}

MessageLine& MessageLine::AddQuoted(const uint8_t* text, size_t length) {
  static const char Hex[] = "0123456789ABCDEF";
  Put('"');
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = text[i];
    switch (c) {
      case '\t': Add("\\t"); break;
      case '\r': Add("\\r"); break;
      case '\n': Add("\\n"); break;
      case '"': Add("\\\""); break;
      case '\\': Add("\\\\"); break;
      default:
        if (c >= 32 && c < 127) {
          Put(static_cast<char>(c));
        } else {
          Add("\\x");
          // The high half comes first: 0xE9 gives Hex[14] and Hex[9], written as \xE9.
          Put(Hex[c >> 4]);
          Put(Hex[c & 15]);
        }
    }
  }
  Put('"');
  return *this;
}

void MessageLine::WriteTo(int fd) {
  if (fd < 0) return;
  size_t n = length_;
  if (ThisSystem() == System::Windows) text_[n++] = '\r';
  text_[n++] = '\n';
  WriteBytes(fd, text_, n);
}

namespace {

// The length of the line last written in place, which a terminal that
// does not erase on ESC [ K (an older Windows console) has overwritten with
// spaces. Read by EraseInPlace in the interrupt handler.
std::atomic<size_t> inPlaceLength{0};
static_assert(std::atomic<size_t>::is_always_lock_free);

}  // namespace

void MessageLine::WriteInPlaceTo(int fd) {
  if (fd < 0) return;
  // One write, so that the terminal never shows the line half replaced.
  char bytes[1 + 2 * Capacity + sizeof EraseToLineEnd];
  size_t n = 0;
  bytes[n++] = '\r';
  memcpy(bytes + n, text_, length_);
  n += length_;
  if (TerminalErasesLine(fd)) {
    memcpy(bytes + n, EraseToLineEnd, sizeof EraseToLineEnd - 1);
    n += sizeof EraseToLineEnd - 1;
  } else {
    for (size_t i = length_; i < inPlaceLength.load(); ++i) bytes[n++] = ' ';
  }
  inPlaceLength.store(length_);
  WriteBytes(fd, bytes, n);
}

void MessageLine::EraseInPlace(int fd) {
  if (fd < 0) return;
  if (TerminalErasesLine(fd)) {
    static const char Erase[] = "\r\033[K";
    WriteBytes(fd, Erase, sizeof Erase - 1);
  } else {
    char bytes[Capacity + 2];
    size_t n = 0;
    bytes[n++] = '\r';
    for (size_t i = 0; i < inPlaceLength.load() && i < Capacity; ++i) bytes[n++] = ' ';
    bytes[n++] = '\r';
    WriteBytes(fd, bytes, n);
  }
  inPlaceLength.store(0);
}

const char* MessageLine::Text() {
  text_[length_] = '\0';
  return text_;
}

}  // namespace common
