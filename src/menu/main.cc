// keldomar: the launcher. It reads no settings; `--help` and `--version` answer a shell's
// conventions and any other argument is ignored. Every ending gives the terminal back as
// it was found; the exit status tells a chosen ending from a failure.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/platform.h"
#include "menu/main_menu.h"
#include "menu/title_frame.h"
#include "menu/usage.h"

namespace {

// The exit statuses, so that a script that starts the launcher can tell a failure from an
// ending the player chose. The player ended it: exit answered "y", Ctrl-Break, end of
// input, SIGTERM or SIGHUP.
constexpr int kExitChosen = 0;
// A fatal error was reported.
constexpr int kExitFatal = 1;
// It refused to start: a terminal that cannot show the DOS screen.
constexpr int kExitRefused = 2;

// The terminal must hold the DOS screen; the program never writes row 25 itself.
constexpr int kNeededCols = 80;
constexpr int kNeededRows = 24;

bool BigEnough(keldomar::TerminalSize size) {
  return size.cols >= kNeededCols && size.rows >= kNeededRows;
}

// "keldomar needs a terminal of at least 80 x 24; this one is 79 x 24" (columns x rows).
std::string TooSmallMessage(keldomar::TerminalSize size) {
  return "keldomar needs a terminal of at least " + std::to_string(kNeededCols) + " x " +
         std::to_string(kNeededRows) + "; this one is " + std::to_string(size.cols) + " x " +
         std::to_string(size.rows);
}

// A terminal that cannot move its cursor cannot show the DOS screen at all.
constexpr std::string_view kDumbTerminal = "dumb";

std::string CannotShowScreenMessage(std::string_view term) {
  return "keldomar needs a terminal that can move the cursor; TERM=" + std::string(term) +
         " cannot";
}

// The endless cycle of frame, menu, action and clearing; it ends only by exception.
[[noreturn]] void MainCycle(keldomar::Console& console) {
  for (;;) {
    keldomar::DrawTitleFrame(console);
    const int item = keldomar::RunMainMenu(console);
    keldomar::kMenuItems[item - 1].action(console);
    console.ClearScreen();
  }
}

[[noreturn]] void StartUp(keldomar::Console& console) {
  console.ClearScreen();
  console.SetDisplayMode(9);
  MainCycle(console);
}

// Runs the program on `console`; returns the fatal report to repeat once the terminal is
// given back, if there was one.
std::optional<std::string> Run(keldomar::Console& console) {
  using keldomar::FatalError;
  std::optional<FatalError> fatal;
  try {
    StartUp(console);
  } catch (const FatalError& error) {
    fatal = error;
  } catch (const keldomar::BreakRequest&) {
    try {
      console.ReportBreak();
    } catch (...) {
    }
    return std::nullopt;
  } catch (const keldomar::ProgramEnd&) {
    try {
      console.Flush();
    } catch (...) {
    }
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    fatal.emplace("Out of memory", "main");
  } catch (const std::exception& error) {
    fatal.emplace("Illegal function call", error.what());
  }
  try {
    console.ReportFatal(*fatal);
  } catch (...) {
  }
  return fatal->Report();
}

void Say(const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

void Complain(const std::string& line) {
  std::fprintf(stderr, "keldomar: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  switch (keldomar::ReadArguments(std::vector<std::string>(argv + 1, argv + argc))) {
    case keldomar::StartRequest::kHelp:
      Say(keldomar::HelpText());
      return kExitChosen;
    case keldomar::StartRequest::kVersion:
      Say(keldomar::VersionLine());
      return kExitChosen;
    case keldomar::StartRequest::kMenu:
      break;
  }
  // Refused before anything reaches the terminal: it would show the escape codes as text.
  if (const char* term = std::getenv("TERM"); term != nullptr && term == kDumbTerminal) {
    std::fprintf(stderr, "%s\n", CannotShowScreenMessage(term).c_str());
    return kExitRefused;
  }
  auto terminal = keldomar::MakeTerminal();
  if (auto size = terminal->Size(); size && !BigEnough(*size)) {
    terminal.reset();
    std::fprintf(stderr, "%s\n", TooSmallMessage(*size).c_str());
    return kExitRefused;
  }
  auto runner = keldomar::MakeCommandRunner();
  std::optional<std::string> report;
  {
    keldomar::Console console(*terminal, *runner);
    report = Run(console);
  }
  terminal.reset();
  if (!report) return kExitChosen;
  Complain(*report);
  if (const std::string missing = runner->MissingInterpreter(); !missing.empty()) {
    Complain(missing);
  }
  return kExitFatal;
}
