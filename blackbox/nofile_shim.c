/* Preloaded into a program under test: lowers its descriptor limit to the
   number in BLACKBOX_NOFILE once the loader has opened every library, so
   that the program's own opens meet the limit. */
#include <stdlib.h>
#include <sys/resource.h>

__attribute__((constructor)) static void LowerDescriptorLimit(void) {
  const char* text = getenv("BLACKBOX_NOFILE");
  if (text == NULL) return;
  rlim_t n = (rlim_t)strtoul(text, NULL, 10);
  struct rlimit limit = {n, n};
  setrlimit(RLIMIT_NOFILE, &limit);
}
