// The least a durable copy can cost: the same work as `doscmd /C copy A B` (a temporary
// file beside the target, the data, fsync, rename over the target) with nothing else, in a
// static C program. Mode `rw` moves the data through read and write; mode `best` lets the
// file system do it as far as it can (a block clone, else copy_file_range, else read and
// write).
//
// usage: copy_floor rw|best SOURCE TARGET

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

enum { kBufferBytes = 256 * 1024 };

static int CopyReadWrite(int in, int out) {
  static char buffer[kBufferBytes];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, (size_t)(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      done += put;
    }
  }
}

// 1 when copy_file_range did the whole copy, 0 when it cannot be used here, -1 on failure.
static int CopyInKernel(int in, int out) {
  for (int first = 1;; first = 0) {
    const ssize_t put = copy_file_range(in, NULL, out, NULL, 1 << 30, 0);
    if (put == 0) return 1;
    if (put < 0) {
      if (errno == EINTR) continue;
      const int unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                              errno == EOPNOTSUPP || errno == EBADF;
      return first && unsupported ? 0 : -1;
    }
  }
}

static int CopyBest(int in, int out) {
  if (ioctl(out, FICLONE, in) == 0) return 0;
  const int kernel = CopyInKernel(in, out);
  if (kernel != 0) return kernel > 0 ? 0 : -1;
  return CopyReadWrite(in, out);
}

int main(int argc, char** argv) {
  if (argc != 4 || (strcmp(argv[1], "rw") != 0 && strcmp(argv[1], "best") != 0)) {
    fprintf(stderr, "usage: %s rw|best SOURCE TARGET\n", argv[0]);
    return 2;
  }
  const char* target = argv[3];
  char temporary[4096];
  if (snprintf(temporary, sizeof temporary, "%s.%ld.tmp", target, (long)getpid()) >=
      (int)sizeof temporary) {
    fprintf(stderr, "%s: name too long\n", target);
    return 1;
  }
  const int in = open(argv[2], O_RDONLY);
  if (in < 0) {
    perror(argv[2]);
    return 1;
  }
  const int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) {
    perror(temporary);
    return 1;
  }
  const int copied = strcmp(argv[1], "rw") == 0 ? CopyReadWrite(in, out) : CopyBest(in, out);
  if (copied != 0 || fsync(out) != 0 || close(out) != 0 || rename(temporary, target) != 0) {
    perror(target);
    unlink(temporary);
    return 1;
  }
  close(in);
  return 0;
}
