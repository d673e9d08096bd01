// TextWriter: the writer of one output file, and the console writer on
// standard output. Text is held in memory and written out when the buffer
// fills and at Close; a failure stop does not write out what is held. The
// buffer is taken from the heap when the writer is first opened and kept
// until the writer goes, so a writer in a routine's frame costs the stack
// only a few words; with no memory left for it the run stops with 203,
// before the file is created or truncated.
// Lines end with CR LF. While a failure is pending every write is silenced.

#ifndef COMMON_WRITER_H_
#define COMMON_WRITER_H_

#include <cstdint>
#include <string_view>

namespace common {

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  // Closes the file without writing out held text (a stopped program does
  // not complete its files).
  ~TextWriter();

  // Creates the file name, or truncates an existing one; writing starts at
  // its beginning (through a link to a missing file, the link's target is
  // created). The writer's first opening takes its buffer before the file
  // is touched. On failure records the failure number: 3 when the
  // directory that should hold the file does not exist, 4 too many open
  // files, 5 access denied or a directory, ...
  void Create(const char* name);

  // Writes value in its shortest decimal form.
  void WriteInteger(int32_t value);

  // Writes one character.
  void WriteChar(uint8_t c);

  // Writes the characters of text and nothing else.
  void WriteString(std::string_view text);

  // Writes CR LF.
  void EndLine();

  // Writes out all text still held and closes the file. Records 103 on a
  // writer that is not open, 101 when the medium took only part of the text.
  void Close();

  // True between a successful Create (or AttachConsole) and Close.
  bool IsOpen() const { return fd_ >= 0; }

  // Makes this writer the console writer on an already open descriptor.
  void AttachConsole(int fd);

  // Writes out held text without closing (used before the failure report).
  void Flush();

  // Forgets held text and detaches without closing the descriptor.
  void Discard();

 private:
  static constexpr size_t BufferSize = 1 << 16;
  void Put(const char* text, size_t length);

  // Takes the buffer from the heap unless the writer has it already.
  void TakeBuffer();

  int fd_ = -1;
  bool ownsFd_ = false;
  size_t held_ = 0;
  // The file's name as given to Create, cut to 255 characters, or
  // "standard output" for the console writer; failures name it.
  char name_[256] = {};
  char* buffer_ = nullptr;  // BufferSize bytes, owned; from the first opening
};

// The console writer, open on standard output from the start of the run.
TextWriter& Console();

}  // namespace common

#endif  // COMMON_WRITER_H_
