// keldomar: the launcher. It takes no arguments and reads no settings; every ending gives
// the terminal back as it was found and exits with status 0.

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/platform.h"
#include "console/terminal_size.h"
#include "menu/main_cycle.h"

namespace {

// Runs the program on `console`; returns the fatal report to repeat once the terminal is
// given back, if there was one.
std::optional<std::string> Run(keldomar::Console& console) {
  using keldomar::FatalError;
  std::optional<FatalError> fatal;
  try {
    keldomar::StartUp(console);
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

}  // namespace

int main() {
  auto terminal = keldomar::MakeTerminal();
  if (auto size = terminal->Size(); size && !keldomar::BigEnough(*size)) {
    terminal.reset();
    std::fprintf(stderr, "%s\n", keldomar::TooSmallMessage(*size).c_str());
    return 0;
  }
  auto runner = keldomar::MakeCommandRunner();
  std::optional<std::string> report;
  {
    keldomar::Console console(*terminal, *runner);
    report = Run(console);
  }
  terminal.reset();
  if (report) std::fprintf(stderr, "keldomar: %s\n", report->c_str());
  return 0;
}
