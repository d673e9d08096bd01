/*
 * Builds a line in a fixed array: the Add calls copy through Put, which drops what no longer fits,
 * so length_ never exceeds Capacity - 1. The last place thus stays free for the ending that
 * WriteTo or Text puts there.
 */
#include "common/message_line.h"

#include "common/failure.h"
#include "common/os_error.h"
#include "common/program_name.h"
#include "common/writer.h"

namespace common {

MessageLine::MessageLine() {
  Add(ProgramName());
  Add(": ");
}

void MessageLine::Put(char c) {
  // One place stays free for the LF.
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
  // The ending is not counted in length_, so a line that is not full can still grow after WriteTo
  // or Text. A full line has length_ 1023, and its LF takes the last place.
  text_[length_] = '\n';
  WriteAll(fd, text_, length_ + 1);
}

const char* MessageLine::Text() {
  text_[length_] = '\0';
  return text_;
}

}  // namespace common
