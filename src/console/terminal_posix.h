#pragma once
// The terminal back end on a POSIX tty: standard input and output, raw mode, the program's
// screen on the alternate screen, and the signals that reach the terminal's user.

#include <termios.h>

#include <optional>

#include "console/signals_posix.h"
#include "console/terminal_port.h"

namespace keldomar {

class PosixTerminal : public TerminalPort {
 public:
  // Saves the terminal's mode and puts it in raw mode (when standard input is a terminal),
  // catches the signals. The program's screen opens with the first Write. Keys typed ahead
  // are kept.
  PosixTerminal();
  ~PosixTerminal() override { Restore(); }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Leaves the program's screen and gives back the mode and signal handling found; later
  // calls do nothing. Every ending goes through here.
  void Restore();

  // A terminal that is gone (EIO, EPIPE) is not an error here: the next wait says
  // kTerminate. The first write carries the opening of the program's screen before
  // `bytes`.
  void Write(std::string_view bytes) override;
  InputStatus WaitInput(std::string& bytes, int timeout_ms) override;
  std::optional<TerminalSize> Size() override;
  void HandOver() override;
  void TakeBack() override;
  bool IsInteractive() const override;
  TerminalTraits Traits() const override { return traits_; }

 private:
  void EnterRawMode();
  // The terminal as found: normal screen, cursor shown, the mode found. TakeAgain puts the
  // program's mode back and has the next write open the program's screen.
  void GiveBack();
  void TakeAgain();
  // Writes all of `bytes`, waiting while the terminal takes no more.
  void WriteOut(std::string_view bytes);
  InputStatus Read(std::string& bytes);

  SignalHandling signals_;
  TerminalTraits traits_;
  bool interactive_ = false;          // input and output are both a terminal
  std::optional<TerminalSize> size_;  // as last asked; forgotten on a resize
  std::optional<termios> saved_;      // the mode found, when standard input is a terminal
  bool opened_ = false;  // the program's screen has been opened (the first write went out)
  bool restored_ = false;
  bool output_lost_ = false;
  bool input_ended_ = false;
};

}  // namespace keldomar
