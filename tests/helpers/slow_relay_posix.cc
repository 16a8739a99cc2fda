// slow_relay MS PROGRAM [ARG...]: runs PROGRAM in a pseudo-terminal of its own and relays
// bytes between it and this program's terminal, each way MS milliseconds late, as over a
// slow link. The inner terminal starts with the outer one's settings and size; the outer
// one is raw while the relay runs and given back as found. Exits as PROGRAM did (128 +
// signal when a signal ended it) once its output has been relayed.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
  Clock::time_point due;
  std::string bytes;
};

// Bytes read from one side, written to the other once they are due.
struct Lane {
  int from = -1;
  int to = -1;
  std::deque<Chunk> queue;
  bool closed = false;  // `from` has ended
};

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the other side is gone
    }
  }
}

void Flush(Lane& lane, Clock::time_point now) {
  while (!lane.queue.empty() && lane.queue.front().due <= now) {
    WriteAll(lane.to, lane.queue.front().bytes);
    lane.queue.pop_front();
  }
}

int MillisecondsUntilDue(const Lane& a, const Lane& b, Clock::time_point now) {
  int wait = -1;
  for (const Lane* lane : {&a, &b}) {
    if (lane->queue.empty()) continue;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(lane->queue.front().due - now);
    const int ms = left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
    if (wait < 0 || ms < wait) wait = ms;
  }
  return wait;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: slow_relay MS PROGRAM [ARG...]\n");
    return 2;
  }
  const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
  termios found{};
  const bool outer_is_terminal = tcgetattr(STDIN_FILENO, &found) == 0;
  winsize size{25, 80, 0, 0};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);

  int master = -1;
  const pid_t child = forkpty(&master, nullptr, outer_is_terminal ? &found : nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror("exec");
    _exit(127);
  }
  if (outer_is_terminal) {
    termios raw = found;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }

  Lane in;
  in.from = STDIN_FILENO;
  in.to = master;
  Lane out;
  out.from = master;
  out.to = STDOUT_FILENO;
  int status = 0;
  bool exited = false;
  for (;;) {
    const auto now = Clock::now();
    Flush(in, now);
    Flush(out, now);
    if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    // Done once the program has ended and all it wrote has gone out.
    if (exited && out.closed && out.queue.empty()) break;
    pollfd fds[2];
    nfds_t count = 0;
    Lane* lanes[2];
    for (Lane* lane : {&in, &out}) {
      if (lane->closed) continue;
      fds[count] = pollfd{lane->from, POLLIN, 0};
      lanes[count++] = lane;
    }
    int wait = MillisecondsUntilDue(in, out, now);
    // While the program runs on with its output side quiet, look for its end now and then.
    if (out.closed && !exited && (wait < 0 || wait > 20)) wait = 20;
    if (poll(fds, count, wait) < 0 && errno != EINTR) break;
    for (nfds_t i = 0; i < count; ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        lanes[i]->queue.push_back(Chunk{Clock::now() + delay, std::string(buffer, n)});
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        lanes[i]->closed = true;  // EIO: every holder of the inner terminal closed it
      }
    }
  }
  if (outer_is_terminal) tcsetattr(STDIN_FILENO, TCSANOW, &found);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
