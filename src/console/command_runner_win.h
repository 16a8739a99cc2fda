#pragma once
// Runs command lines through the command interpreter as a child process on Windows.

#include <windows.h>

#include <optional>
#include <string>

#include "console/command_runner.h"

namespace keldomar {

// The interpreter for command lines: `comspec` when set and not empty; otherwise cmd.exe in
// `system_folder` (never \COMMAND.COM, which Windows does not have).
std::wstring ResolveInterpreter(const std::optional<std::wstring>& comspec,
                                const std::wstring& system_folder);

// The command line that starts `interpreter` with /C and `line` (code page 437): the
// interpreter's name quoted, and the line as typed, since the interpreter takes the rest of
// its command line after /C as the command.
std::wstring InterpreterCommandLine(const std::wstring& interpreter, const std::string& line);

// What a failed CreateProcess means for the player: too little memory, or no start at all.
RunOutcome StartFailure(DWORD error);

class WindowsCommandRunner : public CommandRunner {
 public:
  // The interpreter that COMSPEC and the system folder give.
  WindowsCommandRunner();
  explicit WindowsCommandRunner(std::wstring interpreter) : interpreter_(std::move(interpreter)) {}

  // Starts the interpreter with the program's environment, console and standard handles, and
  // waits for it. When the console asks the program to end meanwhile, the command is ended
  // too and waited for, and the result is kTerminate.
  RunOutcome Run(const std::string& line) override;

 private:
  std::wstring interpreter_;
};

}  // namespace keldomar
