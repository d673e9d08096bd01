#include "common/options.h"

#include <cstring>

#include "common/console.h"
#include "common/file_io.h"
#include "common/message_line.h"
#include "common/program_name.h"
#include "common/signals.h"

namespace common {
namespace {

// text with its lines ended as text for a person is on this system: with
// LF on Linux, with CR LF on Windows (standard output is in binary mode
// there, so nothing adds the CR on the way).
std::string WithSystemLineEnds(const std::string& text) {
  if (ThisSystem() != System::Windows) return text;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

InfoRequest FindInfoRequest(System system, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) break;
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      return InfoRequest::Help;
    }
    if (system == System::Windows && std::strcmp(arg, "/?") == 0) return InfoRequest::Help;
    if (std::strcmp(arg, "--version") == 0) return InfoRequest::Version;
  }
  return InfoRequest::None;
}

std::string HelpText(System system, const char* program, const char* summary,
                     const ProgramOptions& own) {
  const bool windows = system == System::Windows;
  std::string text = std::string("Usage: ") + program + " ";
  if (own.usage[0] != '\0') text += std::string(own.usage) + " ";
  text += windows ? "[/? | -h | --help | --version]\n" : "[-h | --help | --version]\n";
  text += summary;
  text +=
      "Every line of the input must end with CR LF (a lone LF is a blank, not a\n"
      "line end), and every line of the output file ends with CR LF.\n"
      "\n";
  text += own.lines;
  text += windows ? "  /?, -h, --help  show this help and exit\n"
                    "      --version   show the version and exit\n"
                  : "  -h, --help     show this help and exit\n"
                    "      --version  show the version and exit\n";
  text +=
      "Other arguments are ignored.\n"
      "\n";
  text += "The manual page tells the rest: " + ManualReference(program) + "\n";
  return text;
}

std::string VersionText(const char* program) {
  return std::string(program) + " (" PACKAGE_NAME ") " PACKAGE_VERSION "\n";
}

void AnswerInfoOptions(int argc, const char* const* argv, const char* summary,
                       const ProgramOptions& own) {
  const char* program = ProgramName();
  std::string text;
  switch (FindInfoRequest(ThisSystem(), argc, argv)) {
    case InfoRequest::None: return;
    case InfoRequest::Help: text = HelpText(ThisSystem(), program, summary, own); break;
    case InfoRequest::Version: text = VersionText(program); break;
  }
  text = WithSystemLineEnds(text);
  // A standard output that cannot take the text (a pipe whose reader has
  // gone, a full medium) is said on standard error; the status stays 0,
  // as for every write to the console.
  IgnoreWriteSignals();
  int err = 0;
  if (!WriteFully(1, text.data(), text.size(), &err)) {
    MessageLine line;
    line.Add("cannot write to standard output: ").AddReason(err);
    line.WriteTo(2);
  }
  EndProcess(0);
}

}  // namespace common
