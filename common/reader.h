// TextReader: the reader of one input file. The file is read through a
// fixed buffer of ReadBufferSize bytes, refilled with read(2) whenever it
// is used up, so a reader holds the same memory whatever the size of the
// file, and endless input (a pipe, /dev/zero) is read on in flat memory.
// The buffer is part of the reader (the scanning loops address it from the
// reader itself, about 12 % faster than through a pointer), so a program
// keeps its reader off the stack: InputReader gives the one of the run,
// in static storage.
// Every operation scans forwards from the first unread character, looks at
// most at the next unread one and never seeks back; where a refill falls
// never changes what an operation yields.
//
// Scanning terms: CR (13) ends a line, and an LF directly after a CR belongs
// to that line end; any other LF is an ordinary blank. The end mark is the
// physical end of the file or a character 26; every scanning operation stops
// in front of it, and only ReadChar moves past a 26 present in the file. A
// blank is any character of code 0 to 32.
//
// While a failure is pending (common/failure_state.h) every read is silenced:
// ReadInteger yields 0, ReadChar 26, ReadString "", SeekLineEnd false, and
// SkipLine does nothing; none of them consumes anything. A read(2) that
// fails records its failure number (161 read fault for EIO, see
// common/os_error.h) at the operation that meets it, which then yields its
// silenced value; nothing more is read from the file.
//
// For the explanation of a failure (common/explanation.h) the reader can
// tell the line it stands on: it counts the CRs of each buffer as it is
// used up, so the scanning loops do nothing more, and works out the rest
// from the buffer when asked.
//
// For the line-end note (common/line_end_note.h) the reader records whether
// the part of the file it has read holds a CR and an LF. That part is every
// character consumed, and the character in front of which an operation
// stopped (the one it looked at to decide to stop); characters that were
// only loaded into the buffer do not count.
//
// For the explanation of a file saved with a UTF-8 byte-order mark, the
// reader keeps the file's first three bytes as they are loaded.

#ifndef COMMON_READER_H_
#define COMMON_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

// The end mark character.
constexpr uint8_t EndMark = 26;
constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;

// Converts text by the number syntax: an optional "+" or "-", then decimal
// digits (value at most 2147483647) or "$" and hexadecimal digits (at most
// 32 bits, a two's complement pattern). "-" negates with wrap. Returns false
// when the whole text does not follow the syntax; *value is then unchanged.
bool ConvertNumber(const uint8_t* text, size_t length, int32_t* value);

// The size of a reader's buffer, the most one read(2) asks for.
constexpr size_t ReadBufferSize = 1 << 16;

// For tests: readers opened after this call ask read(2) for at most size
// bytes at a time, so that small texts cross a refill at every position;
// 0 restores ReadBufferSize. REQUIRES: size <= ReadBufferSize.
void SetReadSizeForTesting(size_t size);

class TextReader;

// The reader of the program's input file: one for the process, in static
// storage, so that its buffer never takes room on the stack. Each Open
// starts it afresh.
TextReader& InputReader();

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens the existing file name for reading at its first character; no
  // character is read yet. On failure records the failure number (2
  // missing file, 3 missing directory on the path, 4 too many open files, 5
  // access denied or a directory, ...) and the reader stays closed.
  void Open(const char* name);

  // Reads one number token: skips blanks (line ends included) up to the end
  // mark, consumes the token up to the next blank or end mark and converts
  // its first 32 characters (lenient mode: the token ends after its 32nd
  // character). Yields 0 at the end mark; a malformed token records failure
  // 106 and yields 0.
  int32_t ReadInteger();

  // Yields the next character, whatever it is, and moves past it. At the
  // physical end of the file yields 26 and does not move.
  uint8_t ReadChar();

  // Yields at most maxLength characters from the position on, stopping in
  // front of a CR or the end mark. REQUIRES: 1 <= maxLength <= 255.
  std::string ReadString(int maxLength);

  // Consumes every blank except CR, then yields true when standing at a CR
  // or the end mark (neither consumed), false at any other character.
  bool SeekLineEnd();

  // Consumes up to and including the next CR, then one LF directly behind
  // it. Stops in front of the end mark.
  void SkipLine();

  // Ends the use of the file and closes it. On a reader that is not open
  // records 103.
  void Close();

  // True between a successful Open and its Close.
  bool IsOpen() const { return open_; }

  // The file's name as given to Open (cut to 255 characters).
  const char* name() const { return name_; }

  // The line the reader stands on: the line of the last character
  // consumed, a line end (a CR, and an LF directly behind it) counting to
  // the line it ends; 1 before anything is consumed. Lines are counted by
  // their CRs, so a file with LF line ends is all line 1. REQUIRES: IsOpen().
  uint64_t Line() const;

  // True when the file starts with the UTF-8 byte-order mark EF BB BF,
  // as far as the reader has loaded the file (with the usual buffer, the
  // first read loads all three). REQUIRES: IsOpen().
  bool StartsWithByteOrderMark() const;

 private:
  // Loads the next part of the file into the buffer. Returns false at the
  // physical end and after a failed read (whose failure it records); the
  // buffer then stays empty. REQUIRES: the buffer is used up (pos_ == end_).
  bool Refill();

  // Records, for the line-end note, the line ends among the characters
  // read up to buffer_[limit - 1]. REQUIRES: limit <= end_.
  void NoteRead(size_t limit) {
    if (noting_ && limit > noted_) NoteLineEnds(limit);
  }
  void NoteLineEnds(size_t limit);

  // ReadInteger from the first character of a token that is longer than
  // 32 characters or that the buffer's end cuts.
  int32_t ReadLongToken();

  // Notes that the operation stopped in front of buffer_[pos_] after
  // looking at it (pos_ < end_), or at the physical end.
  void NoteStop() { NoteRead(pos_ < end_ ? pos_ + 1 : pos_); }

  int fd_ = -1;
  // The buffers used up before this one: how many CRs they held, and their
  // last two characters (0 for none), the last in [1].
  uint64_t crsBefore_ = 0;
  uint8_t tailBefore_[2] = {0, 0};
  size_t pos_ = 0;       // the next unread character in buffer_
  size_t end_ = 0;       // the end of what the buffer holds
  size_t noted_ = 0;     // buffer_[0, noted_) is recorded for the note
  size_t readSize_ = ReadBufferSize;  // the most one read(2) asks for
  bool ended_ = false;   // the physical end was met, or a read failed
  bool open_ = false;
  // The note (or termite_view's word on line ends) can still be due: the
  // reading met no CR yet.
  bool noting_ = false;
  bool sawLF_ = false;
  // The file's first bytes as far as they were loaded, at most three.
  uint8_t head_[3] = {0, 0, 0};
  size_t headLength_ = 0;
  char name_[256] = {};
  uint8_t buffer_[ReadBufferSize];
};

}  // namespace common

#endif  // COMMON_READER_H_
