#include "termite/pace_option.h"

#include <cstring>

#include "common/file_io.h"
#include "common/message_line.h"

namespace termite {

const char PaceUsage[] = "[--steps-per-second=N]";
const char PaceHelpLines[] =
    "      --steps-per-second=N\n"
    "                 run at most N steps a second (N from 1 to 1000000000),\n"
    "                 to watch the run; the result is the same as without\n";

namespace {

// The range as the usage errors say it.
constexpr char RangeText[] = "a whole number from 1 to 1000000000";

// The value of text as a whole number within the range, or -1.
int64_t StepsPerSecondOf(const char* text) {
  if (*text == '\0') return -1;
  int64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
    if (value > MaxStepsPerSecond) return -1;
  }
  return value >= MinStepsPerSecond ? value : -1;
}

// text in double quotes, with every byte that is not printable ASCII, the
// quote and the backslash as \xHH, so that the message stays one line.
std::string Quoted(const char* text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < 32 || byte >= 127 || byte == '"' || byte == '\\') {
      out += "\\x";
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + "\"";
}

}  // namespace

bool ReadPaceOption(int argc, const char* const* argv, Pace* pace, std::string* why) {
  const size_t nameLength = std::strlen(StepsPerSecondOption);
  bool given = false;
  *pace = Pace();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) break;
    if (std::strncmp(arg, StepsPerSecondOption, nameLength) != 0) continue;
    const char* rest = arg + nameLength;
    if (*rest != '\0' && *rest != '=') continue;  // another option's name
    if (given) {
      *why = std::string(StepsPerSecondOption) + " is given twice; give it once, with " + RangeText;
      return false;
    }
    given = true;
    if (*rest == '\0') {
      *why = std::string(StepsPerSecondOption) + " needs a value: " + StepsPerSecondOption +
             "=N, with N " + RangeText;
      return false;
    }
    const int64_t value = StepsPerSecondOf(rest + 1);
    if (value < 0) {
      *why = std::string(StepsPerSecondOption) + "=" + Quoted(rest + 1) + ": the value is not " +
             RangeText;
      return false;
    }
    *pace = Pace(value);
  }
  return true;
}

Pace PaceFromCommandLine(int argc, const char* const* argv) {
  Pace pace;
  std::string why;
  if (ReadPaceOption(argc, argv, &pace, &why)) return pace;
  common::MessageLine line;
  line.Add(why.c_str());
  line.WriteTo(2);
  common::EndProcess(UsageStatus);
}

}  // namespace termite
