#include "common/reader.h"

#include <cstring>

#include "common/count_tuned.h"
#include "common/failure_state.h"
#include "common/file_io.h"
#include "common/line_end_note.h"
#include "common/os_error.h"

namespace common {
namespace {

// Only the first 32 characters of a number token count.
constexpr size_t TokenLength = 32;

// The read size of readers opened from now on.
size_t readSize = ReadBufferSize;

inline bool IsBlank(uint8_t c) { return c <= 32; }

inline int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a counted token by the number syntax (ConvertNumber); a
// token that does not follow it records failure 106 and yields 0. Flattened
// so that ConvertNumber, which other units call too, is inlined here and a
// read number costs no call (a sixth of ReadInteger's time otherwise).
[[gnu::flatten]] inline int32_t TokenValue(const uint8_t* token, size_t length) {
  int32_t value = 0;
  if (!ConvertNumber(token, length, &value)) {
    SetNumberFailure(token, length);
    return 0;
  }
  return value;
}

}  // namespace

bool ConvertNumber(const uint8_t* text, size_t length, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= length) return false;
  uint32_t magnitude = 0;
  if (text[i] == '$') {
    ++i;
    if (i >= length) return false;
    for (; i < length; ++i) {
      int digit = HexValue(text[i]);
      if (digit < 0 || magnitude > 0x0FFFFFFFu) return false;
      magnitude = magnitude * 16 + static_cast<uint32_t>(digit);
    }
  } else {
    for (; i < length; ++i) {
      uint8_t c = text[i];
      if (c < '0' || c > '9') return false;
      uint64_t next = uint64_t{magnitude} * 10 + (c - '0');
      if (next > 2147483647u) return false;
      magnitude = static_cast<uint32_t>(next);
    }
  }
  if (negative) magnitude = 0u - magnitude;
  *value = static_cast<int32_t>(magnitude);
  return true;
}

void SetReadSizeForTesting(size_t size) {
  readSize = size == 0 || size > ReadBufferSize ? ReadBufferSize : size;
}

TextReader& InputReader() {
  static TextReader reader;
  return reader;
}

TextReader::~TextReader() {
  int ignored;
  if (fd_ >= 0) CloseFile(fd_, &ignored);
  if (InputBeingRead() == this) SetInputBeingRead(nullptr);
}

void TextReader::Open(const char* name) {
  int err = 0;
  if (fd_ >= 0) CloseFile(fd_, &err);
  if (InputBeingRead() == this) SetInputBeingRead(nullptr);
  fd_ = -1;
  pos_ = end_ = noted_ = 0;
  crsBefore_ = 0;
  tailBefore_[0] = tailBefore_[1] = 0;
  ended_ = false;
  open_ = false;
  headLength_ = 0;
  std::strncpy(name_, name, sizeof name_ - 1);
  const int fd = OpenForReading(name, &err);
  if (fd < 0) {
    SetFileFailure(OpenFailure(err, name), name_, FileOperation::Open, err);
    return;
  }
  fd_ = fd;
  readSize_ = readSize;
  open_ = true;
  SetInputBeingRead(this);
  noting_ = true;
  sawLF_ = false;
  RecordInputFile(name);
}

bool TextReader::Refill() {
  NoteRead(end_);
  // The buffer is used up: its CRs and its last characters are all that
  // Line needs of it later.
  crsBefore_ += CountByte(buffer_, end_, CR);
  if (end_ >= 2) {
    tailBefore_[0] = buffer_[end_ - 2];
    tailBefore_[1] = buffer_[end_ - 1];
  } else if (end_ == 1) {
    tailBefore_[0] = tailBefore_[1];
    tailBefore_[1] = buffer_[0];
  }
  pos_ = end_ = noted_ = 0;
  if (ended_ || fd_ < 0) return false;
  int err = 0;
  const ptrdiff_t got = ReadSome(fd_, buffer_, readSize_, &err);
  if (got > 0) {
    end_ = static_cast<size_t>(got);
    for (size_t i = 0; headLength_ < sizeof head_ && i < end_; ++i) {
      head_[headLength_++] = buffer_[i];
    }
    return true;
  }
  ended_ = true;
  if (got < 0) {
    SetFileFailure(FailureFromSystemError(err, FileOperation::Read), name_, FileOperation::Read,
                   err);
  }
  return false;
}

void TextReader::NoteLineEnds(size_t limit) {
  const uint8_t* from = buffer_ + noted_;
  const size_t length = limit - noted_;
  const bool cr = std::memchr(from, CR, length) != nullptr;
  const bool lf = !sawLF_ && std::memchr(from, LF, length) != nullptr;
  noted_ = limit;
  if (cr || lf) {
    // A CR read settles it: the note is not written, so nothing more is
    // recorded for this file.
    noting_ = !cr;
    sawLF_ = sawLF_ || lf;
    RecordLineEnds(cr, lf);
  }
}

int32_t TextReader::ReadInteger() {
  if (PendingFailure() != 0) return 0;
  // The blanks in front of the token.
  const uint8_t* p = buffer_ + pos_;
  const uint8_t* e = buffer_ + end_;
  for (;;) {
    while (p < e && IsBlank(*p) && *p != EndMark) ++p;
    if (p < e) break;
    pos_ = end_;
    if (!Refill()) return 0;  // the physical end, or a failed read
    p = buffer_;
    e = buffer_ + end_;
  }
  pos_ = static_cast<size_t>(p - buffer_);
  if (*p == EndMark) {
    NoteStop();
    return 0;
  }
  // The usual token: ended by a blank or the end mark inside the buffer,
  // at most 32 characters long; the same in both modes.
  const uint8_t* const start = p;
  while (p < e && !IsBlank(*p)) ++p;
  const size_t length = static_cast<size_t>(p - start);
  if (p == e || length > TokenLength) return ReadLongToken();
  pos_ = static_cast<size_t>(p - buffer_);
  NoteStop();
  return TokenValue(start, length);
}

int32_t TextReader::ReadLongToken() {
  // Strict mode consumes all of the token and counts its first 32
  // characters; lenient mode ends it after its 32nd character. The counted
  // characters are gathered into token across refills.
  const bool strict = IsStrict();
  uint8_t token[TokenLength];
  size_t counted = 0;
  bool full = false;  // lenient mode: the token ended after its 32nd character
  for (;;) {
    const uint8_t* const start = buffer_ + pos_;
    const uint8_t* const e = buffer_ + end_;
    const uint8_t* p = start;
    const size_t room = TokenLength - counted;
    if (strict) {
      while (p < e && !IsBlank(*p)) ++p;
    } else {
      const uint8_t* const stop = static_cast<size_t>(e - p) > room ? p + room : e;
      while (p < stop && !IsBlank(*p)) ++p;
    }
    pos_ = static_cast<size_t>(p - buffer_);
    const size_t length = static_cast<size_t>(p - start);
    const size_t take = length < room ? length : room;
    std::memcpy(token + counted, start, take);
    counted += take;
    full = !strict && counted == TokenLength;
    if (p < e || full) break;
    if (!Refill()) {
      if (PendingFailure() != 0) return 0;  // a failed read ends the token
      break;
    }
  }
  // The token ended in front of a blank or the end mark, which was looked
  // at, after its 32nd character (lenient mode), or at the physical end.
  if (full) {
    NoteRead(pos_);
  } else {
    NoteStop();
  }
  return TokenValue(token, counted);
}

uint8_t TextReader::ReadChar() {
  if (PendingFailure() != 0) return EndMark;
  if (pos_ == end_ && !Refill()) return EndMark;  // the physical end, or a failed read
  const uint8_t c = buffer_[pos_++];
  NoteRead(pos_);
  return c;
}

std::string TextReader::ReadString(int maxLength) {
  std::string text;
  if (PendingFailure() != 0) return text;
  const size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength) : 0;
  for (;;) {
    const uint8_t* const start = buffer_ + pos_;
    const uint8_t* const e = buffer_ + end_;
    const size_t room = limit - text.size();
    const uint8_t* const stop = static_cast<size_t>(e - start) > room ? start + room : e;
    const uint8_t* p = start;
    while (p < stop && *p != CR && *p != EndMark) ++p;
    pos_ = static_cast<size_t>(p - buffer_);
    text.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
    if (text.size() == limit) {  // at most limit characters; the next is not looked at
      NoteRead(pos_);
      return text;
    }
    if (p < e) break;  // in front of a CR or a 26
    if (!Refill()) {
      if (PendingFailure() != 0) text.clear();  // a failed read
      return text;
    }
  }
  NoteStop();
  return text;
}

bool TextReader::SeekLineEnd() {
  if (PendingFailure() != 0) return false;
  for (;;) {
    const uint8_t* p = buffer_ + pos_;
    const uint8_t* const e = buffer_ + end_;
    while (p < e && IsBlank(*p) && *p != CR && *p != EndMark) ++p;
    pos_ = static_cast<size_t>(p - buffer_);
    if (p < e) break;
    if (!Refill()) return PendingFailure() == 0;  // the physical end, or a failed read
  }
  NoteStop();
  const uint8_t c = buffer_[pos_];
  return c == CR || c == EndMark;
}

void TextReader::SkipLine() {
  if (PendingFailure() != 0) return;
  for (;;) {
    const uint8_t* p = buffer_ + pos_;
    const uint8_t* const e = buffer_ + end_;
    while (p < e && *p != CR && *p != EndMark) ++p;
    pos_ = static_cast<size_t>(p - buffer_);
    if (p < e) break;
    if (!Refill()) return;  // the physical end, or a failed read
  }
  if (buffer_[pos_] == EndMark) {
    NoteStop();
    return;
  }
  ++pos_;  // the CR
  if (pos_ == end_ && !Refill()) return;
  if (buffer_[pos_] == LF) {
    ++pos_;
    NoteRead(pos_);
  } else {
    NoteStop();
  }
}

void TextReader::Close() {
  if (!open_) {
    SetPendingFailure(FailureFileNotOpen);
    return;
  }
  int ignored;  // a failed close of the input changes nothing that was read
  if (fd_ >= 0) CloseFile(fd_, &ignored);
  if (InputBeingRead() == this) SetInputBeingRead(nullptr);
  fd_ = -1;
  open_ = false;
  pos_ = end_ = noted_ = 0;
  ended_ = false;
}

bool TextReader::StartsWithByteOrderMark() const {
  return headLength_ == 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF;
}

uint64_t TextReader::Line() const {
  // The last two characters consumed, 0 standing for none.
  uint8_t last = tailBefore_[1];
  uint8_t before = tailBefore_[0];
  if (pos_ >= 2) {
    before = buffer_[pos_ - 2];
    last = buffer_[pos_ - 1];
  } else if (pos_ == 1) {
    before = last;
    last = buffer_[0];
  }
  uint64_t crs = crsBefore_ + CountByte(buffer_, pos_, CR);
  // A line end that was consumed last belongs to the line it ends.
  if (last == CR || (last == LF && before == CR)) --crs;
  return crs + 1;
}

}  // namespace common
