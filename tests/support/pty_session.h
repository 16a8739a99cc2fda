#pragma once
// A program running in its own pseudo-terminal, read through libvterm as a real terminal
// would show it. End-to-end tests type keys, wait for what the screen shows (always with a
// deadline), and check cells, colours, the cursor and the terminal state left behind.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace keldomar::tests {

using Deadline = std::chrono::milliseconds;
// Only bounds how long a failing wait takes: ample for a loaded two-core machine running
// the sanitizer build.
inline constexpr Deadline kDefaultDeadline{15000};

// Colour numbers as a cell reports them: 0-255 are the terminal's indexed colours (ANSI
// 0-7, bright 8-15); the others say the cell has no indexed colour.
inline constexpr int kDefaultColour = -1;  // the terminal's own default (theme dependent)
inline constexpr int kRgbColour = -2;      // set as direct RGB: never expected from us

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is a path, or a name looked up in PATH
  std::string cwd;                // empty: the test's own working folder
  std::vector<std::pair<std::string, std::string>>
      set_env;                         // added or replaced; the last value of a name counts
  std::vector<std::string> unset_env;  // removed (e.g. "COMSPEC")
  int rows = 25;
  int cols = 80;
  // Written to the terminal before the program starts: keys typed ahead of it.
  std::string type_ahead;
  // Answer the program's queries (cursor position report, device attributes) as a real
  // terminal does. Off, a query goes unanswered, as on a terminal that does not know it.
  bool answer_queries = true;
  // Standard input from a pipe instead of the terminal (output still goes to the terminal):
  // Type() then writes into the pipe and CloseInput() ends input.
  bool stdin_pipe = false;
};

struct ScreenCell {
  std::string text;   // the cell's characters as UTF-8; "" when nothing was written there
  char32_t code = 0;  // the first code point; 0 when nothing was written there
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  // Shows nothing: never written, erased, or a space.
  bool blank() const { return code == 0 || code == U' '; }
};

class PtySession {
 public:
  // Starts the program; a failed start (no such program, exec error) fails the test.
  explicit PtySession(PtyOptions options);
  // Kills the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed keys (to the pipe when stdin_pipe is set), reading output meanwhile.
  void Type(std::string_view bytes);
  // Ends standard input: closes the stdin pipe (stdin_pipe sessions only).
  void CloseInput();

  // Reads output until `done` holds or the deadline passes; true when it holds. The
  // predicate is checked before each wait, so a condition already true returns at once.
  // Once the program and all it left in its terminal session have ended, nothing more can
  // come: the wait ends there.
  bool WaitUntil(const std::function<bool()>& done, Deadline deadline = kDefaultDeadline);
  // Waits until some row of the screen contains `text` (trailing blanks of `text` aside).
  bool WaitForText(std::string_view text, Deadline deadline = kDefaultDeadline);
  // Reads whatever output is already waiting, without blocking.
  void Pump();

  // The cell at row, column (both from 1).
  ScreenCell Cell(int row, int col) const;
  // The row as UTF-8, empty cells shown as spaces, trailing spaces dropped.
  std::string RowText(int row) const;
  // The whole screen, one line per row with its number, for failure messages.
  std::string Dump() const;

  int rows() const { return options_.rows; }
  int cols() const { return options_.cols; }
  int cursor_row() const;  // from 1
  int cursor_col() const;  // from 1
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  // The pen is back to the terminal's default colours and no attributes.
  bool PenIsDefault() const;
  // Cursor position queries seen (answered or not).
  int cursor_queries() const { return cursor_queries_; }

  // Output accounting for benchmarks: bytes and successful reads since the last Mark().
  void Mark();
  std::size_t bytes_since_mark() const { return bytes_since_mark_; }
  std::size_t reads_since_mark() const { return reads_since_mark_; }
  // Every byte the program has written, in order.
  const std::string& output() const { return output_; }

  // Changes the terminal's size as a window resize does (SIGWINCH to the program).
  void Resize(int rows, int cols);
  // Closes the terminal's master side: the program's terminal hangs up (SIGHUP).
  void CloseMaster();
  // Sends a signal to the program.
  void Signal(int sig);

  // Waits for the program to end, reading its output meanwhile. Returns its exit code, or
  // 128 + signal number when a signal ended it. On timeout the test fails, the program is
  // killed and -1 is returned.
  int WaitExit(Deadline deadline = kDefaultDeadline);
  bool exited() const { return exited_; }
  // Waits until no process is left in the program's terminal session, reading output
  // meanwhile: what the program started there may go on after it (a console host that
  // puts the terminal back and draws its last cells once its client has ended). True when
  // none is left; on timeout the test fails, naming those still there.
  bool WaitSessionEnd(Deadline deadline = kDefaultDeadline);

  // The terminal's settings in `stty -g` style: as found before the program started, and
  // as they are now (after it ended: what it left behind). Equal when it restored them.
  std::string InitialTermios() const { return Describe(initial_termios_); }
  std::string CurrentTermios() const;

 private:
  static std::string Describe(const termios& t);
  void Start(const PtyOptions& options);
  // Feeds one read's worth of output to libvterm; false at end of output.
  bool ReadOnce();
  void Feed(const char* bytes, std::size_t len);
  void WriteAll(int fd, std::string_view bytes);
  bool ReapIfExited();
  int WaitFd() const;

  friend struct PtyCallbacks;  // libvterm's callbacks, in the .cc

  PtyOptions options_;
  int master_ = -1;
  int slave_ = -1;
  int stdin_write_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
  bool output_ended_ = false;
  termios initial_termios_{};

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  std::string replies_;  // what the terminal answers, waiting to be written back
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int cursor_queries_ = 0;
  std::string query_scan_;  // the tail of the output, so a query split over reads is seen

  std::string output_;
  std::size_t bytes_since_mark_ = 0;
  std::size_t reads_since_mark_ = 0;
};

// The ANSI colour index a DOS colour number is shown as: mapped by meaning (DOS 1 blue is
// ANSI 4, DOS 4 red is ANSI 1, DOS 6 brown is ANSI 3, ...), bright ones as 8-15.
int AnsiForDos(int dos_colour);

// The Unicode character for a code page 437 byte among those the frame uses (box
// drawing); 0 for any other byte.
char32_t BoxChar(std::uint8_t cp437);

}  // namespace keldomar::tests
