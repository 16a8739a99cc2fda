// The same floor as frame_floor, without the C++ runtime: a static C program that reads the
// frame's bytes and writes them in one call. What is left is the kernel's exec and the C
// library's start, the least a start can cost.
//
// usage: frame_floor_c FRAME_FILE

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FRAME_FILE\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat facts;
  if (fd < 0 || fstat(fd, &facts) != 0) {
    perror(argv[1]);
    return 1;
  }
  char* frame = malloc((size_t)facts.st_size + 1);
  const ssize_t got = frame == NULL ? -1 : read(fd, frame, (size_t)facts.st_size);
  if (got != facts.st_size) {
    perror(argv[1]);
    return 1;
  }
  close(fd);
  if (write(STDOUT_FILENO, frame, (size_t)got) != got) {
    perror("write");
    return 1;
  }
  pause();  // stays on screen until the benchmark ends it
  return 0;
}
