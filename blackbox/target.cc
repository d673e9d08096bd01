#include "blackbox/target.h"

namespace blackbox {

const Target* TargetNamed(const std::string& name) {
  for (const Target& target : test::Targets) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

std::string WhyNot(const Target& target, unsigned needs) {
  if (const char* why = test::LackOfBits(target.name, needs)) return why;
  if (test::Sanitized) {
    if (const char* why = test::LackOfBits("sanitizer", needs)) return why;
  }
  return "";
}

}  // namespace blackbox
