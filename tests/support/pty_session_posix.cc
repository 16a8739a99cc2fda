/*
 * Runs a program on a new pseudo-terminal and keeps a libvterm screen in step with what it writes.
 * The constructor sets up the emulator before Start forks, so the first byte already has a screen
 * to land on. ReadOnce takes bytes from the master, and Feed records them, hands them to libvterm
 * and writes the terminal's answers back. The screen moves on only in calls that read, such as
 * Pump, Type and the waits; Cell, RowText and the cursor getters show what was read last.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "console/dos_colours.h"
#include "dosfs/text_codec.h"
#include "gtest/gtest.h"
#include "support/processes.h"
#include "support/pty_session.h"

extern char** environ;

namespace keldomar::tests {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kCursorQuery = "\x1b[6n";

// libvterm keeps the default marks as flags beside the colour's type, so they are tested first;
// otherwise a default colour would be reported as an indexed or RGB one.
int ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kRgbColour;
}

// Never negative, because poll takes a negative timeout as waiting without limit.
int RemainingMs(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  ASSERT_NE(flags, -1) << std::strerror(errno);
  ASSERT_NE(fcntl(fd, F_SETFL, flags | O_NONBLOCK), -1) << std::strerror(errno);
}

// Moves a descriptor above 0-2 and marks it close-on-exec. A test run with standard input
// closed (as in CI) gets new descriptors from 0 up, and the child's own 0, 1 and 2 would
// then overwrite or close them.
int AboveStdio(int fd) {
  if (fd < 0) return fd;
  if (fd > STDERR_FILENO) {
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) == -1) ADD_FAILURE() << std::strerror(errno);
    return fd;
  }
  // F_DUPFD_CLOEXEC picks the lowest free number from 3 up. The old descriptor is closed even when
  // that fails, and the caller then gets -1.
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved == -1) ADD_FAILURE() << "fcntl: " << std::strerror(errno);
  close(fd);
  return moved;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  // With -1 stored, a second call does nothing and poll passes over the entry.
  fd = -1;
}

// Child side of the start, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(int slave, int master, int stdin_read, int error_pipe, const char* cwd,
                            char* const* argv, char* const* envp) {
  // login_tty makes the child the leader of a new session and process group, both numbered by its
  // own pid, with the slave as controlling terminal and as descriptors 0 to 2.
  // SessionMembers(pid_) and kill(-pid_) depend on this.
  if (login_tty(slave) == -1) {
    int err = errno;
    (void)!write(error_pipe, &err, sizeof err);
    _exit(127);
  }
  close(master);
  // This must follow login_tty, which puts the terminal on descriptor 0. The copy dup2 makes is
  // not close-on-exec, so it stays open in the program.
  if (stdin_read >= 0 && dup2(stdin_read, STDIN_FILENO) == -1) {
    int err = errno;
    (void)!write(error_pipe, &err, sizeof err);
    _exit(127);
  }
  // Dispositions set to ignore survive exec; the program must find the usual defaults.
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGWINCH, SIGTSTP}) {
    signal(sig, SIG_DFL);
  }
  // The blocked-signal mask survives exec as well, and a signal blocked in the test runner would
  // otherwise never reach the program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (cwd[0] != '\0' && chdir(cwd) == -1) {
    int err = errno;
    (void)!write(error_pipe, &err, sizeof err);
    _exit(127);
  }
  // The name is looked up in the PATH of the calling process, not in the one given in envp. A
  // relative path counts from cwd, since chdir has already happened.
  execvpe(argv[0], argv, envp);
  int err = errno;
  (void)!write(error_pipe, &err, sizeof err);
  _exit(127);
}

// What the session's terminal is, whatever the test runner's own terminal and locale:
// libvterm reads UTF-8 and behaves as an xterm. A test may set or unset either.
const std::pair<std::string, std::string> kTerminalIdentity[] = {{"TERM", "xterm"},
                                                                 {"LC_ALL", "C.UTF-8"}};

// Builds the environment in three layers: the terminal identity unless the test set or unset it,
// the runner's own variables without those named elsewhere, then the test's settings. Each name
// from set_env is written once, so {A,1} and {A,2} give only A=2, and a name that is both set and
// unset ends up set.
std::vector<std::string> ChildEnvironment(const PtyOptions& options) {
  std::vector<std::string> env;
  auto named = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  auto removed = [&](std::string_view entry) {
    std::string_view name = named(entry);
    for (const auto& u : options.unset_env) {
      if (name == u) return true;
    }
    for (const auto& [n, v] : options.set_env) {
      if (name == n) return true;
    }
    for (const auto& [n, v] : kTerminalIdentity) {
      if (name == n) return true;
    }
    return false;
  };
  for (const auto& [n, v] : kTerminalIdentity) {
    const bool chosen_by_test =
        std::any_of(options.set_env.begin(), options.set_env.end(),
                    [&](const auto& set) { return set.first == n; }) ||
        std::find(options.unset_env.begin(), options.unset_env.end(), n) != options.unset_env.end();
    if (!chosen_by_test) env.push_back(n + "=" + v);
  }
  for (char** e = environ; *e != nullptr; ++e) {
    if (!removed(*e)) env.emplace_back(*e);
  }
  // A name set twice takes its last value.
  const auto& set = options.set_env;
  for (std::size_t i = 0; i < set.size(); ++i) {
    bool later = std::any_of(set.begin() + static_cast<std::ptrdiff_t>(i) + 1, set.end(),
                             [&](const auto& other) { return other.first == set[i].first; });
    if (!later) env.push_back(set[i].first + "=" + set[i].second);
  }
  return env;
}

// Processes (zombies aside) whose session is `session`, from /proc.
std::vector<pid_t> SessionMembers(pid_t session) {
  // Zombies are left out because an ended process keeps its /proc entry until its parent reaps it,
  // although it can write nothing more.
  return ProcessesWhere([session](pid_t pid) {
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name, in parentheses, may hold anything: the fields follow its last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    long parent = 0, group = 0, its_session = 0;
    if (!(fields >> state >> parent >> group >> its_session)) return false;
    return state != 'Z' && its_session == session;
  });
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged while
// it is used. The closing null pointer is what exec takes as the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

struct PtyCallbacks {
  static void Output(const char* s, size_t len, void* user) {
    // Answers are only queued here, while libvterm is still working through its input; Feed sends
    // them once that call has returned.
    static_cast<PtySession*>(user)->replies_.append(s, len);
  }
  static int TermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) session->alt_screen_ = val->boolean;
    return 1;
  }
};

namespace {
const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &PtyCallbacks::TermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

PtySession::PtySession(PtyOptions options) : options_(std::move(options)) {
  // A write to the stdin pipe of a program that has ended must fail the test, not kill it.
  signal(SIGPIPE, SIG_IGN);

  vterm_ = vterm_new(options_.rows, options_.cols);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyCallbacks::Output, this);
  state_ = vterm_obtain_state(vterm_);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);
  // Whatever the reset may have queued is dropped, or the first Feed would send it to the program
  // as if it had been typed.
  replies_.clear();

  Start(options_);
}

// A separate void function because gtest's fatal assertions return from the function they stand
// in, which a constructor does not allow. After a failure the object still exists, so its
// destructor must cope with pid_ and the descriptors at -1.
void PtySession::Start(const PtyOptions& options) {
  ASSERT_FALSE(options.argv.empty()) << "no program to start";
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0) << std::strerror(errno);
  master_ = AboveStdio(master_);
  slave_ = AboveStdio(slave_);
  ASSERT_GE(master_, 0);
  ASSERT_GE(slave_, 0);
  // Taken before the fork, so these are the settings the program finds and has to give back.
  ASSERT_EQ(tcgetattr(slave_, &initial_termios_), 0) << std::strerror(errno);
  // Keys typed ahead sit in the terminal's input queue before the program exists.
  if (!options.type_ahead.empty()) WriteAll(master_, options.type_ahead);

  int stdin_pipe[2] = {-1, -1};
  if (options.stdin_pipe) {
    ASSERT_EQ(pipe2(stdin_pipe, O_CLOEXEC), 0) << std::strerror(errno);
    for (int& fd : stdin_pipe) fd = AboveStdio(fd);
  }
  int error_pipe[2];
  ASSERT_EQ(pipe2(error_pipe, O_CLOEXEC), 0) << std::strerror(errno);
  for (int& fd : error_pipe) fd = AboveStdio(fd);

  // Everything the child needs is allocated before the fork, as allocating memory between fork and
  // exec is not async-signal-safe.
  std::vector<std::string> args = options.argv;
  std::vector<std::string> env = ChildEnvironment(options);
  std::vector<char*> argv = CStrings(args);
  std::vector<char*> envp = CStrings(env);

  pid_ = fork();
  ASSERT_NE(pid_, -1) << std::strerror(errno);
  if (pid_ == 0) {
    ExecChild(slave_, master_, stdin_pipe[0], error_pipe[1], options.cwd.c_str(), argv.data(),
              envp.data());
  }
  // The parent's copy of the write end has to go, or the read below would never see the end of the
  // pipe.
  close(error_pipe[1]);
  if (stdin_pipe[0] >= 0) close(stdin_pipe[0]);
  stdin_write_ = stdin_pipe[1];

  int child_errno = 0;
  ssize_t got;
  // A successful exec closes the child's write end, and the read returns 0. If the start fails,
  // the child's errno arrives instead.
  do {
    got = read(error_pipe[0], &child_errno, sizeof child_errno);
  } while (got == -1 && errno == EINTR);
  close(error_pipe[0]);
  if (got > 0) {
    ReapIfExited();
    int status;
    // The child may still be on its way to _exit, so this waits until it can be reaped.
    if (!exited_ && waitpid(pid_, &status, 0) == pid_) exited_ = true;
    FAIL() << "cannot start " << options.argv[0] << ": " << std::strerror(child_errno);
  }

  // -1 where unsupported: waits then look for the program's end every few milliseconds.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  // ReadOnce and Pump need EAGAIN to know that nothing is waiting; on a blocking master they would
  // hang.
  SetNonBlocking(master_);
  if (stdin_write_ >= 0) SetNonBlocking(stdin_write_);
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    // The group goes first, to take along children that stayed in it, then the program itself in
    // case it moved to another group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status;
    while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
    }
  }
  CloseFd(master_);
  CloseFd(slave_);
  CloseFd(stdin_write_);
  CloseFd(pidfd_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::Feed(const char* bytes, std::size_t len) {
  output_.append(bytes, len);
  bytes_since_mark_ += len;
  ++reads_since_mark_;

  query_scan_.append(bytes, len);
  // The carried-over tail is at most 3 bytes, one less than the query, so it cannot hold a query
  // already counted. If one read ends in ESC [ and the next begins with 6n, the joined text is
  // counted once.
  std::size_t from = 0;
  for (std::size_t at; (at = query_scan_.find(kCursorQuery, from)) != std::string::npos;) {
    ++cursor_queries_;
    from = at + kCursorQuery.size();
  }
  // Keep only a tail that could be the start of a query split over two reads.
  std::size_t keep_from = std::max(from, query_scan_.size() >= kCursorQuery.size() - 1
                                             ? query_scan_.size() - (kCursorQuery.size() - 1)
                                             : std::size_t{0});
  query_scan_.erase(0, keep_from);

  vterm_input_write(vterm_, bytes, len);
  vterm_screen_flush_damage(screen_);
  if (!replies_.empty()) {
    // The queue is emptied even when queries go unanswered, so old answers do not pile up. Answers
    // go to the terminal also when standard input is a pipe.
    std::string replies = std::move(replies_);
    replies_.clear();
    if (options_.answer_queries && master_ >= 0) WriteAll(master_, replies);
  }
}

// True means only that output has not ended: with nothing waiting it also returns true, and Pump
// tells the two apart by the length of output_.
bool PtySession::ReadOnce() {
  if (master_ < 0) return false;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      Feed(buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got == -1 && errno == EINTR) continue;
    if (got == -1 && errno == EAGAIN) return true;
    // 0 or EIO: every slave side is closed, nothing more can come.
    output_ended_ = true;
    return false;
  }
}

void PtySession::Pump() {
  // Reads rather than polls: a read also takes in what the kernel still has on its way from
  // the program's side, which a poll may not report yet.
  while (master_ >= 0 && !output_ended_) {
    const std::size_t before = output_.size();
    if (!ReadOnce() || output_.size() == before) return;
  }
}

bool PtySession::ReapIfExited() {
  if (exited_ || pid_ <= 0) return exited_;
  int status = 0;
  // WNOHANG gives 0 while the program runs. Once it is reaped the kernel may hand its number to
  // another process, which is why exited_ is checked before pid_ is used again.
  pid_t got = waitpid(pid_, &status, WNOHANG);
  if (got != pid_) return false;
  exited_ = true;
  // A program killed by SIGKILL, signal 9, is reported as 137.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

int PtySession::WaitFd() const {
  // A pidfd stays readable after its process has ended, so leaving it in the poll set would turn
  // the waits into a busy loop.
  return exited_ ? -1 : pidfd_;
}

// Each round takes in the waiting output, then asks the predicate, then looks at the clock, so
// even a zero deadline checks once. The session holds slave_ open itself, so the program's end
// does not end the output; that is recognised from exited_ and an empty session instead.
bool PtySession::WaitUntil(const std::function<bool()>& done, Deadline deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    Pump();
    if (done()) return true;
    if (output_ended_ || Clock::now() >= end) return false;
    // After the program, what it left in its session may still write (a console host
    // drawing its client's last cells); once nothing is left, nothing more can come.
    if (exited_ && SessionMembers(pid_).empty()) {
      // Something may have been written between the first Pump and the look at /proc, so the
      // screen is brought up to date before the last answer.
      Pump();
      return done();
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {WaitFd(), POLLIN, 0}};
    // Without a pidfd (or once only strangers are left) ends are noticed by looking every
    // few milliseconds.
    int timeout = pidfd_ >= 0 && !exited_ ? RemainingMs(end) : std::min(RemainingMs(end), 20);
    // The result serves only to spot errors; whichever descriptor woke the wait, the next round
    // reads and checks again.
    int ready = poll(fds, 2, timeout);
    if (ready == -1 && errno != EINTR) {
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      return false;
    }
    ReapIfExited();
  }
}

// The text has to stand within one row, as rows are searched singly. A text of blanks alone
// becomes empty and is found at once.
bool PtySession::WaitForText(std::string_view text, Deadline deadline) {
  // Rows are read without their trailing blanks, so the text is looked for without its own.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  return WaitUntil(
      [&] {
        for (int row = 1; row <= options_.rows; ++row) {
          if (RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      deadline);
}

// The deadline covers the whole call, not each write. It matters once the descriptor is
// non-blocking and its buffer full, when write gives EAGAIN.
void PtySession::WriteAll(int fd, std::string_view bytes) {
  const auto end = Clock::now() + kDefaultDeadline;
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put == -1 && errno == EINTR) continue;
    if (put == -1 && errno != EAGAIN) {
      ADD_FAILURE() << "typing into the terminal: " << std::strerror(errno);
      return;
    }
    // The program is not reading: keep reading its output so that neither side stalls.
    if (Clock::now() >= end) {
      ADD_FAILURE() << "the program took no input for " << kDefaultDeadline.count() << " ms";
      return;
    }
    // poll ignores a negative descriptor, so output is watched here only while the bytes go into
    // the stdin pipe.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {fd == master_ ? -1 : master_, POLLIN, 0}};
    if (poll(fds, 2, std::min(RemainingMs(end), 20)) > 0 && (fds[1].revents & POLLIN)) {
      ReadOnce();
    }
  }
}

void PtySession::Type(std::string_view bytes) {
  Pump();
  if (options_.stdin_pipe) {
    ASSERT_GE(stdin_write_, 0) << "input already closed";
    WriteAll(stdin_write_, bytes);
  } else {
    ASSERT_GE(master_, 0) << "terminal already closed";
    WriteAll(master_, bytes);
  }
}

void PtySession::CloseInput() {
  ASSERT_TRUE(options_.stdin_pipe) << "only a piped standard input can be closed";
  // The child's copy of this end was closed on exec, so this closes the last one and the program
  // reads end of file.
  CloseFd(stdin_write_);
}

ScreenCell PtySession::Cell(int row, int col) const {
  ScreenCell out;
  VTermScreenCell cell{};
  VTermPos pos{row - 1, col - 1};
  if (row < 1 || row > options_.rows || col < 1 || col > options_.cols ||
      !vterm_screen_get_cell(screen_, pos, &cell)) {
    // The test fails but goes on: the caller gets a blank cell in default colours.
    ADD_FAILURE() << "no cell at row " << row << ", column " << col;
    return out;
  }
  out.code = cell.chars[0];
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    dosfs::AppendUtf8(out.text, cell.chars[i]);
  }
  out.fg = ColourNumber(cell.fg, true);
  out.bg = ColourNumber(cell.bg, false);
  // Swapped so that callers see the colours as displayed. Text drawn in reverse with foreground 7
  // on background 0 reports 0 on 7.
  if (cell.attrs.reverse) std::swap(out.fg, out.bg);
  return out;
}

std::string PtySession::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= options_.cols; ++col) {
    ScreenCell cell = Cell(row, col);
    text += cell.code == 0 ? std::string(" ") : cell.text;
  }
  // In a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text is erased
  // and the row reads as "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PtySession::Dump() const {
  std::string out = "screen:\n";
  for (int row = 1; row <= options_.rows; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + RowText(row) + "\n";
  }
  out += "cursor at " + std::to_string(cursor_row()) + "," + std::to_string(cursor_col()) +
         (cursor_visible_ ? " shown" : " hidden") + (alt_screen_ ? ", alternate screen" : "");
  // Tells a program that wrote nothing from one whose output the screen does not show.
  out += "; " + std::to_string(output_.size()) + " bytes of output; " +
         (exited_ ? "ended with " + std::to_string(exit_code_) : "still running");
  return out;
}

int PtySession::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  // libvterm counts rows and columns from 0, this class from 1.
  return pos.row + 1;
}

int PtySession::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  return pos.col + 1;
}

// Only colours marked as default pass. A program that ends by choosing white on black explicitly
// does not count as having reset them.
bool PtySession::PenIsDefault() const {
  VTermValue fg, bg, bold, underline, reverse, blink;
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &bold);
  vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &underline);
  vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &reverse);
  vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &blink);
  return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) &&
         !bold.boolean && !underline.number && !reverse.boolean && !blink.boolean;
}

void PtySession::Mark() {
  // Output already waiting belongs to the time before the mark, so it is read before the counters
  // go to zero.
  Pump();
  bytes_since_mark_ = 0;
  reads_since_mark_ = 0;
}

void PtySession::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The kernel signals the program here, and no output is read until libvterm has the new size
  // too, so what the program redraws in answer meets a screen of that size.
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0) << std::strerror(errno);
  options_.rows = rows;
  options_.cols = cols;
  vterm_set_size(vterm_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

void PtySession::CloseMaster() {
  // Output still waiting would be lost with the descriptor. Setting output_ended_ afterwards keeps
  // later waits from expecting more.
  Pump();
  CloseFd(master_);
  output_ended_ = true;
}

void PtySession::Signal(int sig) {
  // After reaping, pid_ may belong to some other process, so the signal must not be sent.
  ASSERT_FALSE(exited_) << "the program has already ended";
  ASSERT_EQ(kill(pid_, sig), 0) << std::strerror(errno);
}

// Waits for the program alone, not for what it started; WaitSessionEnd covers that. Called again
// after the end, it returns the same code.
int PtySession::WaitExit(Deadline deadline) {
  const auto end = Clock::now() + deadline;
  while (!ReapIfExited()) {
    if (Clock::now() >= end) {
      Pump();
      ADD_FAILURE() << options_.argv[0] << " did not end within " << deadline.count() << " ms\n"
                    << Dump();
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      int status;
      while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
      }
      // Marked as ended so that neither the destructor nor a later wait signals or reaps this
      // number again.
      exited_ = true;
      exit_code_ = -1;
      return -1;
    }
    pollfd fds[2] = {{output_ended_ ? -1 : master_, POLLIN, 0}, {WaitFd(), POLLIN, 0}};
    int timeout = pidfd_ >= 0 ? RemainingMs(end) : std::min(RemainingMs(end), 20);
    // Hang-up and error count as readable too: ReadOnce then sets output_ended_ and the master
    // leaves the poll set, where it would otherwise wake every round.
    if (poll(fds, 2, timeout) > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ReadOnce();
    }
  }
  Pump();
  return exit_code_;
}

// On timeout the processes still there are named but not killed. The program itself counts as a
// member for as long as it runs.
bool PtySession::WaitSessionEnd(Deadline deadline) {
  constexpr int kLookAgainMs = 100;  // for processes the session gains meanwhile
  const auto end = Clock::now() + deadline;
  for (;;) {
    // Reaping comes before listing, so that exited_ is up to date when WaitFd is asked below.
    ReapIfExited();
    const std::vector<pid_t> left = SessionMembers(pid_);
    if (left.empty()) {
      Pump();
      return true;
    }
    if (Clock::now() >= end) {
      std::string names;
      for (pid_t pid : left) names += " " + std::to_string(pid) + " (" + CommandName(pid) + ")";
      ADD_FAILURE() << "still running in the terminal's session after " << deadline.count()
                    << " ms:" << names << "\n"
                    << Dump();
      return false;
    }
    // Each one's end wakes the wait; where a process cannot be watched, the list is looked
    // at again every few milliseconds.
    std::vector<pollfd> fds{{output_ended_ ? -1 : master_, POLLIN, 0}};
    std::vector<int> opened;
    bool all_watched = true;
    for (pid_t pid : left) {
      int fd = WaitFd();
      if (pid != pid_) {
        // These descriptors last for one round only and are closed after the poll. The program's
        // own pidfd_ is kept out of the list because the session goes on using it.
        fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (fd >= 0) opened.push_back(fd);
      }
      if (fd < 0) all_watched = false;
      fds.push_back({fd, POLLIN, 0});
    }
    // Even with each process watched, the wait is cut at 100 ms, as a process that joined after
    // the listing has no descriptor here.
    const int timeout = std::min(RemainingMs(end), all_watched ? kLookAgainMs : 10);
    if (poll(fds.data(), fds.size(), timeout) > 0 &&
        (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      Pump();
    }
    for (int fd : opened) close(fd);
  }
}

std::string PtySession::Describe(const termios& t) {
  char head[64];
  std::snprintf(head, sizeof head, "%x:%x:%x:%x", t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag);
  std::string out = head;
  for (cc_t c : t.c_cc) {
    // A control character is one byte, so at most ":ff" and the closing zero have to fit.
    char hex[4];
    std::snprintf(hex, sizeof hex, ":%x", c);
    out += hex;
  }
  out += ":" + std::to_string(cfgetispeed(&t)) + ":" + std::to_string(cfgetospeed(&t));
  return out;
}

std::string PtySession::CurrentTermios() const {
  termios now{};
  // Read through the slave side, which the session keeps open until it is destroyed, so this works
  // after the program has ended. An error text does not match any described settings, so a
  // comparison with InitialTermios fails and shows the reason.
  if (tcgetattr(slave_, &now) != 0) return std::string("unreadable: ") + std::strerror(errno);
  return Describe(now);
}

int AnsiForDos(int dos_colour) {
  // The mapping is the one from console/dos_colours.h; the tests hold no table of their own.
  return AnsiIndexForDos(dos_colour);
}

char32_t BoxChar(std::uint8_t cp437) {
  switch (cp437) {
    case 201:
      return U'\u2554';  // ╔
    case 205:
      return U'\u2550';  // ═
    case 187:
      return U'\u2557';  // ╗
    case 186:
      return U'\u2551';  // ║
    case 200:
      return U'\u255A';  // ╚
    case 188:
      return U'\u255D';  // ╝
    default:
      // Cell also reports 0 for a cell never written, so a comparison with an unlisted byte's
      // result would match an empty cell.
      return 0;
  }
}

}  // namespace keldomar::tests
