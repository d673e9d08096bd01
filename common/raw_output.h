// The two building blocks of every output, which stand on nothing else of
// common/: an integer as decimal text, and the full write of bytes to a
// descriptor. Neither allocates, so a program with no memory left can
// still report and explain its stop with them.

#ifndef COMMON_RAW_OUTPUT_H_
#define COMMON_RAW_OUTPUT_H_

#include <cstddef>
#include <cstdint>

namespace common {

// The most bytes FormatInteger writes: "-" and the 19 digits of INT64_MIN.
constexpr int IntegerTextSize = 20;

// Writes value in its shortest decimal form into out (at most
// IntegerTextSize bytes) and returns the length: "-" first when negative,
// no leading zeros, "0" for 0, every digit of the most negative value.
int FormatInteger(int64_t value, char out[IntegerTextSize]);

// Writes length bytes of text to fd, again after an interrupted write and
// after a part taken. Returns false when fd takes no more, with errno
// saying why; a write that takes nothing means the medium is full and
// sets errno to ENOSPC. Async-signal-safe.
bool WriteAll(int fd, const char* text, size_t length);

}  // namespace common

#endif  // COMMON_RAW_OUTPUT_H_
