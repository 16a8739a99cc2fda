#pragma once
// The terminal seam: the console talks to the terminal only through this, so that tests can
// drive it with scripted input and a real back end can sit on a POSIX tty or a Windows
// console.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dosfs/host_encoding.h"

namespace keldomar {

struct TerminalSize {
  int rows = 0;
  int cols = 0;
};

// A cell of the terminal, row and column from 1.
struct TerminalPosition {
  int row = 1;
  int col = 1;
};

// How the terminal takes text. Outside UTF-8 the box and line characters go through the
// terminal's line-drawing set.
using dosfs::TextEncoding;

// What the renderer may take for granted about the terminal.
struct TerminalTraits {
  TextEncoding encoding = TextEncoding::kUtf8;
  // Erasing fills cells with the background in force (as xterm does), rather than with the
  // terminal's own default background (as GNU screen does).
  bool erase_paints_background = true;
};

enum class InputStatus {
  kBytes,       // input bytes were appended
  kKeys,        // DOS key strings were appended (one byte, or 0 and a scan code, each)
  kTimeout,     // the time limit passed with no input
  kEndOfInput,  // input is closed or exhausted
  kResized,     // the terminal changed size; what it shows must be drawn again
  kInterrupt,   // SIGINT (or the platform's Ctrl-Break) from outside the key stream
  kTerminate,   // SIGTERM, SIGHUP or the like: end at once, cleanly
};

class CellTarget;

class TerminalPort {
 public:
  TerminalPort();
  virtual ~TerminalPort();
  TerminalPort(const TerminalPort&) = delete;
  TerminalPort& operator=(const TerminalPort&) = delete;

  // Where the DOS screen's cells go: as escape sequences through Write (console/
  // escape_cells.h), unless the back end draws cells itself.
  virtual CellTarget& Cells();

  // Sends `bytes` to the terminal in one write call.
  virtual void Write(std::string_view bytes) = 0;

  // Waits for input: appends what arrived to `bytes`, or says why it returned without.
  // `timeout_ms` < 0 waits without limit; 0 only looks. An idle wait uses no CPU.
  virtual InputStatus WaitInput(std::string& bytes, int timeout_ms) = 0;

  // The clock that input waits are measured by: the system's, or a test terminal's own.
  virtual std::chrono::steady_clock::time_point Now() const {
    return std::chrono::steady_clock::now();
  }

  // The terminal's size, when it can tell.
  virtual std::optional<TerminalSize> Size() = 0;

  // Where the cursor stands, where the back end keeps it itself (a Windows console);
  // nothing where the terminal must be asked by a cursor position query.
  virtual std::optional<TerminalPosition> CursorPosition() { return std::nullopt; }

  // What the terminal can be trusted to do with the renderer's output.
  virtual TerminalTraits Traits() const { return TerminalTraits{}; }

  // While a command runs it owns the terminal in the state found at start (cooked mode,
  // cursor shown, Ctrl-C its own); TakeBack returns to the program's mode. Neither discards
  // keys typed ahead.
  virtual void HandOver() = 0;
  virtual void TakeBack() = 0;

  // True when both input and output are a terminal: only then does the common ending ask
  // for a key.
  virtual bool IsInteractive() const = 0;

 private:
  std::unique_ptr<CellTarget> escape_cells_;
};

}  // namespace keldomar
