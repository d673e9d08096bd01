// TextReader: the reader of one input file. The whole file is read into
// memory at Open with few system calls; every operation then scans forwards
// from the first unread character and never seeks back.
//
// Scanning terms: CR (13) ends a line, and an LF directly after a CR belongs
// to that line end; any other LF is an ordinary blank. The end mark is the
// physical end of the file or a character 26; every scanning operation stops
// in front of it, and only ReadChar moves past a 26 present in the file. A
// blank is any character of code 0 to 32.
//
// While a failure is pending (common/failure.h) every read is silenced:
// ReadInteger yields 0, ReadChar 26, ReadString "", SeekLineEnd false, and
// SkipLine does nothing; none of them consumes anything.

#ifndef COMMON_READER_H_
#define COMMON_READER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace common {

// The end mark character.
constexpr uint8_t kEndMark = 26;
constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;

// Converts text by the number syntax: an optional "+" or "-", then decimal
// digits (value at most 2147483647) or "$" and hexadecimal digits (at most
// 32 bits, a two's complement pattern). "-" negates with wrap. Returns false
// when the whole text does not follow the syntax; *value is then unchanged.
bool ParseNumber(const uint8_t* text, size_t length, int32_t* value);

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Opens the existing file name for reading at its first character. On
  // failure records the failure number (2 missing file, 3 missing path,
  // 4 too many open files, 5 access denied or a directory, ...) and the
  // reader stays closed.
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

  // Ends the use of the file. On a reader that is not open records 103.
  void Close();

  // True between a successful Open and its Close.
  bool IsOpen() const { return open_; }

 private:
  // True when the next unread character is the end mark.
  bool AtEndMark() const {
    return pos_ >= data_.size() || data_[pos_] == kEndMark;
  }

  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  bool open_ = false;
};

}  // namespace common

#endif  // COMMON_READER_H_
