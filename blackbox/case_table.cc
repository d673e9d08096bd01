#include "blackbox/case_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/read_file.h"

namespace blackbox {
namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Splits on "|" not preceded by a backslash escape.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      fields.back() += line[i];
      fields.back() += line[++i];
    } else if (line[i] == '|') {
      fields.emplace_back();
    } else {
      fields.back() += line[i];
    }
  }
  for (auto& f : fields) f = Trim(f);
  return fields;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The set-up words without a value, and those of the form NAME=VALUE by
// the kind of their value.
const char* const FlagWords[] = {
    "no-input",        "input-dir",     "input-fifo",      "input-zero",
    "input-dangling",  "input-dangling-dir", "output-dir", "output-full",
    "output-dangling", "output-dangling-dir", "no-output", "cwd-deleted",
    "sigint-ignored",  "example",       "stdout-broken-pipe", "stderr-broken-pipe",
    "stderr-pty",      "output-fifo-reader-gone", "stderr-closed", "stderr-full",
    "no-memory"};
const char* const NumberWords[] = {"nofile=", "read-eio=", "sigint=", "feed=", "create-errno="};
const char* const SizeWords[] = {"memory=", "stack=", "blanks-before=", "blanks-after=",
                                 "file-size-limit="};

bool IsDigits(const std::string& text) {
  if (text.empty() || text.size() > 12) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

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

bool IsSetupWord(const std::string& word) {
  for (const char* flag : FlagWords) {
    if (word == flag) return true;
  }
  for (const char* prefix : NumberWords) {
    if (word.rfind(prefix, 0) == 0) return IsDigits(word.substr(std::strlen(prefix)));
  }
  unsigned long long size = 0;
  for (const char* prefix : SizeWords) {
    if (word.rfind(prefix, 0) == 0) return ParseSize(word.substr(std::strlen(prefix)), &size);
  }
  return word.rfind("only=", 0) == 0 && word.size() > 5;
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
        size_t open = text.find('{', i);
        size_t close = text.find('}', open == std::string::npos ? i : open);
        if (open == std::string::npos || close == std::string::npos) return false;
        std::string countText = text.substr(i + 1, open - i - 1);
        if (countText.empty()) return false;
        for (char c : countText) {
          if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        std::string inner;
        if (!Unescape(text.substr(open + 1, close - open - 1), &inner)) return false;
        long count = std::stol(countText);
        for (long k = 0; k < count; ++k) *out += inner;
        i = close;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool ErrorsMatch(const std::string& expected, const std::string& actual) {
  static const std::string Line = "<line>";
  size_t e = 0, a = 0;
  while (e < expected.size()) {
    if (expected.compare(e, Line.size(), Line) == 0) {
      const size_t digits = a;
      while (a < actual.size() && std::isdigit(static_cast<unsigned char>(actual[a]))) ++a;
      if (a == digits) return false;
      e += Line.size();
      continue;
    }
    if (a >= actual.size() || expected[e] != actual[a]) return false;
    ++e;
    ++a;
  }
  return a == actual.size();
}

std::string WithoutReasons(const std::string& errors) {
  static const std::string Cannot = ": cannot ";
  static const std::string Failure = " (failure ";
  std::string out;
  size_t from = 0;
  while (from < errors.size()) {
    size_t end = errors.find('\n', from);
    end = end == std::string::npos ? errors.size() : end + 1;
    std::string line = errors.substr(from, end - from);
    const size_t cannot = line.find(Cannot);
    const size_t colon = cannot == std::string::npos ? cannot : line.find(": ", cannot + Cannot.size());
    const size_t failure = colon == std::string::npos ? colon : line.find(Failure, colon);
    if (failure != std::string::npos) line.erase(colon + 2, failure - colon - 2);
    out += line;
    from = end;
  }
  return out;
}

bool ConsoleMatches(const std::string& expected, const std::string& actual) {
  static const std::string Wild = "????:????";
  size_t e = 0, a = 0;
  while (e < expected.size()) {
    if (expected.compare(e, Wild.size(), Wild) == 0) {
      if (a + Wild.size() > actual.size()) return false;
      for (size_t k = 0; k < Wild.size(); ++k) {
        char c = actual[a + k];
        bool ok = k == 4 ? c == ':' : std::isxdigit(static_cast<unsigned char>(c)) &&
                                          !std::islower(static_cast<unsigned char>(c));
        if (!ok) return false;
      }
      e += Wild.size();
      a += Wild.size();
      continue;
    }
    if (a >= actual.size() || expected[e] != actual[a]) return false;
    ++e;
    ++a;
  }
  return a == actual.size();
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
    if (t.rfind("program ", 0) == 0 || t.rfind("programs ", 0) == 0) {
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
    if (t.rfind("input ", 0) == 0) { table->inputName = Trim(t.substr(6)); continue; }
    if (t.rfind("output ", 0) == 0) { table->outputName = Trim(t.substr(7)); continue; }
    std::vector<std::string> f = SplitFields(line);
    if (f.size() != 6 && f.size() != 7) {
      *error = where() + "a case needs 6 or 7 fields, has " + std::to_string(f.size());
      return false;
    }
    Case c;
    c.table = stem;
    c.line = number;
    c.name = f[0];
    std::istringstream words(f[1]);
    for (std::string w; words >> w;) {
      if (!IsSetupWord(w)) {
        *error = where() + "case " + c.name + ": unknown set-up word \"" + w + "\"";
        return false;
      }
      c.setup.push_back(w);
    }
    if (!f[2].empty() && f[2][0] == '@') {
      bool exists = false;
      c.input = common::ReadFile((fixtures / f[2].substr(1)).string(), &exists);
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
    for (const std::string& w : c.setup) {
      if (w.rfind("only=", 0) == 0 &&
          std::find(table->programs.begin(), table->programs.end(), w.substr(5)) ==
              table->programs.end()) {
        *error = path + ":" + std::to_string(c.line) + ": case " + c.name + ": " + w +
                 " names no program of the table";
        return false;
      }
    }
  }
  return true;
}

}  // namespace blackbox
