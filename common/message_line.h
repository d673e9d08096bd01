// MessageLine: one line for standard error (an explanation of a failure,
// the line-end note, the viewer's word on bad input, termite_count's
// progress line), put together in a fixed array and written with the file
// layer's one full write (common/file_io.h).
// It makes no allocation, so that a program with no memory left can still
// say why it stops, and a write that fails (standard error closed, a full
// disk) is dropped without a trace: no message ever changes a run's
// standard output, status or files.
//
// Every line starts with the program's name and ": ". Text that does not
// fit is cut; the line end of a line written with WriteTo is always
// written: LF on Linux, CR LF on Windows (common/console.h's ThisSystem),
// as a text file of the system ends its lines, so that standard error sent
// to a file reads line by line in Notepad too. A line written in place (WriteInPlaceTo) has no LF: it stands on
// a terminal until the next one replaces it or EraseInPlace removes it.

#ifndef COMMON_MESSAGE_LINE_H_
#define COMMON_MESSAGE_LINE_H_

#include <cstddef>
#include <cstdint>

namespace common {

class MessageLine {
 public:
  // Starts the line with the program's name (common/program_name.h) and ": ".
  MessageLine();
  MessageLine(const MessageLine&) = delete;
  MessageLine& operator=(const MessageLine&) = delete;

  // Appends text. REQUIRES: text is not null.
  MessageLine& Add(const char* text);

  // Appends value in decimal, "-" first when negative.
  MessageLine& AddNumber(int64_t value);

  // Appends the system's own text for the error number err ("No such file
  // or directory"), or "system error N" for a number it has no text for.
  MessageLine& AddReason(int err);

  // Appends the bytes of text between double quotes; a byte outside
  // printable ASCII, a quote or a backslash is written as an escape (\t, \r,
  // \n, \", \\ or \xHH), so the line stays one line of plain text.
  MessageLine& AddQuoted(const uint8_t* text, size_t length);

  // Writes the line and the system's line end to fd; does nothing when fd
  // is negative.
  void WriteTo(int fd);

  // Writes the line in place of the one the terminal's cursor stands on:
  // a CR, the line and an erase to the end of the line, no LF; does
  // nothing when fd is negative. On a terminal that takes no ESC [ K
  // (common/console.h) spaces cover what the line before had beyond this
  // one.
  void WriteInPlaceTo(int fd);

  // Removes a line written in place on fd: a CR and an erase to the end of
  // the line (or a CR, spaces over the line and a CR); does nothing when fd
  // is negative. Async-signal-safe.
  static void EraseInPlace(int fd);

  // The text so far, without the line end, for tests.
  const char* Text();

 private:
  // Room for a file name of 255 characters and a 32-character token, each
  // fully escaped, and the words around them.
  static constexpr size_t Capacity = 1024;
  void Put(char c);

  // One more place for the CR of a CR LF.
  char text_[Capacity + 1];
  size_t length_ = 0;
};

}  // namespace common

#endif  // COMMON_MESSAGE_LINE_H_
