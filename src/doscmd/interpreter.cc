/*
 * Runs DOS command lines that come singly, from a batch file or from the keyboard. All three
 * routes parse a line and pass it to Execute, which tries the built-in commands and then leaves
 * the word to RunExternal. A batch file is not run at that depth: its path travels back in the
 * Outcome, and RunLine or RunBatchFile starts it. Two members carry state between lines: echo_,
 * which ECHO sets, and exit_requested_, which EXIT sets and the loops test after a command.
 */
#include "doscmd/interpreter.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "doscmd/batch_lines.h"
#include "doscmd/builtin_help.h"
#include "doscmd/copy_command.h"
#include "doscmd/dir_command.h"
#include "doscmd/dos_program.h"
#include "doscmd/key_reading.h"
#include "doscmd/messages.h"
#include "doscmd/output.h"
#include "doscmd/program_lookup.h"
#include "doscmd/run_program.h"
#include "dosfs/text_codec.h"
#include "host/search_path_posix.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCurrentFolder = ".";
constexpr std::string_view kBatchFileMissing = "Batch file missing";

bool IsBlankLine(const CommandLine& command) {
  return command.word.empty() && command.tail.empty();
}

// An empty file gives an empty string, which callers can tell from the nothing of a failed read.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

std::string_view Trimmed(std::string_view text) {
  text = WithoutLeadingBlanks(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Ran natively, or nothing when the file turned out to be no program of this system.
std::optional<int> RunNative(const fs::path& program, const CommandLine& command) {
  // The two failures differ: a file that is not native lets the caller search on, while one that
  // cannot start is reported here and ends the search with status 1.
  const ProgramRun run = RunProgram(program, command.args);
  switch (run.result) {
    case ProgramRun::Result::kRan:
      return run.status;
    case ProgramRun::Result::kNotNative:
      return std::nullopt;
    case ProgramRun::Result::kCannotStart:
      break;
  }
  SayLine(std::string(kCannotRun) + command.word + " - " + std::strerror(run.error));
  return 1;
}

}  // namespace

// Execute goes through this table before any file is looked for, so a word that matches a row
// reaches the built-in even when a program shares its name.
const Interpreter::BuiltinCommand Interpreter::kBuiltins[] = {
    {"copy", &Interpreter::Copy}, {"dir", &Interpreter::Dir},     {"echo", &Interpreter::Echo},
    {"exit", &Interpreter::Exit}, {"pause", &Interpreter::Pause}, {"rem", &Interpreter::Rem},
};

int Interpreter::RunLine(std::string_view line) {
  const Outcome outcome = Execute(ParseCommandLine(line));
  if (outcome.batch_file) return RunBatchFile(*outcome.batch_file);
  return outcome.status;
}

// Chained batch files are handled by looping with a new path, not by recursion, so files that name
// each other do not deepen the stack. The result is the status of the last command run.
int Interpreter::RunBatchFile(fs::path path) {
  int status = 0;
  for (;;) {
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content) {
      SayLine(kBatchFileMissing);
      return 1;
    }
    std::optional<fs::path> next;
    for (const std::string& dos_line : SplitBatchLines(*content)) {
      // A batch file is DOS text; the rest of the interpreter, like the programs it starts,
      // takes the host's.
      const std::string line = dosfs::Cp437TextToUtf8(dos_line);
      const CommandLine command = ParseCommandLine(line);
      // Skipped before the status is assigned, so a blank last line does not hide the status of
      // the command above it.
      if (IsBlankLine(command)) continue;
      if (echo_ && !command.quiet) {
        Say("\n");
        SayLine(Prompt() + std::string(WithoutLeadingBlanks(line)));
      }
      Outcome outcome = Execute(command);
      status = outcome.status;
      if (exit_requested_) return status;
      if (outcome.batch_file) {
        next = std::move(outcome.batch_file);
        break;
      }
    }
    // A batch file named in a batch file takes over; the rest of this one is not run.
    if (!next) return status;
    path = *next;
  }
}

// End of input returns the status of the last line, while EXIT returns 0 whatever ran before it.
int Interpreter::RunInteractive() {
  int status = 0;
  for (;;) {
    if (echo_) SayText(Prompt());
    const std::optional<std::string> line = ReadInputLine();
    if (!line) {
      Say("\n");
      return status;
    }
    status = RunLine(*line);
    if (exit_requested_) return 0;
    if (!IsBlankLine(ParseCommandLine(*line))) Say("\n");
  }
}

Interpreter::Outcome Interpreter::Execute(const CommandLine& command) {
  if (IsBlankLine(command)) return {};
  // REM is exempt from the redirection check because its text is a remark, so "rem a > b" is
  // accepted.
  const bool is_rem = IsCommand(command.word, "rem");
  if (!is_rem && UsesRedirection(command.word + command.tail)) {
    SayLine(kNoRedirection);
    return {1, std::nullopt};
  }
  for (const BuiltinCommand& builtin : kBuiltins) {
    if (!IsCommand(command.word, builtin.name)) continue;
    if (AsksForHelp(command)) {
      // A built-in without help text falls through and runs as usual.
      if (auto help = BuiltinHelp(builtin.name)) {
        Say(*help);
        return {};
      }
    }
    return {(this->*builtin.run)(command), std::nullopt};
  }
  return RunExternal(command);
}

// The order decides which file wins when several share a name: native program here, DOS program
// here, batch file here, then programs on PATH. Batch files are not looked for on PATH.
Interpreter::Outcome Interpreter::RunExternal(const CommandLine& command) {
  const fs::path here(kCurrentFolder);
  if (auto program = FindProgramIn(here, command.word)) {
    if (auto status = RunNative(*program, command)) return {*status, std::nullopt};
  }
  // Seam for DOS programs run in an emulator: after this folder's own programs, before
  // its batch files and PATH.
  if (auto status = RunDosProgram(command.word, command.tail)) return {*status, std::nullopt};
  // Status 0 is a placeholder that the batch file's own commands replace; an empty batch file
  // leaves it at 0.
  if (auto batch = FindBatchFileIn(here, command.word)) return {0, *batch};
  const char* search_path = std::getenv("PATH");
  for (const fs::path& folder : host::SplitSearchPath(search_path ? search_path : "")) {
    if (auto program = FindProgramIn(folder, command.word)) {
      // A file that proves not to be native does not end the search; later folders still get their
      // turn.
      if (auto status = RunNative(*program, command)) return {*status, std::nullopt};
    }
  }
  SayLine(kBadCommand);
  return {1, std::nullopt};
}

int Interpreter::Copy(const CommandLine& command) {
  return RunCopy(SplitSwitches(command.args));
}

int Interpreter::Dir(const CommandLine& command) {
  return RunDir(SplitSwitches(command.args));
}

// The trimmed copy serves to recognise the setting, and the printed text keeps its spacing: a tail
// of "   hi" prints "  hi". A non-empty setting means the tail has at least one character, so
// substr(1) stays in range.
int Interpreter::Echo(const CommandLine& command) {
  const std::string_view setting = Trimmed(command.tail);
  if (setting.empty()) {
    SayLine(echo_ ? kEchoIsOn : kEchoIsOff);
  } else if (IsCommand(setting, "off")) {
    echo_ = false;
  } else if (IsCommand(setting, "on")) {
    echo_ = true;
  } else {
    // The text starts after the one character that ends the word ECHO.
    SayLine(std::string_view(command.tail).substr(1));
  }
  return 0;
}

int Interpreter::Exit(const CommandLine& /*command*/) {
  exit_requested_ = true;
  return 0;
}

int Interpreter::Pause(const CommandLine& /*command*/) {
  WaitForKey(kPressAnyKey);
  Say("\n");
  return 0;
}

// Being in the table is what matters: the word is taken here and its text never reaches the
// program search.
int Interpreter::Rem(const CommandLine& /*command*/) {
  return 0;
}

// When the current folder cannot be determined, for instance because it was deleted, the prompt is
// "?>" and no exception is thrown for it.
std::string Interpreter::Prompt() const {
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  return (ec ? std::string("?") : folder.string()) + ">";
}

}  // namespace doscmd
