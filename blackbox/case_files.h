// The folder of one case's run: a fresh temporary folder holding the input
// file and the output file as the case's set-up words make them, removed
// with everything in it when the run is over, also when a step of the
// set-up failed and the program never started.

#ifndef BLACKBOX_CASE_FILES_H_
#define BLACKBOX_CASE_FILES_H_

#include <filesystem>
#include <string>

#include "blackbox/case_table.h"
#include "blackbox/launcher.h"

namespace blackbox {

// A case's folder and files, removed when the object goes.
class CaseFolder {
 public:
  CaseFolder() = default;
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;
  ~CaseFolder();

  // Makes a fresh folder in the temporary folder and in it the files that
  // setup asks for: the input file inputName holding bytes (with the
  // blanks of blanks-before= and blanks-after=), or the pipe, link or
  // folder in its place; the output file outputName with
  // PreviousContents, or what stands there instead; the folder that
  // cwd-deleted removes. Returns false with *error set when a step fails;
  // whatever was made is still removed when the object goes.
  // REQUIRES: Make has not been called on this object.
  bool Make(const std::string& inputName, const std::string& outputName, const RunSetup& setup,
            const std::string& bytes, std::string* error);

  // The run's files. REQUIRES: Make returned true.
  const CaseFiles& files() const { return files_; }

 private:
  CaseFiles files_;
};

}  // namespace blackbox

#endif  // BLACKBOX_CASE_FILES_H_
