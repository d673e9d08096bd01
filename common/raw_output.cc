/*
 * Turns integers into decimal text and pushes bytes to a descriptor until all are taken, using
 * only the stack and write.
 */
#include "common/raw_output.h"

#include <unistd.h>

#include <cerrno>

namespace common {

int FormatInteger(int64_t value, char out[IntegerTextSize]) {
  // The magnitude is formed unsigned, so the most negative value keeps its
  // digits.
  uint64_t magnitude = static_cast<uint64_t>(value);
  int length = 0;
  if (value < 0) {
    out[length++] = '-';
    // Unsigned subtraction wraps modulo 2^64, so -5, held as 2^64 - 5, becomes 5.
    magnitude = 0u - magnitude;
  }
  char digits[IntegerTextSize];
  int count = 0;
  do {
    // Digits come out lowest first, 42 as "24", and are copied back in reverse below.
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) out[length++] = digits[--count];
  return length;
}

bool WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, text, length);
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) errno = ENOSPC;
    if (done <= 0) return false;
    text += done;
    length -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace common
