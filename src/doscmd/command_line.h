#pragma once
// Splitting one command line the way DOS does. Pure functions over bytes: the line is
// opaque apart from blanks, the switch character `/` and the wildcards, so code page 437
// text converted to UTF-8 passes through unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace doscmd {

struct CommandLine {
  bool quiet = false;             // the line began with `@`: it is not echoed
  std::string word;               // the command word as typed (empty for a blank line)
  std::string tail;               // everything after the word, exactly as typed
  std::vector<std::string> args;  // the tail split at blanks; no empty arguments
};

// True for the blanks that separate words (space and tab).
bool IsBlank(char ch);

// Splits `line`: leading blanks and one `@` are dropped; the command word ends at a blank,
// a switch (`DIR/W`) or a wildcard (`DIR*.MAP`); the rest is the tail.
CommandLine ParseCommandLine(std::string_view line);

// The arguments of a built-in command: `args` with switches split off the words they
// stand right after (`*.MAP/W/P` gives `*.MAP`, `/W`, `/P`).
std::vector<std::string> SplitSwitches(const std::vector<std::string>& args);

// True when the line asks for redirection or a pipe (`<`, `>` or `|`), which doscmd does
// not do.
bool UsesRedirection(std::string_view line);

// True when `word` and `command` name the same command (ASCII case ignored).
bool IsCommand(std::string_view word, std::string_view command);

}  // namespace doscmd
