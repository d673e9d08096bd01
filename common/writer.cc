#include "common/writer.h"

#include <cstring>

#include "common/failure_state.h"
#include "common/file_io.h"
#include "common/os_error.h"
#include "common/raw_output.h"

namespace common {

TextWriter::~TextWriter() {
  int ignored;
  if (ownsFd_ && fd_ >= 0) CloseFile(fd_, &ignored);
  delete[] buffer_;
}

void TextWriter::TakeBuffer() {
  // A failed allocation stops the run with 203 (StartProgram).
  if (buffer_ == nullptr) buffer_ = new char[BufferSize];
}

void TextWriter::Create(const char* name) {
  int err = 0;
  if (ownsFd_ && fd_ >= 0) CloseFile(fd_, &err);
  fd_ = -1;
  ownsFd_ = false;
  held_ = 0;
  std::strncpy(name_, name, sizeof name_ - 1);
  TakeBuffer();
  const int fd = CreateForWriting(name, &err);
  if (fd < 0) {
    SetFileFailure(FailureFromSystemError(err, FileOperation::Create), name_, FileOperation::Create,
                   err);
    return;
  }
  fd_ = fd;
  ownsFd_ = true;
}

void TextWriter::AttachConsole(int fd) {
  int ignored;
  if (ownsFd_ && fd_ >= 0) CloseFile(fd_, &ignored);
  fd_ = -1;
  ownsFd_ = false;
  held_ = 0;
  std::strncpy(name_, "standard output", sizeof name_ - 1);
  TakeBuffer();
  fd_ = fd;
}

void TextWriter::Put(const char* text, size_t length) {
  if (PendingFailure() != 0 || fd_ < 0) return;
  // A full buffer is flushed only when more text comes. With 65535 characters held, EndLine stores
  // CR, flushes, then puts LF at the start of the emptied buffer.
  while (length > 0) {
    if (held_ == BufferSize) {
      Flush();
      if (PendingFailure() != 0) return;
    }
    size_t room = BufferSize - held_;
    size_t part = length < room ? length : room;
    std::memcpy(buffer_ + held_, text, part);
    held_ += part;
    text += part;
    length -= part;
  }
}

void TextWriter::Flush() {
  int err = 0;
  if (fd_ >= 0 && held_ > 0 && !WriteFully(fd_, buffer_, held_, &err)) {
    SetFileFailure(FailureFromSystemError(err, FileOperation::Write), name_, FileOperation::Write,
                   err);
  }
  held_ = 0;
}

void TextWriter::WriteInteger(int32_t value) {
  char text[IntegerTextSize];
  Put(text, static_cast<size_t>(FormatInteger(value, text)));
}

void TextWriter::WriteChar(uint8_t c) {
  char ch = static_cast<char>(c);
  Put(&ch, 1);
}

void TextWriter::WriteString(std::string_view text) { Put(text.data(), text.size()); }

void TextWriter::EndLine() { Put("\r\n", 2); }

void TextWriter::Close() {
  if (fd_ < 0) {
    SetPendingFailure(FailureFileNotOpen);
    return;
  }
  // Held text was accepted before any failure; once a failure is pending,
  // nothing more reaches the file.
  if (PendingFailure() == 0) Flush();
  held_ = 0;
  int err = 0;
  if (ownsFd_ && !CloseFile(fd_, &err) && PendingFailure() == 0) {
    SetFileFailure(FailureFromSystemError(err, FileOperation::Close), name_, FileOperation::Close, err);
  }
  fd_ = -1;
  ownsFd_ = false;
}

void TextWriter::Discard() {
  held_ = 0;
  // An owned descriptor stays in fd_, where the destructor can still close it.
  if (!ownsFd_) fd_ = -1;
}

TextWriter& Console() {
  static TextWriter console;
  return console;
}

}  // namespace common
