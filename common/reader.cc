#include "common/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/failure.h"
#include "common/os_error.h"

namespace common {
namespace {

// Only the first 32 characters of a number token count.
constexpr size_t kTokenLength = 32;

inline bool IsBlank(uint8_t c) { return c <= 32; }

inline int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the whole of fd into data. Returns 0 or the errno of a failed read.
int ReadAll(int fd, std::vector<uint8_t>& data) {
  struct stat info;
  size_t expected = 0;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    expected = static_cast<size_t>(info.st_size);
  }
  data.resize(expected + 1);  // one spare byte shows the end in one read
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2 + 4096);
    ssize_t got = read(fd, data.data() + used, data.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      data.resize(used);
      return errno;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  data.resize(used);
  return 0;
}

}  // namespace

bool ParseNumber(const uint8_t* text, size_t length, int32_t* value) {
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

TextReader::~TextReader() = default;

void TextReader::Open(const char* name) {
  data_.clear();
  pos_ = 0;
  open_ = false;
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetPendingFailure(FailureFromErrno(errno, FileOperation::kOpen));
    return;
  }
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    SetPendingFailure(FailureFromErrno(EISDIR, FileOperation::kOpen));
    return;
  }
  int err = ReadAll(fd, data_);
  close(fd);
  open_ = true;
  if (err != 0) SetPendingFailure(FailureFromErrno(err, FileOperation::kRead));
}

int32_t TextReader::ReadInteger() {
  if (PendingFailure() != 0) return 0;
  const size_t size = data_.size();
  const uint8_t* data = data_.data();
  while (pos_ < size && IsBlank(data[pos_]) && data[pos_] != kEndMark) ++pos_;
  if (AtEndMark()) return 0;
  size_t start = pos_;
  size_t counted;
  if (IsStrict()) {
    while (pos_ < size && !IsBlank(data[pos_])) ++pos_;
    counted = pos_ - start < kTokenLength ? pos_ - start : kTokenLength;
  } else {
    while (pos_ < size && !IsBlank(data[pos_]) && pos_ - start < kTokenLength) {
      ++pos_;
    }
    counted = pos_ - start;
  }
  int32_t value = 0;
  if (!ParseNumber(data + start, counted, &value)) {
    SetPendingFailure(kFailureInvalidNumber);
    return 0;
  }
  return value;
}

uint8_t TextReader::ReadChar() {
  if (PendingFailure() != 0 || pos_ >= data_.size()) return kEndMark;
  return data_[pos_++];
}

std::string TextReader::ReadString(int maxLength) {
  std::string text;
  if (PendingFailure() != 0) return text;
  size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength) : 0;
  size_t start = pos_;
  while (pos_ - start < limit && !AtEndMark() && data_[pos_] != kCR) ++pos_;
  text.assign(reinterpret_cast<const char*>(data_.data()) + start, pos_ - start);
  return text;
}

bool TextReader::SeekLineEnd() {
  if (PendingFailure() != 0) return false;
  while (!AtEndMark() && IsBlank(data_[pos_]) && data_[pos_] != kCR) ++pos_;
  return AtEndMark() || data_[pos_] == kCR;
}

void TextReader::SkipLine() {
  if (PendingFailure() != 0) return;
  while (!AtEndMark()) {
    if (data_[pos_++] == kCR) {
      if (pos_ < data_.size() && data_[pos_] == kLF) ++pos_;
      return;
    }
  }
}

void TextReader::Close() {
  if (!open_) {
    SetPendingFailure(kFailureFileNotOpen);
    return;
  }
  open_ = false;
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
}

}  // namespace common
