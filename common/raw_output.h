// The building block of every number in an output, which stands on nothing
// else of common/: an integer as decimal text. It allocates nothing, so a
// program with no memory left can still report and explain its stop with
// it. (The full write of bytes is the file layer's WriteFully,
// common/file_io.h.)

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

}  // namespace common

#endif  // COMMON_RAW_OUTPUT_H_
