// Faults of the disk under one folder, for end-to-end tests of a program
// that must keep its saves whole. Loaded with LD_PRELOAD into the program,
// it acts on the regular files under the folder named by DISK_FAULTS_FOLDER:
//
// - DISK_FAULTS_FULL=1: the disk is full. Every write that would grow a
//   file fails with ENOSPC, as on a file system with no free block; bytes a
//   file already holds can be written over, files and folders can be made
//   empty, and reading works.
// - DISK_FAULTS_ROOM=n: the disk has room for n more bytes. Writes that
//   grow files take from it, and once it is used up the disk is full as
//   above (a fresh file may be begun, and then not grow any more).
// - DISK_FAULTS_KILL_AT=n: the process is killed (SIGKILL) at the n-th
//   write or sync of such a file, counted from 1: before it with
//   DISK_FAULTS_KILL_AFTER unset, just after it with DISK_FAULTS_KILL_AFTER=1.
//   DISK_FAULTS_KILL_AT=0 kills nothing and writes a line
//   "disk_faults: <n> <call> <file>" for each, so that a test can choose
//   its moments.
// - DISK_FAULTS_SLOW_READ_MS=n: the disk is slow. Every read of such a
//   file (read, pread, fread) first waits n milliseconds.
//
// What it sees are the calls that reach the C library through the dynamic
// linker: the database library's and the program's own system calls, but
// not the writes the C library's buffered streams make inside it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static const char* Setting(const char* name) {
  const char* value = getenv(name);
  return value && *value ? value : NULL;
}

// The file's path when it is a regular file under the folder, else NULL.
static const char* UnderFolder(int fd, char* path, size_t size) {
  const char* folder = Setting("DISK_FAULTS_FOLDER");
  if (!folder) return NULL;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return NULL;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  if (n <= 0) return NULL;
  path[n] = '\0';
  const size_t length = strlen(folder);
  if (strncmp(path, folder, length) != 0 || (path[length] != '/' && path[length] != '\0')) return NULL;
  return path;
}

static atomic_long gCalls;

// Counts a write or sync of a file under the folder and answers its number,
// or 0 for any other file; kills the process when it is the chosen one and
// the kill comes before the call.
static long Before(int fd, const char* call) {
  char path[PATH_MAX];
  if (!UnderFolder(fd, path, sizeof path)) return 0;
  const long n = atomic_fetch_add(&gCalls, 1) + 1;
  const char* killAt = Setting("DISK_FAULTS_KILL_AT");
  if (!killAt) return n;
  const long chosen = strtol(killAt, NULL, 10);
  if (chosen == 0) {
    char line[PATH_MAX + 64];
    const int length = snprintf(line, sizeof line, "disk_faults: %ld %s %s\n", n, call, path);
    if (length > 0) NEXT(write)(2, line, (size_t)length);
  } else if (n == chosen && !Setting("DISK_FAULTS_KILL_AFTER")) {
    raise(SIGKILL);
  }
  return n;
}

// After call number n: the kill when it comes after the call.
static void After(long n) {
  const char* killAt = Setting("DISK_FAULTS_KILL_AT");
  if (n > 0 && killAt && strtol(killAt, NULL, 10) == n && Setting("DISK_FAULTS_KILL_AFTER")) raise(SIGKILL);
}

// Whether the file is on a disk that is full or has a room limit.
static int Full(int fd) {
  char path[PATH_MAX];
  return (Setting("DISK_FAULTS_FULL") || Setting("DISK_FAULTS_ROOM")) && UnderFolder(fd, path, sizeof path);
}

static atomic_llong gUsed;

// Whether growing a file by `growth` bytes needs room the disk does not
// have; room it has is taken.
static int NoRoomFor(long long growth) {
  if (growth <= 0) return 0;
  const char* room = Setting("DISK_FAULTS_ROOM");
  if (!room || Setting("DISK_FAULTS_FULL")) return 1;
  const long long limit = strtoll(room, NULL, 10);
  long long used = atomic_load(&gUsed);
  do {
    if (used + growth > limit) return 1;
  } while (!atomic_compare_exchange_weak(&gUsed, &used, used + growth));
  return 0;
}

// Whether writing `size` bytes at `offset` (-1: the file position) needs a
// block a full disk does not have.
static int Grows(int fd, off_t offset, size_t size) {
  if (size == 0 || !Full(fd)) return 0;
  struct stat info;
  if (fstat(fd, &info) != 0) return 0;
  if (offset < 0) {
    if (fcntl(fd, F_GETFL) & O_APPEND) return NoRoomFor((long long)size);
    offset = lseek(fd, 0, SEEK_CUR);
    if (offset < 0) return 0;
  }
  return NoRoomFor((long long)(offset + (off_t)size) - (long long)info.st_size);
}

static size_t Total(const struct iovec* iov, int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += iov[i].iov_len;
  return total;
}

// A write: counted, refused on a full disk when it grows the file, made.
#define WRITE_CALL(name, grows, ...)                  \
  do {                                                \
    const long n = Before(fd, #name);                 \
    if (grows) return errno = ENOSPC, -1;             \
    const ssize_t done = NEXT(name)(fd, __VA_ARGS__); \
    After(n);                                         \
    return done;                                      \
  } while (0)

ssize_t write(int fd, const void* data, size_t size) { WRITE_CALL(write, Grows(fd, -1, size), data, size); }

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  WRITE_CALL(pwrite, Grows(fd, offset, size), data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  WRITE_CALL(pwrite64, Grows(fd, offset, size), data, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  WRITE_CALL(writev, Grows(fd, -1, Total(iov, count)), iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
  WRITE_CALL(pwritev, Grows(fd, offset, Total(iov, count)), iov, count, offset);
}

int fsync(int fd) {
  const long n = Before(fd, "fsync");
  const int done = NEXT(fsync)(fd);
  After(n);
  return done;
}

int fdatasync(int fd) {
  const long n = Before(fd, "fdatasync");
  const int done = NEXT(fdatasync)(fd);
  After(n);
  return done;
}

int ftruncate(int fd, off_t length) {
  struct stat info;
  if (Full(fd) && fstat(fd, &info) == 0 && NoRoomFor((long long)length - (long long)info.st_size)) {
    return errno = ENOSPC, -1;
  }
  return NEXT(ftruncate)(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (Full(fd)) return errno = ENOSPC, -1;
  return NEXT(fallocate)(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) { return fallocate(fd, mode, offset, length); }

int posix_fallocate(int fd, off_t offset, off_t length) {
  if (Full(fd)) return ENOSPC;
  return NEXT(posix_fallocate)(fd, offset, length);
}

int posix_fallocate64(int fd, off_t offset, off_t length) { return posix_fallocate(fd, offset, length); }

// A read of a file under the folder waits first on a slow disk.
static void SlowRead(int fd) {
  const char* slow = Setting("DISK_FAULTS_SLOW_READ_MS");
  char path[PATH_MAX];
  if (fd < 0 || !slow || !UnderFolder(fd, path, sizeof path)) return;
  const long ms = strtol(slow, NULL, 10);
  struct timespec wait = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

ssize_t read(int fd, void* data, size_t size) {
  SlowRead(fd);
  return NEXT(read)(fd, data, size);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  SlowRead(fd);
  return NEXT(pread)(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
  SlowRead(fd);
  return NEXT(pread64)(fd, data, size, offset);
}

// The C library's buffered reads reach the file inside it, unseen: they
// are slowed at the call.
size_t fread(void* data, size_t size, size_t count, FILE* stream) {
  SlowRead(stream ? fileno(stream) : -1);
  return NEXT(fread)(data, size, count, stream);
}
