#include "console/console.h"

#include <algorithm>
#include <chrono>

#include "console/errors.h"
#include "console/escape_cells.h"
#include "console/prompt_answer.h"
#include "host/deadline.h"

namespace keldomar {
namespace {

constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kBreakText = "*Break*";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
// How long after looking for Ctrl-Break the next operation may go without looking again.
constexpr std::chrono::milliseconds kBreakCheckInterval{1};
// A terminal that never answers where its cursor is must not hang the program. The first
// answer is awaited longest: its round trip tells how long a slow link takes, and later
// waits allow a few of those, so that an answer comes while it is still awaited instead of
// reaching the next command as typed keys.
constexpr int kFirstCursorReportWaitMs = 3000;
constexpr int kCursorReportWaitMs = 1000;
constexpr int kRoundTripsAwaited = 3;
// Keys typed ahead are never dropped, but no more are read while this many wait: the
// system holds back the rest, so that a flood of input costs no memory and the keys are
// still taken in order.
constexpr std::size_t kMostKeysHeld = 4096;

constexpr char kCtrlC = '\x03';
constexpr char kEnter = '\r';
constexpr char kBackspace = '\b';
constexpr char kEscape = '\x1b';
constexpr char kTab = '\t';

[[noreturn]] void Illegal(std::string step) {
  throw FatalError(std::string(kIllegalFunctionCall), std::move(step));
}

}  // namespace

Console::Console(TerminalPort& terminal, CommandRunner& runner, FolderPort& folder)
    : terminal_(terminal),
      runner_(runner),
      folder_(folder),
      cells_(terminal.Cells()),
      renderer_(terminal.Traits()),
      keys_(terminal.Traits().encoding) {
  if (auto size = terminal_.Size()) cells_.SetTerminalSize(*size);
  // Counted from the start as from any look: what was typed before comes in with the first
  // wait, or the first operation an interval later.
  next_break_check_ = terminal_.Now() + kBreakCheckInterval;
}

void Console::Resized() {
  if (auto size = terminal_.Size()) cells_.SetTerminalSize(*size);
  renderer_.Invalidate();
  cells_.Forget();
}

void Console::ClearScreen() {
  CheckBreak();
  screen_.Clear();
}

void Console::SetDisplayMode(int mode) {
  CheckBreak();
  if (mode != 0 && mode != 8 && mode != 9) Illegal("SetDisplayMode " + std::to_string(mode));
  screen_.SetMode(mode);
}

void Console::SetForeground(int colour) {
  CheckBreak();
  if (colour < 0 || colour > 15) Illegal("SetForeground " + std::to_string(colour));
  screen_.SetForeground(colour);
}

void Console::MoveCursor(int row, int col) {
  CheckBreak();
  if (row < 1 || row > kLastTextRow || col < 1 || col > kScreenCols) {
    Illegal("MoveCursor " + std::to_string(row) + "," + std::to_string(col));
  }
  screen_.MoveCursor(row, col);
}

void Console::PrintText(std::string_view text) {
  CheckBreak();
  screen_.PrintText(text);
}

void Console::PrintLine(std::string_view text) {
  CheckBreak();
  screen_.PrintLine(text);
}

std::string Console::WaitKey() {
  CheckBreak();
  for (;;) {
    if (!typed_.empty()) {
      std::string key = std::move(typed_.front());
      typed_.pop_front();
      return key;
    }
    if (input_ended_) {
      // Whatever was held is all there will be.
      keys_.Expire();
      PullKeys();
      if (typed_.empty()) throw ProgramEnd{ProgramEnd::Reason::kEndOfInput};
      continue;
    }
    Flush();
    WaitOnce(keys_.WaitingForMore() ? KeyDecoder::kEscapeTimeoutMs : -1);
  }
}

std::string Console::PromptLine(std::string_view prompt) {
  CheckBreak();
  for (;;) {
    screen_.PrintText(prompt);
    screen_.PrintText("? ");
    const std::string line = ReadLine();
    screen_.PrintLine("");
    if (auto answer = ParsePromptAnswer(line)) return *answer;
    screen_.PrintLine(kRedoFromStart);
  }
}

std::string Console::ReadLine() {
  std::string line;
  for (;;) {
    const std::string key = WaitKey();
    if (key.size() != 1) continue;  // extended keys do not edit the line
    const char ch = key[0];
    if (ch == kEnter) return line;
    if (ch == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastEcho();
      }
    } else if (ch == kEscape) {
      for (; !line.empty(); line.pop_back()) EraseLastEcho();
    } else if ((static_cast<unsigned char>(ch) >= 32 || ch == kTab) &&
               line.size() < kPromptLineLimit) {
      line.push_back(ch);
      // A tab is kept in the answer but shows as a blank: the program prints no control codes.
      screen_.PrintText(ch == kTab ? std::string_view(" ") : std::string_view(&ch, 1));
    }
  }
}

void Console::EraseLastEcho() {
  int row = screen_.row();
  int col = screen_.col() - 1;
  if (col < 1) {
    if (row == 1) return;
    --row;
    col = kScreenCols;
  }
  screen_.MoveCursor(row, col);
  screen_.PrintText(" ");
  screen_.MoveCursor(row, col);
}

void Console::EndProgram() {
  throw ProgramEnd{ProgramEnd::Reason::kEndProgram};
}

void Console::RunCommand(std::string_view line) {
  CheckBreak();
  if (line.size() > kLongestCommandLine) Illegal("RunCommand");
  renderer_.HandOver(screen_, cells_);
  cells_.Flush();
  terminal_.HandOver();
  const RunOutcome outcome = runner_.Run(std::string(line));
  terminal_.TakeBack();
  next_break_check_ = {};  // whatever came while the command ran is looked at next
  switch (outcome) {
    case RunOutcome::kFinished:
      break;
    case RunOutcome::kNoMemory:
      throw FatalError(std::string(kOutOfMemory), "RunCommand");
    case RunOutcome::kCannotStart:
      Illegal("RunCommand");
    case RunOutcome::kTerminate:
      throw ProgramEnd{ProgramEnd::Reason::kTerminated};
  }
  const CursorReport where = AskCursorPosition();
  screen_.AfterCommand(where.row, where.col);
}

CursorReport Console::AskCursorPosition() {
  // Not knowing where a command left the cursor, go on below everything.
  const CursorReport unknown{kScreenRows, 1};
  if (!terminal_.IsInteractive()) return unknown;
  if (auto known = terminal_.CursorPosition()) return CursorReport{known->row, known->col};
  keys_.ExpectCursorReport();
  terminal_.Write(EscapeCells::CursorQuery());
  const bool first = !report_wait_ms_;
  const int wait_ms = first ? kFirstCursorReportWaitMs : *report_wait_ms_;
  if (first) report_wait_ms_ = kCursorReportWaitMs;  // unless it is answered in time
  const auto sent = terminal_.Now();
  const host::Deadline deadline{std::chrono::milliseconds(wait_ms), sent};
  for (;;) {
    if (auto report = keys_.TakeCursorReport()) {
      if (first) {
        const auto round_trip =
            std::chrono::duration_cast<std::chrono::milliseconds>(terminal_.Now() - sent);
        report_wait_ms_ = std::max(kCursorReportWaitMs,
                                   kRoundTripsAwaited * static_cast<int>(round_trip.count()));
      }
      return *report;
    }
    const int left = deadline.MillisecondsLeft(terminal_.Now());
    // With the most keys held nothing more is read, so an answer behind them stays unseen.
    if (left == 0 || input_ended_ || typed_.size() >= kMostKeysHeld) return unknown;
    WaitOnce(left);
  }
}

std::optional<bool> Console::SameFileContent(std::string_view a, std::string_view b) {
  return folder_.SameContent(a, b);
}

void Console::OpenOutputFile(std::string_view name) {
  CheckBreak();
  file_.reset();
  file_ = std::make_unique<OutputFile>(name);
}

void Console::WriteFileLine(std::string_view text) {
  CheckBreak();
  if (!file_) Illegal("WriteFileLine");
  file_->WriteLine(text);
}

void Console::CloseFile() {
  CheckBreak();
  if (!file_) return;
  // Released first, so that a failed close leaves no open file behind.
  std::unique_ptr<OutputFile> file = std::move(file_);
  file->Close();
}

void Console::ReportFatal(const FatalError& error) {
  file_.reset();
  if (screen_.col() != 1) screen_.PrintLine("");
  screen_.PrintLine(error.Report());
  CommonEnding();
}

void Console::ReportBreak() {
  file_.reset();
  typed_.clear();
  keys_.DiscardKeys();
  screen_.PrintText(kBreakText);
  CommonEnding();
}

void Console::CommonEnding() {
  file_.reset();
  if (terminal_.IsInteractive()) {
    if (screen_.col() != 1) screen_.PrintLine("");
    screen_.PrintText(kHitAnyKey);
    WaitAnyKey();
  }
  Flush();
}

void Console::WaitAnyKey() {
  // Any key at all ends the wait: Ctrl-C too, and so does the end of input.
  typed_.clear();
  keys_.DiscardKeys();
  Flush();
  for (;;) {
    std::string bytes;
    switch (terminal_.WaitInput(bytes, -1)) {
      case InputStatus::kBytes:
      case InputStatus::kKeys:
        if (!bytes.empty()) return;
        break;
      case InputStatus::kResized:
        Resized();
        Flush();
        break;
      case InputStatus::kTimeout:
        break;
      default:
        return;
    }
  }
}

void Console::Flush() {
  renderer_.Render(screen_, cells_);
  cells_.Flush();
}

void Console::CheckBreak() {
  // Looking costs a system call; the operations between two waits take far less than the
  // interval, so a Ctrl-C still acts before the next operation a player could see.
  const auto now = terminal_.Now();
  if (now < next_break_check_) return;
  Drain();
  next_break_check_ = now + kBreakCheckInterval;
}

void Console::Drain() {
  while (!input_ended_ && typed_.size() < kMostKeysHeld) {
    std::string bytes;
    const InputStatus status = terminal_.WaitInput(bytes, 0);
    if (status == InputStatus::kTimeout) break;
    const bool input = status == InputStatus::kBytes || status == InputStatus::kKeys;
    if (input && bytes.empty()) break;
    if (input) {
      TakeInput(status, bytes);
      continue;
    }
    if (status == InputStatus::kEndOfInput) {
      input_ended_ = true;
      break;
    }
    // Resize, interrupt and terminate are handled as in a wait.
    if (status == InputStatus::kResized) {
      Resized();
      continue;
    }
    if (status == InputStatus::kInterrupt) throw BreakRequest{};
    throw ProgramEnd{ProgramEnd::Reason::kTerminated};
  }
}

void Console::WaitOnce(int timeout_ms) {
  std::string bytes;
  const InputStatus status = terminal_.WaitInput(bytes, timeout_ms);
  // The wait has just looked at the input.
  next_break_check_ = terminal_.Now() + kBreakCheckInterval;
  switch (status) {
    case InputStatus::kBytes:
    case InputStatus::kKeys:
      TakeInput(status, bytes);
      return;
    case InputStatus::kTimeout:
      if (keys_.WaitingForMore()) {
        keys_.Expire();
        PullKeys();
      }
      return;
    case InputStatus::kEndOfInput:
      input_ended_ = true;
      return;
    case InputStatus::kResized:
      Resized();
      Flush();
      return;
    case InputStatus::kInterrupt:
      throw BreakRequest{};
    case InputStatus::kTerminate:
      throw ProgramEnd{ProgramEnd::Reason::kTerminated};
  }
}

void Console::TakeInput(InputStatus status, std::string_view input) {
  if (status == InputStatus::kKeys) {
    keys_.FeedKeys(input);
  } else {
    keys_.Feed(input);
  }
  PullKeys();
}

void Console::PullKeys() {
  while (auto key = keys_.Next()) {
    if (key->size() == 1 && (*key)[0] == kCtrlC) throw BreakRequest{};
    typed_.push_back(std::move(*key));
  }
}

}  // namespace keldomar
