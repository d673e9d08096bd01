#include "blackbox/case_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/read_file.h"

namespace blackbox {
namespace {

// Strips blanks and tabs from both ends but "\r" from the end only, so a table saved with CR LF
// line ends reads the same as one with LF. A string of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Splits on "|" not preceded by a backslash escape.
std::vector<std::string> SplitFields(const std::string& line) {
  // Starting with one empty field keeps back() valid from the first character, and a line with n
  // separators yields n + 1 fields: "a||b" gives "a", "" and "b".
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    // An escape is copied whole, backslash included, because Unescape decodes it later. Taking
    // both characters at once also makes "\\|" an escaped backslash followed by a real separator.
    // A lone backslash at the end of the line is kept as it is, and Unescape rejects it.
    if (line[i] == '\\' && i + 1 < line.size()) {
      fields.back() += line[i];
      fields.back() += line[++i];
    } else if (line[i] == '|') {
      fields.emplace_back();
    } else {
      fields.back() += line[i];
    }
  }
  // Trimming comes before decoding, so a blank that belongs at the edge of a field has to be
  // written as \s, \t or \x20 to survive.
  for (auto& f : fields) f = Trim(f);
  return fields;
}

// Takes either case and gives 0 to 15, or -1 for any other character. The cast to unsigned char is
// needed because std::tolower is undefined for negative values, which a byte of 128 and above can
// be where char is signed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// How a set-up word takes its value: none, digits, a SIZE, a program name.
enum class Value { None, Number, Size, Name };

// Sets what a set-up word says in a RunSetup; number is its value as a
// number or size, text as written.
using Apply = void (*)(RunSetup& s, long long number, const std::string& text);

// Every set-up word, the one place where they are spelled: a word with a
// value ends in "=". Words of one group set the same thing and exclude
// each other. needs is what the word needs of the system the program runs
// on (blackbox/target.h); a case that needs what its target lacks is
// skipped, saying why.
struct SetupWord {
  const char* word;
  Value value;
  const char* group;
  unsigned needs;
  // Runs only after the value has passed its check. A word of kind None gets 0 and an empty text,
  // a Name gets 0 and the text.
  Apply apply;
};

// The words of a list written with commas between them ("a,,b" holds an
// empty word).
std::vector<std::string> SplitAtCommas(const std::string& list) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
    words.push_back(list.substr(start, comma - start));
  }
  words.push_back(list.substr(start));
  return words;
}

const SetupWord SetupWords[] = {
    {"no-input", Value::None, "input file", 0,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::None; }},
    {"input-dir", Value::None, "input file", 0,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::Directory; }},
    {"input-fifo", Value::None, "input file", NeedFifo,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::Fifo; }},
    {"input-zero", Value::None, "input file", 0,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::Zero; }},
    {"input-dangling", Value::None, "input file", 0,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::Dangling; }},
    {"input-dangling-dir", Value::None, "input file", NeedLinkIntoMissingDir,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::DanglingDir; }},
    {"input-dangling-slash", Value::None, "input file", NeedLinkIntoMissingDir,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::DanglingSlash; }},
    {"input-link-chain=", Value::Number, "input file", NeedLinkIntoMissingDir,
     [](RunSetup& s, long long n, const std::string&) {
       s.input = InputFile::LinkChain;
       s.linkChain = n;
     }},
    {"input-terminal", Value::None, "input file", NeedPty,
     [](RunSetup& s, long long, const std::string&) { s.input = InputFile::Terminal; }},
    {"example", Value::None, "example", 0,
     [](RunSetup& s, long long, const std::string&) { s.example = true; }},
    {"blanks-before=", Value::Size, "blanks-before", 0,
     [](RunSetup& s, long long n, const std::string&) { s.blanksBefore = n; }},
    {"blanks-after=", Value::Size, "blanks-after", 0,
     [](RunSetup& s, long long n, const std::string&) { s.blanksAfter = n; }},
    {"no-output", Value::None, "output file", 0,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::None; }},
    {"output-dir", Value::None, "output file", 0,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::Directory; }},
    {"output-full", Value::None, "output file", 0,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::Full; }},
    {"output-dangling", Value::None, "output file", 0,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::Dangling; }},
    {"output-dangling-dir", Value::None, "output file", NeedLinkIntoMissingDir,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::DanglingDir; }},
    {"output-fifo-reader-gone", Value::None, "output file", NeedFifo,
     [](RunSetup& s, long long, const std::string&) { s.output = OutputFile::FifoReaderGone; }},
    {"stdin-closed", Value::None, "standard input", NeedClosedStandardStreams,
     [](RunSetup& s, long long, const std::string&) { s.inputClosed = true; }},
    {"stdout-broken-pipe", Value::None, "standard output", 0,
     [](RunSetup& s, long long, const std::string&) { s.console = ConsoleStream::BrokenPipe; }},
    {"stderr-broken-pipe", Value::None, "standard error", 0,
     [](RunSetup& s, long long, const std::string&) { s.errors = ErrorStream::BrokenPipe; }},
    {"stderr-pty", Value::None, "standard error", NeedErrorPty,
     [](RunSetup& s, long long, const std::string&) { s.errors = ErrorStream::Pty; }},
    {"stderr-closed", Value::None, "standard error", NeedClosedStandardStreams,
     [](RunSetup& s, long long, const std::string&) { s.errors = ErrorStream::Closed; }},
    {"stderr-full", Value::None, "standard error", 0,
     [](RunSetup& s, long long, const std::string&) { s.errors = ErrorStream::Full; }},
    {"stderr-to-stdout", Value::None, "standard error", 0,
     [](RunSetup& s, long long, const std::string&) { s.errors = ErrorStream::IntoConsole; }},
    {"cwd-deleted", Value::None, "working directory", NeedDeletableCwd,
     [](RunSetup& s, long long, const std::string&) { s.cwdDeleted = true; }},
    {"nofile=", Value::Number, "nofile", NeedResourceLimits | NeedFaultShim,
     [](RunSetup& s, long long n, const std::string&) { s.nofile = n; }},
    {"read-eio=", Value::Number, "read-eio", NeedFaultShim,
     [](RunSetup& s, long long n, const std::string&) { s.readEio = n; }},
    {"write-cut=", Value::Number, "write-cut", NeedFaultShim,
     [](RunSetup& s, long long n, const std::string&) { s.writeCut = n; }},
    {"close-eio=", Value::Number, "close-eio", NeedFaultShim,
     [](RunSetup& s, long long n, const std::string&) { s.closeEio = n; }},
    {"create-errno=", Value::Number, "create-errno", NeedFaultShim,
     [](RunSetup& s, long long n, const std::string&) { s.createErrno = n; }},
    {"no-memory", Value::None, "no-memory", NeedFaultShim | NeedPlainAllocator,
     [](RunSetup& s, long long, const std::string&) { s.noMemory = true; }},
    {"memory=", Value::Size, "memory", NeedResourceLimits | NeedAddressSpaceRoom,
     [](RunSetup& s, long long n, const std::string&) { s.memory = n; }},
    {"stack=", Value::Size, "stack", NeedResourceLimits | NeedStackRoom,
     [](RunSetup& s, long long n, const std::string&) { s.stack = n; }},
    {"file-size-limit=", Value::Size, "file-size-limit", NeedResourceLimits,
     [](RunSetup& s, long long n, const std::string&) { s.fileSizeLimit = n; }},
    {"sigint=", Value::Number, "sigint", NeedSigint,
     [](RunSetup& s, long long n, const std::string&) { s.sigintAfter = n; }},
    {"sigint-ignored", Value::None, "sigint-ignored", NeedIgnoredSigint,
     [](RunSetup& s, long long, const std::string&) { s.sigintIgnored = true; }},
    {"feed=", Value::Number, "feed", NeedFifo,
     [](RunSetup& s, long long n, const std::string&) { s.feedAfter = n; }},
    {"only=", Value::Name, "only", 0,
     [](RunSetup& s, long long, const std::string& name) { s.only = name; }},
    {"no-display", Value::None, "display", 0,
     [](RunSetup& s, long long, const std::string&) { s.noDisplay = true; }},
    {"args=", Value::Name, "arguments", 0,
     [](RunSetup& s, long long, const std::string& list) { s.args = SplitAtCommas(list); }},
    {"also-with=", Value::Name, "second run", 0,
     [](RunSetup& s, long long, const std::string& list) { s.alsoWith = SplitAtCommas(list); }},
    {"no-progress", Value::None, "no-progress", 0,
     [](RunSetup& s, long long, const std::string&) { s.noProgress = true; }},
};

// What two set-up words need together beyond what each needs alone.
struct SetupPair {
  const char* word;
  const char* other;
  unsigned needs;
};

const SetupPair SetupPairs[] = {
    // An interrupt that the program ignores while it waits in the open of
    // a pipe that no one writes yet.
    {"sigint-ignored", "input-fifo", NeedOpenSparedByIgnoredSigint},
};

// The most bytes that one \R escape may make.
constexpr unsigned long long RepeatLimit = 1ull << 28;

// The limit of 12 digits keeps std::stoull from throwing on a number out of range. Signs are not
// digits, so negative values are refused, and so is an empty text.
bool IsDigits(const std::string& text) {
  if (text.empty() || text.size() > 12) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

// A size is digits with at most one suffix K, M or G in upper case: "64K" gives 64 * 1024 = 65536.
// A suffix alone leaves no digits and fails. On failure *size keeps its old value.
bool ParseSize(const std::string& text, unsigned long long* size) {
  std::string digits = text;
  unsigned long long unit = 1;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'K': unit = 1ull << 10; break;
      case 'M': unit = 1ull << 20; break;
      case 'G': unit = 1ull << 30; break;
      default: break;
    }
    if (unit != 1) digits.pop_back();
  }
  if (!IsDigits(digits)) return false;
  *size = std::stoull(digits) * unit;
  return true;
}

bool ParseSetup(const std::string& words, RunSetup* setup, std::string* error) {
  std::vector<std::pair<std::string, std::string>> given;  // group, word
  std::istringstream in(words);
  for (std::string w; in >> w;) {
    const SetupWord* found = nullptr;
    for (const SetupWord& known : SetupWords) {
      const bool takesValue = known.value != Value::None;
      if (takesValue ? w.rfind(known.word, 0) == 0 : w == known.word) {
        found = &known;
        break;
      }
    }
    if (found == nullptr) {
      *error = "unknown set-up word \"" + w + "\"";
      return false;
    }
    const std::string text = w.substr(std::strlen(found->word));
    unsigned long long number = 0;
    bool ok = true;
    switch (found->value) {
      case Value::None: break;
      case Value::Number:
        ok = IsDigits(text);
        if (ok) number = std::stoull(text);
        break;
      case Value::Size: ok = ParseSize(text, &number); break;
      case Value::Name: ok = !text.empty(); break;
    }
    if (!ok) {
      *error = "malformed value in set-up word \"" + w + "\"";
      return false;
    }
    for (const auto& [group, earlier] : given) {
      if (group == found->group) {
        *error = "set-up word \"" + w + "\" sets what \"" + earlier + "\" set";
        return false;
      }
    }
    given.emplace_back(found->group, w);
    found->apply(*setup, static_cast<long long>(number), text);
    setup->needs |= found->needs;
  }
  for (const SetupPair& pair : SetupPairs) {
    bool word = false, other = false;
    for (const auto& [group, earlier] : given) {
      word = word || earlier == pair.word;
      other = other || earlier == pair.other;
    }
    if (word && other) setup->needs |= pair.needs;
  }
  return true;
}

bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 'r': *out += '\r'; break;
      case 'n': *out += '\n'; break;
      case 't': *out += '\t'; break;
      case 's': *out += ' '; break;
      case '|': *out += '|'; break;
      case '\\': *out += '\\'; break;
      case 'x': {
        int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      case 'R': {
        // \R<count>{text}: text ends at the first "}" and holds no \R of
        // its own. A count of more than nine digits, or a repeat of more
        // than RepeatLimit bytes, is malformed.
        const size_t open = text.find('{', i);
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) return false;
        const std::string countText = text.substr(i + 1, open - i - 1);
        if (countText.empty() || countText.size() > 9) return false;
        for (char c : countText) {
          if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        const std::string innerText = text.substr(open + 1, close - open - 1);
        for (size_t k = 0; k < innerText.size(); ++k) {
          if (innerText[k] != '\\') continue;
          if (k + 1 < innerText.size() && innerText[k + 1] == 'R') return false;
          ++k;
        }
        std::string inner;
        if (!Unescape(innerText, &inner)) return false;
        const unsigned long long count = std::stoull(countText);
        if (count * inner.size() > RepeatLimit) return false;
        for (unsigned long long k = 0; k < count; ++k) *out += inner;
        i = close;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool ParseCaseTable(const std::string& path, CaseTable* table, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  const std::filesystem::path fixtures = p.parent_path() / stem;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
    // A header line has no field separator, so that a case may be named
    // like a header word.
    const bool header = SplitFields(line).size() == 1;
    if (header && (t.rfind("program ", 0) == 0 || t.rfind("programs ", 0) == 0)) {
      std::istringstream names(t.substr(t.find(' ')));
      for (std::string name; names >> name;) {
        if (name != "strict") {
          table->programs.push_back(name);
          continue;
        }
        // "strict" stands for every strict program of the build, so that
        // the list is spelled in the build alone.
        std::istringstream strict(BLACKBOX_STRICT_PROGRAMS);
        for (std::string program; strict >> program;) table->programs.push_back(program);
      }
      continue;
    }
    if (header && t.rfind("input ", 0) == 0) {
      table->inputName = Trim(t.substr(6));
      continue;
    }
    if (header && t.rfind("output ", 0) == 0) {
      table->outputName = Trim(t.substr(7));
      continue;
    }
    std::vector<std::string> f = SplitFields(line);
    if (f.size() != 6 && f.size() != 7) {
      *error = where() + "a case needs 6 or 7 fields, has " + std::to_string(f.size());
      return false;
    }
    Case c;
    c.table = stem;
    c.line = number;
    c.name = f[0];
    std::string wrong;
    if (!ParseSetup(f[1], &c.setup, &wrong)) {
      *error = where() + "case " + c.name + ": " + wrong;
      return false;
    }
    if (!f[2].empty() && f[2][0] == '@') {
      bool exists = false;
      c.input = test::ReadFile((fixtures / f[2].substr(1)).string(), &exists);
      if (!exists) {
        *error = where() + "no fixture " + (fixtures / f[2].substr(1)).string();
        return false;
      }
    } else if (!Unescape(f[2], &c.input)) {
      *error = where() + "malformed escape in input";
      return false;
    }
    try {
      c.status = std::stoi(f[3]);
    } catch (...) {
      *error = where() + "status is not a number";
      return false;
    }
    if (!Unescape(f[4], &c.console) ||
        (f[5].rfind('<', 0) == 0 ? (c.output = f[5], false) : !Unescape(f[5], &c.output))) {
      *error = where() + "malformed escape";
      return false;
    }
    if (f.size() == 7) {
      if (c.setup.errors == ErrorStream::IntoConsole) {
        *error = where() + "case " + c.name +
                 ": stderr-to-stdout puts standard error in the console field, not an errors field";
        return false;
      }
      c.checkErrors = true;
      if (!Unescape(f[6], &c.errors)) {
        *error = where() + "malformed escape in errors";
        return false;
      }
    }
    table->cases.push_back(c);
  }
  if (table->programs.empty()) {
    *error = path + ": no program line";
    return false;
  }
  for (const Case& c : table->cases) {
    if (!c.setup.only.empty() &&
        std::find(table->programs.begin(), table->programs.end(), c.setup.only) ==
            table->programs.end()) {
      *error = path + ":" + std::to_string(c.line) + ": case " + c.name + ": only=" +
               c.setup.only + " names no program of the table";
      return false;
    }
  }
  return true;
}

}  // namespace blackbox
