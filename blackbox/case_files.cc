#include "blackbox/case_files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace blackbox {
namespace {

namespace fs = std::filesystem;

// Writes count spaces to out.
void WriteBlanks(std::ofstream& out, long long count) {
  const std::string block(1 << 20, ' ');
  for (; count > 0; count -= static_cast<long long>(block.size())) {
    out.write(block.data(), static_cast<std::streamsize>(
                                std::min<long long>(count, static_cast<long long>(block.size()))));
  }
}

// Makes the input file as the set-up says; bytes are the case's input.
// Returns false when a step fails.
bool MakeInput(const fs::path& dir, const fs::path& input, const RunSetup& setup,
               const std::string& bytes, std::error_code& failure) {
  switch (setup.input) {
    case InputFile::Directory: return fs::create_directory(input, failure);
    case InputFile::Fifo:
      if (mkfifo(input.c_str(), 0600) == 0) return true;
      failure.assign(errno, std::generic_category());
      return false;
    case InputFile::Zero: fs::create_symlink("/dev/zero", input, failure); break;
    case InputFile::Dangling: fs::create_symlink(dir / "gone.txt", input, failure); break;
    case InputFile::DanglingDir:
      fs::create_symlink(dir / "missing" / input.filename(), input, failure);
      break;
    case InputFile::DanglingSlash:
      if (!fs::create_directory(dir / "sub", failure)) return false;
      fs::create_symlink("sub/missing/", input, failure);
      break;
    case InputFile::LinkChain: {
      // input -> link2 -> ... -> linkN -> missing/input, each link relative.
      if (setup.linkChain < 1) {
        failure = std::make_error_code(std::errc::invalid_argument);
        return false;
      }
      fs::path from = input;
      for (long long k = 2; k <= setup.linkChain && !failure; ++k) {
        const std::string next = "link" + std::to_string(k);
        fs::create_symlink(next, from, failure);
        from = dir / next;
      }
      if (!failure) fs::create_symlink(fs::path("missing") / input.filename(), from, failure);
      break;
    }
    case InputFile::None: break;
    case InputFile::Terminal: break;  // the launcher makes it for each start
    case InputFile::Bytes: {
      std::ofstream out(input, std::ios::binary);
      WriteBlanks(out, setup.blanksBefore);
      out << bytes;
      WriteBlanks(out, setup.blanksAfter);
      if (!out.good()) failure = std::make_error_code(std::errc::io_error);
      break;
    }
  }
  return !failure;
}

// Makes the output file as the set-up says. Returns false when a step fails.
bool MakeOutput(const fs::path& dir, const fs::path& output, const RunSetup& setup,
                std::error_code& failure) {
  switch (setup.output) {
    case OutputFile::Directory: return fs::create_directory(output, failure);
    case OutputFile::Full: fs::create_symlink("/dev/full", output, failure); break;
    case OutputFile::FifoReaderGone:
      if (mkfifo(output.c_str(), 0600) == 0) return true;
      failure.assign(errno, std::generic_category());
      return false;
    case OutputFile::Dangling: fs::create_symlink(dir / "made.txt", output, failure); break;
    case OutputFile::DanglingDir:
      fs::create_symlink(dir / "missing" / output.filename(), output, failure);
      break;
    case OutputFile::None: break;
    case OutputFile::Previous: {
      std::ofstream out(output, std::ios::binary);
      out << PreviousContents;
      if (!out.good()) failure = std::make_error_code(std::errc::io_error);
      break;
    }
  }
  return !failure;
}

}  // namespace

CaseFolder::~CaseFolder() {
  if (files_.dir.empty()) return;
  std::error_code ignored;
  fs::remove_all(files_.dir, ignored);
}

bool CaseFolder::Make(const std::string& inputName, const std::string& outputName,
                      const RunSetup& setup, const std::string& bytes, std::string* error) {
  std::string pattern = (fs::temp_directory_path() / "blackboxXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a temporary folder like " + pattern;
    return false;
  }
  files_.dir = pattern;
  files_.input = files_.dir / inputName;
  files_.output = files_.dir / outputName;
  files_.bytes = bytes;
  std::error_code failure;
  if (!MakeInput(files_.dir, files_.input, setup, bytes, failure)) {
    *error = "cannot make the input file " + files_.input.string() + ": " + failure.message();
    return false;
  }
  if (!MakeOutput(files_.dir, files_.output, setup, failure)) {
    *error = "cannot make the output file " + files_.output.string() + ": " + failure.message();
    return false;
  }
  if (setup.cwdDeleted && !fs::create_directory(files_.dir / "gone", failure)) {
    *error = "cannot make the working directory to delete: " + failure.message();
    return false;
  }
  return true;
}

}  // namespace blackbox
