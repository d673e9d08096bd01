#include "graphics/sdl_screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace graphics {
namespace {

// Unsets the named environment variables while it lives.
class WithoutVariables {
 public:
  explicit WithoutVariables(std::vector<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      if (value != nullptr) saved_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  ~WithoutVariables() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(SdlScreen, WithoutADisplayStandardErrorHearsNothing) {
  // As on a machine that no one has logged in to: no X display, no Wayland
  // socket and no runtime folder, where the Wayland client library would
  // complain on standard error if SDL tried its driver.
  WithoutVariables bare({"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"});
  std::fflush(stderr);
  const int errors = memfd_create("errors", 0);
  ASSERT_GE(errors, 0);
  const int saved = dup(2);
  ASSERT_GE(saved, 0);
  dup2(errors, 2);
  int result;
  std::string message;
  {
    SdlScreen screen;
    screen.Open(" ");
    result = screen.Result();
    message = screen.Message(result);
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  char heard[512] = {};
  const ssize_t got = pread(errors, heard, sizeof heard - 1, 0);
  close(errors);
  EXPECT_EQ(got, 0) << heard;
  if (result == ResultNoDisplay) {
    // The driver left out is named as SDL names one that fails.
    EXPECT_NE(message.find("wayland not available"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace graphics
