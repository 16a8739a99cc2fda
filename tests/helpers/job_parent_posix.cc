// job_parent PROGRAM [ARG...]: runs PROGRAM as a job of its own in the foreground of this
// terminal, as a shell with job control does, so that the system lets a stop signal stop
// it (it does not stop a process group that has no parent in its session outside it).
// Waits for PROGRAM to end, letting it stop and go on as it is told, and exits as it did
// (128 + signal when a signal ended it).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: job_parent PROGRAM [ARG...]\n");
    return 2;
  }
  // Handing the terminal's foreground over is allowed to a background process only so.
  signal(SIGTTOU, SIG_IGN);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execvp(argv[1], argv + 1);
    std::perror("exec");
    _exit(127);
  }
  setpgid(child, child);
  tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
