#include "callcost/fields.h"

#include "common/arith.h"
#include "common/reader.h"

namespace callcost {

std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

int32_t TextToInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int32_t value = 0;
  const auto* rest = reinterpret_cast<const uint8_t*>(text.data()) + i;
  if (!common::ConvertNumber(rest, text.size() - i, &value)) return 0;
  return value;
}

int16_t ParseClock(std::string_view text) {
  // Two characters each, so both parts lie in -9..99: the narrowing never
  // fails and the sum never wraps.
  int16_t hours = common::Narrow16(TextToInteger(Columns(text, 1, 2)));
  int16_t minutes = common::Narrow16(TextToInteger(Columns(text, 4, 5)));
  return common::Add16(common::Mul16(hours, 60), minutes);
}

}  // namespace callcost
