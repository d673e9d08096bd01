// The fields of a tariff or call line. Lines are cut by column, not by
// token: a field is the text at fixed character positions, shorter or empty
// when the line ends early. A field that is not a well-formed number counts
// as 0 and is never reported.

#ifndef CALLCOST_FIELDS_H_
#define CALLCOST_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace callcost {

// The last column of a line, for a field that runs to the end of the line.
constexpr size_t LineEnd = static_cast<size_t>(-1);

// The characters of line in columns first..last, counted from 1; the part
// beyond the end of the line is left out. REQUIRES: 1 <= first.
std::string_view Columns(std::string_view line, size_t first, size_t last);

// The number in text after its leading spaces (code 32 only, a tab is not
// one), by the number syntax of the reader. 0 when nothing follows the
// spaces, when the number is malformed or too large, or when anything
// follows it, a trailing space included.
int32_t TextToInteger(std::string_view text);

// Minutes since midnight of a clock field "hh:mm": hours from characters
// 1-2, minutes from characters 4-5 (both by TextToInteger, each narrowed
// to 16 bits), hours * 60 + minutes in 16 bits. Character 3 is not looked
// at and nothing is checked against a clock: "10:75" gives 675, "8:30"
// gives 0. Results lie in -549..6039.
int16_t ParseClock(std::string_view text);

}  // namespace callcost

#endif  // CALLCOST_FIELDS_H_
