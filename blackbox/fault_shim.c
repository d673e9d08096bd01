/* Preloaded into a program under test to bring about faults of its
   environment that cannot be set up from outside:

   - BLACKBOX_NOFILE=N lowers the descriptor limit to N once the loader has
     opened every library, so that the program's own opens meet the limit;
   - BLACKBOX_READ_EIO=N makes the program's Nth read(2) on a descriptor
     above 2 fail with EIO (a read fault of the medium) and lets every
     other read through. The loader's own reads do not go through here;
   - BLACKBOX_CREATE_ERRNO=N makes every open(2) that may create a file
     fail with errno N: EROFS for a read-only file system, EACCES for a
     read-only directory, which root could write otherwise;
   - BLACKBOX_WRITE_CUT=N makes every write(2) take at most N bytes of what
     it is handed, as a pipe, a slow terminal or a signal may, so that a
     writer must go on with the rest itself;
   - BLACKBOX_CLOSE_EIO=N makes the program's Nth close(2) of a descriptor
     above 2 fail with EIO after it has released the descriptor, as Linux's
     close does when a medium reports a late write fault;
   - BLACKBOX_NO_MEMORY=1 makes every malloc fail from the program's first
     open(2) on, so that the program is well started and the allocations it
     makes while it reads find no memory.

   The one source of two libraries: fault_shim, for every setting but the
   last, and no_memory_shim (built with FAULT_SHIM_MALLOC), which also
   takes malloc over for BLACKBOX_NO_MEMORY. A malloc of its own would
   bypass AddressSanitizer's allocator, so only the second has one, and it
   is preloaded only into programs without a sanitizer.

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
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

static long failingRead = 0; /* 0: no read fails */
static long readsSeen = 0;
static int createErrno = 0;   /* 0: files are created as usual */
static size_t writeCut = 0;   /* 0: writes take all they are handed */
static long failingClose = 0; /* 0: no close fails */
static long closesSeen = 0;
static int noMemoryAtOpen = 0; /* 1: malloc fails from the first open on */
static int noMemory = 0;       /* 1: malloc fails */

typedef int OpenCall(const char*, int, ...);
static OpenCall* nextOpen = NULL;
static OpenCall* nextOpen64 = NULL;

/* The C library's calls are looked up before main, while dlsym may still
   allocate. */
__attribute__((constructor)) static void SetUpFaults(void) {
  *(void**)&nextOpen = dlsym(RTLD_NEXT, "open");
  *(void**)&nextOpen64 = dlsym(RTLD_NEXT, "open64");
  const char* text = getenv("BLACKBOX_NOFILE");
  if (text != NULL) {
    rlim_t n = (rlim_t)strtoul(text, NULL, 10);
    struct rlimit limit = {n, n};
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  text = getenv("BLACKBOX_READ_EIO");
  if (text != NULL) failingRead = strtol(text, NULL, 10);
  text = getenv("BLACKBOX_CREATE_ERRNO");
  if (text != NULL) createErrno = (int)strtol(text, NULL, 10);
  text = getenv("BLACKBOX_WRITE_CUT");
  if (text != NULL) writeCut = (size_t)strtoul(text, NULL, 10);
  text = getenv("BLACKBOX_CLOSE_EIO");
  if (text != NULL) failingClose = strtol(text, NULL, 10);
  text = getenv("BLACKBOX_NO_MEMORY");
  if (text != NULL) noMemoryAtOpen = strtol(text, NULL, 10) != 0;
}

#ifdef FAULT_SHIM_MALLOC
/* The C library's own allocator, which malloc hands on to until then. */
extern void* __libc_malloc(size_t size);

void* malloc(size_t size) {
  if (noMemory) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}
#endif

/* The open(2) of the C library named name, through *next (looked up here
   when a library's start opens a file before SetUpFaults), or the failure
   that BLACKBOX_CREATE_ERRNO asks for. */
static int OpenOrFail(const char* name, OpenCall** next, const char* path, int flags,
                      mode_t mode) {
  if (*next == NULL) *(void**)next = dlsym(RTLD_NEXT, name);
  if (noMemoryAtOpen) noMemory = 1;
  if ((flags & O_CREAT) && createErrno != 0) {
    errno = createErrno;
    return -1;
  }
  return (*next)(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenOrFail("open", &nextOpen, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  return OpenOrFail("open64", &nextOpen64, path, flags, mode);
}

/* True when this read on fd is the one that fails. */
static int ReadFails(int fd) {
  if (failingRead <= 0 || fd <= 2) return 0;
  return ++readsSeen == failingRead;
}

ssize_t read(int fd, void* buffer, size_t count) {
  static ssize_t (*next)(int, void*, size_t) = NULL;
  if (next == NULL) *(void**)&next = dlsym(RTLD_NEXT, "read");
  if (ReadFails(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buffer, count);
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t size) {
  (void)size;
  return read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static ssize_t (*next)(int, const void*, size_t) = NULL;
  if (next == NULL) *(void**)&next = dlsym(RTLD_NEXT, "write");
  if (writeCut > 0 && count > writeCut) count = writeCut;
  return next(fd, buffer, count);
}

int close(int fd) {
  static int (*next)(int) = NULL;
  if (next == NULL) *(void**)&next = dlsym(RTLD_NEXT, "close");
  int result = next(fd);
  if (result == 0 && failingClose > 0 && fd > 2 && ++closesSeen == failingClose) {
    errno = EIO;
    return -1;
  }
  return result;
}
