#pragma once
// The interpreter proper: runs command lines, batch files and the interactive prompt, and
// keeps the one state DOS keeps between lines, whether echo is on.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "doscmd/command_line.h"

namespace doscmd {

class Interpreter {
 public:
  // Runs one line as given to `/C` or typed at the prompt; a batch file it names runs to
  // its end. Gives the exit code of what ran.
  int RunLine(std::string_view line);

  // Runs the batch file at `path` line by line; a batch file named in it takes over.
  int RunBatchFile(std::filesystem::path path);

  // Shows a prompt naming the current folder and runs typed lines until `exit` or the end
  // of input.
  int RunInteractive();

 private:
  struct Outcome {
    int status = 0;
    std::optional<std::filesystem::path> batch_file;  // hand over to this batch file
  };
  using Builtin = int (Interpreter::*)(const CommandLine&);
  struct BuiltinCommand {
    std::string_view name;
    Builtin run;
  };

  Outcome Execute(const CommandLine& command);
  Outcome RunExternal(const CommandLine& command);
  int Copy(const CommandLine& command);
  int Dir(const CommandLine& command);
  int Echo(const CommandLine& command);
  int Exit(const CommandLine& command);
  int Pause(const CommandLine& command);
  int Rem(const CommandLine& command);
  std::string Prompt() const;

  static const BuiltinCommand kBuiltins[];
  bool echo_ = true;
  bool exit_requested_ = false;
};

}  // namespace doscmd
