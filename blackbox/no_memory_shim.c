/* Preloaded into a program under test so that it runs out of memory at a
   known point: from the program's first open(2) on, every malloc fails,
   so the program is well started and the allocations it makes while it
   reads find no memory. Only for builds without AddressSanitizer, whose
   allocator this would bypass.

   A program built with 64-bit file offsets on a 32-bit machine calls
   open64 where another calls open, so both are caught; the shim itself is
   built with the C library's own offsets, so that each name means itself. */
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/types.h>

/* The C library's own allocator, which malloc hands on to until then. */
extern void* __libc_malloc(size_t size);

static int noMemory = 0;
static int (*nextOpen)(const char*, int, ...) = NULL;
static int (*nextOpen64)(const char*, int, ...) = NULL;

/* Looked up before main, while dlsym may still allocate. */
__attribute__((constructor)) static void FindOpen(void) {
  *(void**)&nextOpen = dlsym(RTLD_NEXT, "open");
  *(void**)&nextOpen64 = dlsym(RTLD_NEXT, "open64");
}

void* malloc(size_t size) {
  if (noMemory) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  noMemory = 1;
  return nextOpen(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  noMemory = 1;
  return nextOpen64(path, flags, mode);
}
