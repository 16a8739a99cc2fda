// Runs a program under ptrace and counts the system calls it and its threads and children
// enter. The count lives in a shared 8-byte file, updated at every call, so the benchmark
// reads it between keys without stopping anything: it subtracts two readings to get the
// calls one key cost. Tracing slows the program, so only counts are taken this way, never
// times.
//
// usage: syscall_count COUNT_FILE PROGRAM [ARGS...]

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile uint64_t* OpenCounter(const char* path) {
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0) return NULL;
  void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return map == MAP_FAILED ? NULL : (volatile uint64_t*)map;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s COUNT_FILE PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  volatile uint64_t* count = OpenCounter(argv[1]);
  if (count == NULL) {
    perror(argv[1]);
    return 1;
  }
  const pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 1;
  }
  if (child == 0) {
    // Stopped until the tracer has set its options, so that the exec is the first call seen.
    if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) {
      perror("ptrace");
      _exit(126);
    }
    raise(SIGSTOP);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
    fprintf(stderr, "%s: cannot be traced\n", argv[2]);
    return 1;
  }
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                       PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  if (ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)options) != 0) {
    perror("ptrace");
    return 1;
  }
  // execvp may try several folders of PATH before one works; counting starts at the entry
  // of the first call after the stop, and every failed try is a call like any other.
  *count = 0;
  ptrace(PTRACE_SYSCALL, child, NULL, NULL);
  int exit_code = 0;
  for (;;) {
    const pid_t pid = waitpid(-1, &status, __WALL);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;  // nothing left to trace
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (pid == child)
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    int deliver = 0;
    const int sig = WSTOPSIG(status);
    if (sig == (SIGTRAP | 0x80)) {
      struct __ptrace_syscall_info info;
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, (void*)sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        *count += 1;
      }
    } else if (status >> 16 != 0) {
      // A clone, fork or exec event: the new task is traced already.
    } else if (sig != SIGSTOP) {
      deliver = sig;  // a real signal for the program: pass it on
    }
    ptrace(PTRACE_SYSCALL, pid, NULL, (void*)(long)deliver);
  }
  return exit_code;
}
