#include "blackbox/text_match.h"

#include <cctype>

#include "common/line_end_note.h"

namespace blackbox {

std::string WithoutReasons(const std::string& errors) {
  static const std::string Cannot = ": cannot ";
  static const std::string Failure = " (failure ";
  static const std::string Remedy = "; save it without one: ";
  std::string out;
  size_t from = 0;
  while (from < errors.size()) {
    size_t end = errors.find('\n', from);
    end = end == std::string::npos ? errors.size() : end + 1;
    std::string line = errors.substr(from, end - from);
    const size_t cannot = line.find(Cannot);
    const size_t colon =
        cannot == std::string::npos ? cannot : line.find(": ", cannot + Cannot.size());
    const size_t failure = colon == std::string::npos ? colon : line.find(Failure, colon);
    if (failure != std::string::npos) line.erase(colon + 1, failure - colon - 1);
    const size_t remedy = line.find(Remedy);
    if (remedy != std::string::npos) {
      const size_t lineEnd = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0
                                 ? 2
                                 : (line.back() == '\n' ? 1 : 0);
      const std::string ending = line.substr(line.size() - lineEnd);
      line.erase(remedy + Remedy.size());
      line += ending;
    }
    out += line;
    from = end;
  }
  return out;
}

bool TextMatches(const std::string& expected, const std::string& actual) {
  static const std::string Line = "<line>";
  static const std::string Location = "????:????";
  static const std::string Message = "<message>";
  size_t e = 0, a = 0;
  while (e < expected.size()) {
    if (expected.compare(e, Message.size(), Message) == 0) {
      if (a >= actual.size() || actual[a] == ' ') return false;
      const size_t start = a;
      while (a < actual.size() && actual[a] != '\r' && actual[a] != '\n') ++a;
      if (a == start) return false;
      e += Message.size();
      continue;
    }
    if (expected.compare(e, Line.size(), Line) == 0) {
      const size_t digits = a;
      while (a < actual.size() && std::isdigit(static_cast<unsigned char>(actual[a]))) ++a;
      if (a == digits) return false;
      e += Line.size();
      continue;
    }
    if (expected.compare(e, Location.size(), Location) == 0) {
      if (a + Location.size() > actual.size()) return false;
      for (size_t k = 0; k < Location.size(); ++k) {
        const char c = actual[a + k];
        const bool ok = k == 4 ? c == ':' : std::isxdigit(static_cast<unsigned char>(c)) &&
                                                !std::islower(static_cast<unsigned char>(c));
        if (!ok) return false;
      }
      e += Location.size();
      a += Location.size();
      continue;
    }
    if (a >= actual.size() || expected[e] != actual[a]) return false;
    ++e;
    ++a;
  }
  return a == actual.size();
}

namespace {

// text with every line that starts with "<program>: " (a message line of
// the program) ended by CR LF where it ends with an LF alone.
std::string WithCrLfMessageLines(const std::string& text, const std::string& program) {
  const std::string start = program + ": ";
  std::string out;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) {
      out += text.substr(from);
      break;
    }
    out += text.substr(from, end - from);
    const bool message = text.compare(from, start.size(), start) == 0;
    if (message && (end == from || text[end - 1] != '\r')) out += '\r';
    out += '\n';
    from = end + 1;
  }
  return out;
}

}  // namespace

std::string InCommonWords(const Target& target, const std::string& text,
                          const std::string& input, const std::string& program) {
  std::string out = text;
  if (target.windowsWords) {
    // The mend is the note's text from the file's name on, and stands in
    // termite_view's line on bad input too.
    char linuxMend[1024], windowsMend[1024];
    common::FormatLineEndMend(common::System::Linux, input.c_str(), program.c_str(), linuxMend,
                              sizeof linuxMend);
    common::FormatLineEndMend(common::System::Windows, input.c_str(), program.c_str(),
                              windowsMend, sizeof windowsMend);
    const std::string from = linuxMend, to = windowsMend;
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
      out.replace(at, from.size(), to);
    }
    out = WithCrLfMessageLines(out, program);
  }
  return InCommonReasons(target, out);
}

std::string InCommonReasons(const Target& target, const std::string& text) {
  return target.ownReasonText ? WithoutReasons(text) : text;
}

}  // namespace blackbox
